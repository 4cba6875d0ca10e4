/*
 * Runs one file loader to its end and turns the outcome into a bundle or an exception. The
 * constructor starts the loader and holds back start errors; MoveNext polls it, and the poll that
 * finds it done either finishes or throws. Both ways pass through Finish, so later polls return
 * false and do not clean up again.
 */
#include "assets/AssetBundleLoadRequest.h"

#include "assets/AssetBundleNetworkException.h"
#include "assets/AssetBundleUtils.h"
#include "assets/FileAssetBundleLoader.h"
#include "assets/InvalidAssetBundleException.h"

namespace ZivGames::AssetBundleSystem {

AssetBundleLoadRequest::AssetBundleLoadRequest(std::string assetBundleName,
                                               const std::string& basePath,
                                               ProgressAction progressAction)
    : _assetBundleName(std::move(assetBundleName)), _progressAction(std::move(progressAction)) {
    // Outside the try, so a refused name reaches the caller at once instead of waiting for the
    // first poll.
    AssetBundleUtils::CheckBundleName(_assetBundleName);
    try {
        _downloader = std::make_unique<FileAssetBundleLoader>(_assetBundleName, basePath);
        _downloader->Start();
    } catch (const InvalidAssetBundleException&) {
        // A damaged file: the first poll reports it as it is.
        _startError = std::current_exception();
        _downloader.reset();
    } catch (const std::exception&) {
        // No exception is kept here, so the first poll throws "Invalid Bundle: " and the name.
        _downloader.reset();
    }
}

bool AssetBundleLoadRequest::MoveNext() {
    if (_isDone) {
        return false;
    }
    if (_downloader == nullptr || _downloader->IsDone()) {
        const bool failed = _downloader == nullptr || !_downloader->GetError().empty() ||
                            _downloader->GetAssetBundle() == nullptr;
        if (failed) {
            Fail();
        }
        Finish();
    }
    // The finishing poll reports progress too; a failed load has thrown before this.
    if (_progressAction) {
        _progressAction(_downloader == nullptr ? 1.0f : _downloader->GetProgress());
    }
    return !_isDone;
}

std::shared_ptr<Platform::AssetBundle> AssetBundleLoadRequest::AssetBundle() const {
    return _downloader == nullptr ? nullptr : _downloader->GetAssetBundle();
}

void AssetBundleLoadRequest::Finish() {
    if (_downloader != nullptr) {
        _downloader->Cleanup();
    }
    _isDone = true;
}

void AssetBundleLoadRequest::Fail() {
    // Copied before Finish runs Cleanup on the loader.
    const std::string error = _downloader == nullptr ? std::string() : _downloader->GetError();
    Finish();
    if (_startError) {
        std::rethrow_exception(_startError);
    }
    throw AssetBundleNetworkException(error.empty() ? "Invalid Bundle: " + _assetBundleName
                                                    : error);
}

}  // namespace ZivGames::AssetBundleSystem
