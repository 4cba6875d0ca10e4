/*
 * Downloads one URL with libcurl on a worker thread that the constructor starts. The worker enters
 * Run, which calls Transfer; curl calls back into Write to collect the body and into Progress to
 * learn its length, and both watch the cancel flag. While the transfer runs, the threads exchange
 * only atomics; the body, status and error become readable once _done is stored with release order
 * and IsDone sees it with acquire order.
 */
#include "platform/io/HttpRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>
#include <mutex>

namespace Platform {
namespace {

constexpr long FirstErrorStatus = 400;

void InitialiseCurlOnce() {
    static std::once_flag once;
    // Requests may be constructed on several threads at once; call_once makes the others wait
    // until the global setup has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

struct HttpRequestCallbacks {
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto& request = *static_cast<HttpRequest*>(user);
        if (request._cancelled.load(std::memory_order_relaxed)) {
            // A count other than the one offered makes curl end the transfer with a write error.
            return 0;
        }
        const std::size_t length = size * count;
        request._bytes.insert(request._bytes.end(), data, data + length);
        request._received.store(static_cast<std::int64_t>(request._bytes.size()),
                                std::memory_order_relaxed);
        return length;
    }

    static int Progress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
        auto& request = *static_cast<HttpRequest*>(user);
        request._expected.store(downloadTotal, std::memory_order_relaxed);
        // Non-zero aborts the transfer. Curl also calls this while no data arrives, so a stalled
        // download can still be cancelled.
        return request._cancelled.load(std::memory_order_relaxed) ? 1 : 0;
    }
};

HttpRequest::HttpRequest(std::string url) : HttpRequest(std::move(url), Options{}) {}

HttpRequest::HttpRequest(std::string url, Options options) : _url(std::move(url)) {
    InitialiseCurlOnce();
    _worker = std::thread([this, options = std::move(options)] { Run(options); });
}

HttpRequest::~HttpRequest() {
    _cancelled.store(true, std::memory_order_relaxed);
    // The worker uses this object's members, so they must outlive it; the wait lasts until curl
    // next runs a callback or the transfer ends.
    _worker.join();
}

float HttpRequest::DownloadProgress() const {
    if (IsDone()) {
        return 1.0f;
    }
    const std::int64_t expected = _expected.load(std::memory_order_relaxed);
    // The length stays 0 until one is announced. Once it is known, 512 of 2048 bytes give 0.25.
    if (expected <= 0) {
        return 0.0f;
    }
    const auto received = static_cast<double>(_received.load(std::memory_order_relaxed));
    return static_cast<float>(std::min(1.0, received / static_cast<double>(expected)));
}

const std::string& HttpRequest::Error() const {
    return _error;
}

long HttpRequest::StatusCode() const {
    return _statusCode;
}

const std::vector<std::uint8_t>& HttpRequest::Bytes() const {
    return _bytes;
}

std::vector<std::uint8_t> HttpRequest::TakeBytes() {
    return std::move(_bytes);
}

void HttpRequest::Run(Options options) {
    // A 404 is a completed transfer to curl, so it gets its error text here; a failed transfer
    // keeps the text it already has.
    if (Transfer(options) && _statusCode >= FirstErrorStatus) {
        _error = fmt::format("HTTP status {}", _statusCode);
    }
    _done.store(true, std::memory_order_release);
}

bool HttpRequest::Transfer(const Options& options) {
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        _error = "cannot create an HTTP transfer";
        return false;
    }
    CURL* handle = curl.get();
    char errorText[CURL_ERROR_SIZE] = {};
    // Curl does not copy the list, so it has to live until the transfer ends.
    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (!options.range.empty()) {
        headers.reset(curl_slist_append(nullptr, ("Range: " + options.range).c_str()));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    }
    curl_easy_setopt(handle, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // Signals reach the whole process, so curl must not use them for timeouts in a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpRequestCallbacks::Write);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &HttpRequestCallbacks::Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (options.timeoutSeconds > 0) {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(options.timeoutSeconds * 1000.0f));
    }
    const CURLcode result = curl_easy_perform(handle);
    // Read before the result is checked, so a transfer that broke off after the response headers
    // still has its status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &_statusCode);
    if (result != CURLE_OK) {
        _error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        return false;
    }
    return true;
}

}  // namespace Platform
