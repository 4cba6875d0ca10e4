/*
 * Serves a bundle from a folder of files named by hash, falling back to a download. A request
 * tries the stored file in its constructor, so it can be done before the first poll; otherwise
 * IsDone must be polled, as that is what turns a finished download into a bundle. Each path ends
 * with the done flag set and either a bundle or an error text.
 */
#include "platform/assets/BundleDownloadCache.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/HttpRequest.h"

namespace Platform {
namespace {

constexpr std::size_t HashDigits = 32;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::filesystem::path BundleDownloadCache::Folder() {
    const std::filesystem::path& cache = AppPaths::Current().Cache();
    // An empty cache path is passed on as it is, since appending to it would give a relative
    // "bundles" folder in the working directory.
    return cache.empty() ? cache : cache / "bundles";
}

bool BundleDownloadCache::Ready() {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The result of the creation is not looked at: whether a folder is there now is what counts,
    // also when it existed before.
    return std::filesystem::is_directory(folder, error);
}

bool BundleDownloadCache::IsValidHash(std::string_view hash) {
    return hash.size() == HashDigits &&
           std::all_of(hash.begin(), hash.end(), [](unsigned char c) { return std::isxdigit(c); });
}

BundleDownloadCache::Request::Request(std::string url, std::string hash) {
    // The hash becomes a file name, and 32 hex digits leave no room for separators or "..", so
    // this has to come before the path is built.
    if (!IsValidHash(hash)) {
        Fail("the bundle hash \"" + hash + "\" is not 32 hex digits");
        return;
    }
    if (!Ready()) {
        Fail("the bundle download cache folder is not available");
        return;
    }
    // Lower case makes "AB12..." and "ab12..." share one stored file.
    _file = Folder() / Lower(std::move(hash));
    if (!LoadStored()) {
        _download = std::make_unique<HttpRequest>(std::move(url));
    }
}

BundleDownloadCache::Request::~Request() = default;

bool BundleDownloadCache::Request::IsDone() {
    if (!_done && _download != nullptr && _download->IsDone()) {
        FinishDownload();
    }
    return _done;
}

float BundleDownloadCache::Request::DownloadProgress() const {
    if (_done || _download == nullptr) {
        return 1.0f;
    }
    return _download->DownloadProgress();
}

// A stored file that no longer reads as a bundle is removed and fetched again.
bool BundleDownloadCache::Request::LoadStored() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(_file, error)) {
        return false;
    }
    try {
        _bundle = AssetBundle::LoadFromFile(_file);
        _done = true;
        return true;
    } catch (const InvalidBundle& damaged) {
        Log::Warning("[BundleDownloadCache] Stored bundle {} is damaged, downloading it again: {}",
                     _file.string(), damaged.what());
        std::filesystem::remove(_file, error);
        return false;
    }
}

void BundleDownloadCache::Request::FinishDownload() {
    if (!_download->Error().empty()) {
        // Fail takes its text by value, so the message survives the reset of the download it came
        // from.
        Fail(_download->Error());
        return;
    }
    std::vector<std::uint8_t> bytes = _download->TakeBytes();
    _download.reset();
    try {
        // Passes a copy, because the same bytes are written to the file below. Loading first means
        // that bytes which are not a bundle are never stored.
        _bundle = AssetBundle::LoadFromMemory(bytes);
    } catch (const InvalidBundle& damaged) {
        Fail(damaged.what());
        return;
    }
    std::string writeError;
    // A failed write costs only the stored copy: the bundle is already loaded, so the request
    // still succeeds and a later one downloads again.
    if (!WriteFileAtomically(_file, bytes, &writeError)) {
        Log::Warning("[BundleDownloadCache] Bundle not stored: {}", writeError);
    }
    _done = true;
}

void BundleDownloadCache::Request::Fail(std::string error) {
    _error = std::move(error);
    _bundle = nullptr;
    _download.reset();
    _done = true;
}

}  // namespace Platform
