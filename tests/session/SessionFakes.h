/*
 * Test doubles for what a session depends on: skills, character factory, analytics and platform
 * services. The session calls them through its interfaces, and they store the arguments in public
 * fields that a test reads or presets directly. The analytics classes write into one shared
 * AnalyticsRecord by reference, so the creation of an event and the later calls on it form a
 * single ordered list. The skills, the falling body and the character factory also act over time,
 * so their effects show only while the engine runs frames.
 */
#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "session/IAnalyticsController.h"
#include "session/IAnalyticsFactory.h"
#include "session/IAudioManager.h"
#include "session/IBlockListener.h"
#include "session/ICharacterSkills.h"
#include "session/ILocationProvider.h"
#include "session/INPCFactory.h"
#include "session/INPCListener.h"
#include "session/IPlayGameEvent.h"
#include "session/IPlaySettings.h"
#include "session/ISupportedLanguagesResolver.h"

namespace VoxelGame::Testing {

using Tools = ToolData::Tools;

// Stands in for the player's skills: raises the respawn callbacks in every frame in which its
// object is at y <= 0, as the real skills do.
class FakeSkills : public Platform::Component, public ICharacterSkills {
public:
    // Counts the calls, so that a test can tell a repeated initialisation from a single one.
    int inits = 0;
    // Not owned. A listener registered twice is held twice, and one unregistration removes both
    // entries, since std::erase drops every equal pointer.
    std::vector<VoxelEngine::IBlockListener*> listeners;
    // Keyed by the id that AddRespawnPlayer returned. Ids only grow, so the map's order is also
    // the order of registration.
    std::map<int, std::function<void()>> respawn;
    Tools tool = Tools::Pickaxe;

    void Init(VoxelEngine::World&) override { ++inits; }
    void RegisterBlockListener(VoxelEngine::IBlockListener& listener) override {
        listeners.push_back(&listener);
    }
    void UnregisterBlockListener(VoxelEngine::IBlockListener& listener) override {
        std::erase(listeners, &listener);
    }
    // The first callback gets id 1, the next 2. An id is not given out again after its removal, so
    // a stale id cannot remove a later callback.
    int AddRespawnPlayer(std::function<void()> callback) override {
        respawn.emplace(_nextId, std::move(callback));
        return _nextId++;
    }
    void RemoveRespawnPlayer(int id) override { respawn.erase(id); }
    Tools CurrentToolSelected() const override { return tool; }

protected:
    // The callbacks run again in each further frame spent at or below zero, so one of them has to
    // move the object up to end the series. A callback must not remove its own entry, because
    // erasing the current element invalidates the loop's iterator.
    void OnUpdate() override {
        if (GetTransform().Position().y <= 0) {
            for (auto& [id, callback] : respawn) {
                callback();
            }
        }
    }

private:
    int _nextId = 1;
};

// Moves its object down one unit every frame while enabled.
class FallingBody : public Platform::Component {
protected:
    // The step does not depend on the frame time: a body at y = 3 stands at 0 after three updates,
    // whatever the frame rate.
    void OnUpdate() override {
        GetTransform().SetPosition(GetTransform().Position() - glm::vec3(0, 1, 0));
    }
};

// Stands in for the character factory: remembers what it was asked for and the loading bar
// then, and reports half its progress, then, a frame later, all of it.
class FakeNpcFactory : public Platform::Component, public INPCFactory {
public:
    std::vector<std::string> requests;
    // Optional probe supplied by the test; when it is empty, barAtRequest keeps its old value.
    std::function<float()> barWhenAsked;
    // The value -1 means that no bar was read yet, which no real progress can be mistaken for.
    float barAtRequest = -1;
    // The listener of the latest request, not owned.
    INPCListener* listener = nullptr;

    // The bar is read before the task is created, because Populate's first step already reports
    // progress and would spoil the reading.
    Platform::TaskHandle Create(VoxelEngine::World&, const std::string& npcsAsset,
                                float startProgress, float maxProgress, INPCListener& npcListener,
                                std::function<void(float)> onProgress) override {
        requests.push_back(npcsAsset);
        listener = &npcListener;
        if (barWhenAsked) {
            barAtRequest = barWhenAsked();
        }
        return StartTask(Populate(startProgress, maxProgress, std::move(onProgress)));
    }

private:
    // The second argument is a width and not an end value: start 0.75 with range 0.25 reports
    // 0.875, then 1.0 a frame later. The callback is taken by value so that it lives in the
    // coroutine's frame across the wait.
    Platform::Task Populate(float start, float range, std::function<void(float)> onProgress) {
        onProgress(start + range * 0.5f);
        co_await Platform::WaitOneFrame();
        onProgress(start + range);
    }
};

// Every analytics call of the session, as text, in order.
struct AnalyticsRecord {
    std::vector<std::string> calls;
};

class RecordingPlayGameEvent : public VoxelEngine::IPlayGameEvent {
public:
    // Keeps a reference, so the record must outlive the event.
    RecordingPlayGameEvent(AnalyticsRecord& record, std::string level)
        : _record(record), _level(std::move(level)) {}
    // Its text differs from the "new play_game" line written at creation, so a test can tell an
    // event that was sent from one that was merely made.
    void LogEvent() override { _record.calls.push_back("play_game " + _level); }

private:
    AnalyticsRecord& _record;
    std::string _level;
};

class RecordingAnalyticsController : public VoxelEngine::IAnalyticsController {
public:
    explicit RecordingAnalyticsController(AnalyticsRecord& record) : _record(record) {}

