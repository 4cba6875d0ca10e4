#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetComponents.h"
#include "assets/CheckedTask.h"
#include "platform/assets/BundleFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/io/AppPaths.h"
#include "platform/io/TempFolder.h"
#include "services/PluginAndroid.h"

namespace ZivGames::AssetBundleSystem::Testing {

// Runs tasks for a test and keeps what an awaited task threw.
class Runner : public Platform::Component {
public:
    std::exception_ptr error;
    bool finished = false;

    Platform::Task Await(CheckedTask task) {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    }

    // The message of the error when it is an E; empty otherwise.
    template <class E>
    std::string ErrorMessage() const {
        try {
            if (error) {
                std::rethrow_exception(error);
            }
        } catch (const E& e) {
            return e.what();
        } catch (...) {
        }
        return {};
    }
};

// The crash reporter's native calls, as "method arg1 arg2".
struct CrashCalls {
    std::vector<std::string> calls;
};

// A headless engine with the app's folders in a temporary folder, the log captured, the crash
// reporter's native class recording into `crashCalls`, and an AssetBundleManager made from a
// template. The bundle cache is emptied and the previous folders come back at the end.
class AssetTestContext : public ::testing::Test {
protected:
    AssetTestContext() {
        Platform::AppPaths paths(_folder / "data", _folder / "config", _folder / "cache");
        paths.SetPackagedData(_folder / "share");
        Platform::AppPaths::SetCurrent(paths);
        WriteSetupConfiguration();
        RegisterAssetComponents(engine.Registry());
        Platform::NativeClassRegistry::Register(CrashClassName(), CrashMethods(crashCalls));
        runner = &engine.CreateObject("runner").AddComponent<Runner>();
    }

    ~AssetTestContext() override {
        while (!AssetBundleCache::CachedAssetBundleNames().empty()) {
            AssetBundleCache::UnloadAll();
        }
        Platform::NativeClassRegistry::Unregister(CrashClassName());
        Platform::AppPaths::SetCurrent(_previousPaths);
    }

    AssetBundleManager& CreateManager(bool disabled = false, bool embedded = false) {
        const nlohmann::json root = {
            {"name", "AssetBundleManager"},
            {"components",
             {{{"type", "ZivGames.AssetBundleSystem.AssetBundleManager"},
               {"fields", {{"_isDisabledBundles", disabled}, {"_isEmbeddedBundles", embedded}}}}}}};
        Platform::Template source("AssetBundleManager", root);
        return *engine.Instantiate(source).GetComponent<AssetBundleManager>();
    }

    // A bundle of the name holding the given data files, packed to `out`.
    static std::filesystem::path PackBundle(const std::string& name,
                                            const std::vector<std::string>& binaryFiles,
                                            const std::filesystem::path& out) {
        ::Testing::BundleFolder folder(name);
        for (const std::string& file : binaryFiles) {
            folder.Add(file, "binary", "bytes of " + file);
        }
        std::filesystem::create_directories(out.parent_path());
        return folder.Pack(out);
    }

    // What the packaged data folder holds for a build without NDEBUG, whose set-up reads it:
    // the production resolver's values, so both kinds of build see the same version.
    void WriteSetupConfiguration() const {
        std::filesystem::create_directories(_folder / "share");
        std::ofstream(_folder / "share" / "AssetBundleSetupConfiguration.json")
            << R"({"host": "https://assets.tarrowind.example/tarrowind", "version": "1.3.1"})";
    }

    const Platform::TempFolder& Folder() const { return _folder; }
    std::filesystem::path LocalFolder() const { return _folder / "data" / "AssetBundles"; }

    void RunUntilFinished(int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !runner->finished; ++i) {
            engine.RunFrame(0.1f);
        }
    }

    Platform::LogCapture log;
    CrashCalls crashCalls;
    Platform::Engine engine;
    Runner* runner = nullptr;

private:
    static std::string CrashClassName() {
        return NativePlugins::PluginAndroid::JavaPackageName() +
               ".CrashlyticsPluginBridgeInterface";
    }
    static Platform::NativeMethods CrashMethods(CrashCalls& record) {
        const auto recorder = [&record](std::string method) {
            return [&record, method](const Platform::NativeArguments& arguments) {
                std::string call = method;
                for (const Platform::NativeValue& argument : arguments) {
                    call += " " + std::get<std::string>(argument);
                }
                record.calls.push_back(call);
                return Platform::NativeValue{};
            };
        };
        return {{"log", recorder("log")}, {"setString", recorder("setString")}};
    }

    Platform::AppPaths _previousPaths = Platform::AppPaths::Current();
    Platform::TempFolder _folder;
};

}  // namespace ZivGames::AssetBundleSystem::Testing
