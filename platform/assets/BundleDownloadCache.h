#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class AssetBundle;
class HttpRequest;

// Bundles downloaded once per version: the bundle of a 128-bit hash, written as 32 hex digits,
// is kept as <cache>/bundles/<hash> and read from there by later requests for that hash.
class BundleDownloadCache {
public:
    BundleDownloadCache() = delete;

    // AppPaths::Current().Cache() / "bundles"; empty while the cache folder is unknown.
    static std::filesystem::path Folder();
    // The folder is known and exists, made now if it was missing.
    static bool Ready();
    static bool IsValidHash(std::string_view hash);

    // The bundle of `url` at `hash`: from the folder when stored, else downloaded, stored
    // through a temporary file and a rename, and loaded. Poll from the main thread.
    class Request {
    public:
        Request(std::string url, std::string hash);
        ~Request();
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

        bool IsDone();
        // 0..1; 1 once done.
        float DownloadProgress() const;
        // Valid once done: empty on success, else why there is no bundle.
        const std::string& Error() const { return _error; }
        // Null until done, and on failure.
        const std::shared_ptr<AssetBundle>& Bundle() const { return _bundle; }

    private:
        bool LoadStored();
        void FinishDownload();
        void Fail(std::string error);

        std::filesystem::path _file;
        std::unique_ptr<HttpRequest> _download;
        std::shared_ptr<AssetBundle> _bundle;
        std::string _error;
        bool _done = false;
    };
};

}  // namespace Platform
