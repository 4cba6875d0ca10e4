/*
 * Turns component callbacks into an ordered list of text lines that a test can compare. Each
 * overridden callback passes its name to Record, which puts the label in front and appends the
 * line to the shared Recorder. Components that share one Recorder therefore write into one list,
 * in the order in which they were called.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Platform::Testing {

// Collects "label.Callback" lines from every RecordingComponent that shares it.
struct Recorder {
    std::vector<std::string> events;

    // Leaves an empty list behind, so the next call returns just the lines recorded since this
    // one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Keeps a plain pointer to the Recorder, so the Recorder must outlive the component, OnDestroy
// included.
class RecordingComponent : public Component {
public:
    RecordingComponent() = default;
    RecordingComponent(Recorder& recorder, std::string label)
        : _recorder(&recorder), _label(std::move(label)) {}

    // For components built without arguments; callbacks that ran before this call left no line.
    void Attach(Recorder& recorder, std::string label) {
        _recorder = &recorder;
        _label = std::move(label);
    }

protected:
    void OnCreate() override { Record("Create"); }
    void OnEnable() override { Record("Enable"); }
    void OnStart() override { Record("Start"); }
    void OnUpdate() override { Record("Update"); }
    void OnLateUpdate() override { Record("LateUpdate"); }
    void OnFixedUpdate() override { Record("FixedUpdate"); }
    void OnDisable() override { Record("Disable"); }
    void OnAppPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { Record("Destroy"); }

    // Without a recorder the callback is dropped silently.
    void Record(const std::string& callback) {
        if (_recorder != nullptr) {
            _recorder->events.push_back(_label + "." + callback);
        }
    }

private:
    Recorder* _recorder = nullptr;
    std::string _label;
};

}  // namespace Platform::Testing