    // A measured duration differs from run to run, so the number is dropped. Zero is kept apart
    // because it is the one value with a fixed text.
    void SetLoadingTime(long long milliseconds) override {
        Add(milliseconds == 0 ? "SetLoadingTime 0" : "SetLoadingTime");
    }
    void StartFlyTimer() override { Add("StartFlyTimer"); }
    void StopFlyTimer() override { Add("StopFlyTimer"); }
    void BlockAdded(std::string_view type, Tools tool) override {
        Add(fmt::format("BlockAdded {} {}", type, int(tool)));
    }
    void BlockRemoved(std::string_view type, Tools tool) override {
        Add(fmt::format("BlockRemoved {} {}", type, int(tool)));
    }
    // Records how many block types were removed and not how many blocks: five of one type and two
    // of another give 2.
    void MultipleBlocksRemoved(const std::map<VoxelEngine::BlockType, int>& counts,
                               Tools tool) override {
        Add(fmt::format("MultipleBlocksRemoved {} {}", counts.size(), int(tool)));
    }
    void NpcInteractionMade(const std::string& npc) override { Add("NpcInteractionMade " + npc); }
    void ToolSelected(Tools tool) override { Add(fmt::format("ToolSelected {}", int(tool))); }
    void SendAnalyticsEvents(const std::string& worldId, float farClipPlane) override {
        Add(fmt::format("SendAnalyticsEvents {} {}", worldId, farClipPlane));
    }

private:
    void Add(std::string call) { _record.calls.push_back(std::move(call)); }
    AnalyticsRecord& _record;
};

class FakeAnalytics : public Platform::Component, public VoxelEngine::IAnalyticsFactory {
public:
    AnalyticsRecord record;

    // The creation line holds all three values, while the event itself gets just the level.
    std::unique_ptr<VoxelEngine::IPlayGameEvent> CreatePlayGameEvent(
        const std::string& name, const std::string& level, const std::string& origin) override {
        record.calls.push_back(fmt::format("new play_game {} {} {}", name, level, origin));
        return std::make_unique<RecordingPlayGameEvent>(record, level);
    }
    // Controllers of successive visits write into the same record, so the calls of each visit
    // follow its own "new visit" line.
    std::unique_ptr<VoxelEngine::IAnalyticsController> CreateAnalyticsController(
        const std::string& levelName) override {
        record.calls.push_back("new visit " + levelName);
        return std::make_unique<RecordingAnalyticsController>(record);
    }
};

// The platform services the session switches for a visit, as plain values.
class FakeServices : public Platform::Component,
                     public VoxelEngine::IPlaySettings,
                     public VoxelEngine::IAudioManager,
                     public VoxelEngine::ILocationProvider {
public:
    int antiAliasing = 4;
    int targetFrameRate = 30;
    bool multiTouch = false;
    bool listenerActive = true;
    bool musicPlaying = false;
    // Not owned, and null while no resolver is registered.
    VoxelEngine::ISupportedLanguagesResolver* resolver = nullptr;

    int AntiAliasing() const override { return antiAliasing; }
    void SetAntiAliasing(int samples) override { antiAliasing = samples; }
    int TargetFrameRate() const override { return targetFrameRate; }
    void SetTargetFrameRate(int rate) override { targetFrameRate = rate; }
    bool MultiTouchEnabled() const override { return multiTouch; }
    void SetMultiTouchEnabled(bool enabled) override { multiTouch = enabled; }

    void SetAudioListenerActive(bool enabled) override { listenerActive = enabled; }
    void PlayBackgroundMusic() override { musicPlaying = true; }
    void StopBackgroundMusic() override { musicPlaying = false; }
    // Leaves musicPlaying as it was; StopBackgroundMusic is what clears it.
    void StopAllSounds() override {}
    void Cleanup() override {}

    // The key itself, so that a test sees which text was asked for.
    std::string GetLocalizedString(std::string_view key) override { return std::string(key); }
    void ResolveLanguage() override {}
    void RegisterSupportedLocation(VoxelEngine::ISupportedLanguagesResolver& r) override {
        resolver = &r;
    }
    void UnregisterSupportedLocation() override { resolver = nullptr; }
};

}  // namespace VoxelGame::Testing
