#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

struct HttpRequestCallbacks;

// An HTTP GET that runs on its own worker thread from construction on; poll it from the main
// thread. Servers are checked with the system's certificate store. Destroying the request
// cancels the transfer and waits for the worker.
class HttpRequest {
public:
    struct Options {
        // The value of a Range header, such as "bytes=1024-"; none when empty.
        std::string range;
        // The whole transfer's limit; none when 0.
        float timeoutSeconds = 0;
    };

    explicit HttpRequest(std::string url);
    HttpRequest(std::string url, Options options);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return _url; }
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    // 0..1 of the announced body; 1 once done, also when the server sent nothing.
    float DownloadProgress() const;

    // The rest is valid once done.
    // Empty on success; the transfer's failure or "HTTP status N" for a status of 400 or more.
    const std::string& Error() const;
    // 0 when no response arrived.
    long StatusCode() const;
    const std::vector<std::uint8_t>& Bytes() const;
    // Takes the body out of the request.
    std::vector<std::uint8_t> TakeBytes();

private:
    friend struct HttpRequestCallbacks;

    void Run(Options options);
    bool Transfer(const Options& options);

    std::string _url;
    std::atomic<bool> _done = false;
    std::atomic<bool> _cancelled = false;
    std::atomic<std::int64_t> _received = 0;
    std::atomic<std::int64_t> _expected = 0;
    // Written by the worker only until _done is set.
    std::string _error;
    long _statusCode = 0;
    std::vector<std::uint8_t> _bytes;
    std::thread _worker;
};

}  // namespace Platform
