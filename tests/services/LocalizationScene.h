/*
 * Sets up an engine in which the localization components can run without a real device: language
 * and region are supplied, and the log is captured. A test calls AddTable and then MakeProvider,
 * because the provider refers to the table by name; further objects are made from JSON through
 * Make. The engine owns what Make returns, so the references last no longer than the scene.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "RecordingNativeClass.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/UiComponents.h"
#include "services/LocalizationAssetLoader.h"
#include "services/LocalizationData.h"
#include "services/LocationProvider.h"
#include "services/ServiceComponents.h"

namespace ZivGames::Localization::Testing {

// An engine with the service and interface components, a device of the given language and a
// native region resolver that answers `deviceCountry`; objects are made from template JSON.
class LocalizationScene {
public:
    explicit LocalizationScene(const std::string& systemLanguage,
                               const std::string& deviceCountry = "")
        : region("RegionResolverPluginBridgeInterface", {"retrieveDeviceLocationCode"},
                 Platform::NativeValue{deviceCountry}) {
        Platform::DeviceInfo device;
        device.SystemLanguage = systemLanguage;
        Platform::DeviceInfo::Supply(device);
        Platform::Ui::RegisterUiComponents(engine.Registry());
        RegisterServiceComponents(engine.Registry());
    }
    // The device information is static and would otherwise reach the next test.
    ~LocalizationScene() { Platform::DeviceInfo::Reset(); }

    // The table, named "Table", in the asset table.
    void AddTable(const nlohmann::json& table) {
        const Platform::AssetTable none;
        // The table goes through the loader as text, so a test's table must have the form that the
        // loader reads.
        auto data = LoadLocalizationData("Table", table.dump(), none);
        engine.Assets().Add(data);
    }

    // The service over the table "Table".
    LocationProvider& MakeProvider(const std::string& locationCode = "") {
        return Make<LocationProvider>(
            {{"name", "LocationProvider"},
             {"components",
              {Component("ZivGames.Localization.LocationProvider",
                         {{"_localizationData", "Table"}, {"_locationCode", locationCode}})}}});
    }

    Platform::SceneObject& Make(const nlohmann::json& object) {
        return engine.Instantiate(Platform::Template("object", object));
    }
    template <class T>
    T& Make(const nlohmann::json& object) {
        // The JSON must list a component of type T, since the result of GetComponent is
        // dereferenced here.
        return *Make(object).GetComponent<T>();
    }

    static nlohmann::json Component(const std::string& type, nlohmann::json fields) {
        return {{"type", type}, {"fields", std::move(fields)}};
    }

    // Declared before the engine and so destroyed after it: the log and the region resolver are in
    // place for the engine's whole life.
    Platform::LogCapture log;
    NativePlugins::Testing::RecordingNativeClass region;
    Platform::Engine engine;
};

}  // namespace ZivGames::Localization::Testing
