/*
 * Gets bundles into the cache from a folder or from inside the app package, and builds the paths
 * they come from. LoadLocalAssetBundle starts the Load coroutine, which checks the name, returns
 * early for disabled or cached bundles, and then either reads in place or awaits a load request.
 * Errors of the name check and the request travel through an Outcome shared with the returned
 * CheckedTask. OnCreate fixes the version and server, so the embedded and remote paths are
 * complete only after it has run.
 */
#include "assets/AssetBundleManager.h"

#include <fmt/format.h>

#include <system_error>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleLoadRequest.h"
#include "assets/AssetBundleSetupResolverFactory.h"
#include "assets/AssetBundleUtils.h"
#include "assets/GuardedTask.h"
#include "assets/PackagePath.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "services/CrashlyticsPluginFactory.h"

namespace ZivGames::AssetBundleSystem {
namespace {

using NativePlugins::CrashlyticsPluginFactory;

constexpr const char* BundlePathKey = "BundlePath";

// The trailing slash lets callers append a bundle name directly: "/d/AssetBundles" becomes
// "/d/AssetBundles/", and with "ui" added "/d/AssetBundles/ui".
std::string FolderPath(const std::filesystem::path& folder) {
    return folder.string() + "/";
}

// Turns what CheckError throws into a value, null when it returns normally, so that Load can store
// it in the outcome.
std::exception_ptr ErrorOf(const GuardedTask& task) {
    try {
        task.CheckError();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Catches the refusal of a name for the same purpose; null means the name is accepted.
std::exception_ptr NameProblem(const std::string& assetBundleName) {
    try {
        AssetBundleUtils::CheckBundleName(assetBundleName);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Calling an empty std::function would throw std::bad_function_call, and the callback is optional.
void Fire(const AssetBundleManager::FinishedCallback& callback) {
    if (callback) {
        callback();
    }
}

}  // namespace

CheckedTask AssetBundleManager::LoadLocalAssetBundle(std::string assetBundleName, bool embedded,
                                                     ProgressCallback progressCallback,
                                                     FinishedCallback onFinished) {
    // Created before the coroutine, because both the coroutine, which writes the error, and the
    // returned task need the same object.
    auto outcome = std::make_shared<CheckedTask::Outcome>();
    return CheckedTask(Load(std::move(assetBundleName), embedded, std::move(progressCallback),
                            std::move(onFinished), outcome),
                       outcome);
}

// The parameters are taken by value so that they live in the coroutine frame; references could
// dangle once the caller returns while the load is suspended.
Platform::Task AssetBundleManager::Load(std::string assetBundleName, bool embedded,
                                        ProgressCallback progressCallback,
                                        FinishedCallback onFinished,
                                        std::shared_ptr<CheckedTask::Outcome> outcome) {
    // Comes before the early return below, so a bad name fails even while bundles are disabled.
    if (std::exception_ptr refused = NameProblem(assetBundleName)) {
        outcome->Fail(refused);
        co_return;
    }
    if (IsDisabledBundles() || AssetBundleCache::IsAssetBundleCached(assetBundleName)) {
        Fire(onFinished);
        co_return;
    }
    // With embedded false the path can still be the embedded one: LocalAssetBundleBasePath returns
    // it when _isEmbeddedBundles is set.
    const std::string basePath =
        embedded ? EmbeddedAssetBundleBasePath() : LocalAssetBundleBasePath();
    if (PackagePath::IsInsidePackage(basePath)) {
        LoadInsidePackage(assetBundleName, basePath);
        Fire(onFinished);
        co_return;
    }
    // Set before the load starts, so that a crash report from the load carries the folder.
    CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->SetString(BundlePathKey, basePath);
    GuardedTask guarded(std::make_shared<AssetBundleLoadRequest>(assetBundleName, basePath,
                                                                 std::move(progressCallback)));
    co_await guarded.Start(*this);
    // The error goes into the outcome and the coroutine ends normally, skipping onFinished.
    if (std::exception_ptr error = ErrorOf(guarded)) {
        outcome->Fail(error);
        co_return;
    }
    Fire(onFinished);
}

// Bundles inside the app package are read in place; a failure is reported, not thrown.
void AssetBundleManager::LoadInsidePackage(const std::string& assetBundleName,
                                           const std::string& basePath) {
    const std::string path = basePath + assetBundleName;
    CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->SetString(BundlePathKey, path);
    std::shared_ptr<Platform::AssetBundle> bundle;
    try {
        bundle = Platform::AssetBundle::LoadFromFile(path);
    } catch (const Platform::InvalidBundle& damaged) {
        Platform::Log::Warning("{}{}", LogTag(), damaged.what());
    }
    // Null both when LoadFromFile returned nothing and when it threw InvalidBundle, so a damaged
    // file logs the warning above and then this error.
    if (bundle == nullptr) {
        Platform::Log::Error("{}Failed to load: {}", LogTag(), assetBundleName);
    } else {
        AssetBundleCache::CacheAssetBundle(assetBundleName, bundle);
    }
    CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->Log("BundleLoadSuccess",
                                                             bundle ? "true" : "false");
}

void AssetBundleManager::UnloadBundle(const std::string& assetBundleName) {
    AssetBundleCache::UnloadAssetBundle(assetBundleName);
}

void AssetBundleManager::UnloadAllAssetBundles() {
    AssetBundleCache::UnloadAll();
}

std::string AssetBundleManager::LocalAssetBundleBasePath() const {
    if (IsEmbeddedBundles()) {
        return EmbeddedAssetBundleBasePath();
    }
    return FolderPath(Platform::AppPaths::Current().Data() / "AssetBundles");
}

std::string AssetBundleManager::EmbeddedAssetBundleBasePath() const {
    return EmbeddedAssetBundleBasePath(_assetBundleVersion);
}

std::string AssetBundleManager::EmbeddedAssetBundleBasePath(const std::string& version) {
    return FolderPath(Platform::AppPaths::Current().PackagedData() / "EmbeddedAssetBundles" /
                      version);
}

std::string AssetBundleManager::RemoteAssetBundleBasePath() const {
    // The separators are added here, so a server address that itself ended in "/" would give a
    // double slash.
    return fmt::format("{0}/{1}/{2}/", _baseAssetBundleUrl, "Android", _assetBundleVersion);
}

// Version and server are left out because OnCreate takes them from the resolver.
void AssetBundleManager::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_isDisabledBundles", _isDisabledBundles);
    visitor.Field("_isEmbeddedBundles", _isEmbeddedBundles);
}

void AssetBundleManager::OnCreate() {
    // With embedded bundles the local base path points into the package, so the device folder is
    // not needed.
    if (!IsEmbeddedBundles()) {
        CreateLocalFolder();
    }
    const auto resolver = AssetBundleSetupResolverFactory::CreateAssetBundleSetupResolver();
    _assetBundleVersion = resolver->GetAssetBundleVersion();
    _baseAssetBundleUrl = resolver->GetAssetBundleHost();
    // Logged last, since the path is built from the two fields set just above.
    Platform::Log::Info("{}AssetBundleURL: {}", LogTag(), RemoteAssetBundleBasePath());
}

void AssetBundleManager::CreateLocalFolder() const {
    const std::filesystem::path& data = Platform::AppPaths::Current().Data();
    // An empty data path would make the folder below the relative path "AssetBundles", created in
    // the working directory.
    if (data.empty()) {
        Platform::Log::Error("{}The data folder is not set: no local bundle folder", LogTag());
        return;
    }
    // The error_code overload reports a failure here instead of throwing out of OnCreate; a folder
    // that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(data / "AssetBundles", error);
    if (error) {
        Platform::Log::Error("{}Cannot create {}: {}", LogTag(), (data / "AssetBundles").string(),
                             error.message());
    }
}

}  // namespace ZivGames::AssetBundleSystem
