/*
 * Drives HttpRequest against a private nginx on the loopback interface, which the fixture starts
 * afresh for every test and fills with three small files. Constructing a request starts its
 * transfer, and the tests learn of the end by polling IsDone rather than by a callback. Status,
 * error text and body are then read from the finished request; the progress test instead looks at
 * one still under way and destroys it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/io/HttpRequest.h"
#include "platform/io/NginxServer.h"

namespace Platform {
namespace {

using Testing::NginxServer;

constexpr auto Deadline = std::chrono::seconds(20);

// The condition is tested before the clock, so one that already holds returns at once. A transfer
// that hangs ends in a failed wait after Deadline instead of blocking the whole run.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + Deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// ASSERT_TRUE returns from this helper alone. After a timeout the calling test still goes on to
// its own expectations.
void WaitDone(const HttpRequest& request) {
    ASSERT_TRUE(WaitUntil([&] { return request.IsDone(); })) << request.Url();
}

std::string Text(const HttpRequest& request) {
    return std::string(request.Bytes().begin(), request.Bytes().end());
}

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp and keeps the test body from running, so no test meets a null
        // server.
        if (!NginxServer::IsInstalled()) {
            GTEST_SKIP() << "nginx is not installed";
        }
        ::setenv("no_proxy", "*", 1);
        server = std::make_unique<NginxServer>();
        ASSERT_TRUE(server->IsRunning());
        server->WriteFile("hello.txt", "hello bundle");
        server->WriteFile("empty.bin", "");
        // At the 1 kB a second of "/slow/" these 65536 bytes last about 64 seconds, well past the
        // 20 of Deadline, so a transfer that fails to end early also fails the wait.
        server->WriteFile("big.bin", std::string(64 * 1024, 'x'));
    }

    std::unique_ptr<NginxServer> server;
};

TEST_F(HttpRequestTest, ServedFilesArriveWhole) {
    struct Case {
        std::string path;
        HttpRequest::Options options;
        long status;
        std::string body;
    };
    // Ranges count from 0 and include both ends: in "hello bundle" byte 6 is the "b", and 0-4 are
    // the five letters of "hello". The empty file must report full progress too, although it has
    // no length to divide by.
    const Case cases[] = {
        {"hello.txt", {}, 200, "hello bundle"},
        {"empty.bin", {}, 200, ""},
        {"hello.txt", {.range = "bytes=6-"}, 206, "bundle"},
        {"hello.txt", {.range = "bytes=0-4"}, 206, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.options.range);
        HttpRequest request(server->Url(c.path), c.options);
        WaitDone(request);
        EXPECT_EQ(request.Error(), "");
        EXPECT_EQ(request.StatusCode(), c.status);
        EXPECT_EQ(Text(request), c.body);
        EXPECT_FLOAT_EQ(request.DownloadProgress(), 1.0f);
    }
}

TEST_F(HttpRequestTest, StatusesFromFourHundredOnAreErrors) {
    struct Case {
        std::string path;
        std::string range;
        long status;
    };
    // The file has 12 bytes, so a range starting at 100 lies past its end and nginx answers 416.
    const Case cases[] = {
        {"missing.bin", "", 404},
        {"hello.txt", "bytes=100-", 416},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request(server->Url(c.path), {.range = c.range});
        WaitDone(request);
        EXPECT_EQ(request.StatusCode(), c.status);
        EXPECT_EQ(request.Error(), "HTTP status " + std::to_string(c.status));
    }
}

TEST_F(HttpRequestTest, TransferFailuresAreReportedAsText) {
    struct Case {
        std::string name;
        std::string url;
    };
    // Relies on nothing listening on port 1, so that the connection is refused.
    const std::string closedPort = "http://127.0.0.1:1/x";
    const Case cases[] = {
        {"refused connection", closedPort},
        {"unsupported scheme", "ftp://127.0.0.1/x"},
        {"file scheme", "file:///etc/hostname"},
        {"malformed address", "http://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request(c.url);
        WaitDone(request);
        EXPECT_NE(request.Error(), "");
        EXPECT_TRUE(request.Bytes().empty());
    }
}

TEST_F(HttpRequestTest, TimeoutEndsASlowTransferWithAnError) {
    // Half a second at this rate lets through only a small part of the file. What had arrived by
    // then may stay in Bytes, so the test asks only that the body is not whole.
    HttpRequest request(server->Url("slow/big.bin"), {.range = "", .timeoutSeconds = 0.5f});
    WaitDone(request);
    EXPECT_NE(request.Error(), "");
    EXPECT_LT(request.Bytes().size(), 64u * 1024u);
}

TEST_F(HttpRequestTest, ProgressFollowsTheBodyAndDestroyingCancels) {
    // Held by pointer so that the test can destroy the request at a chosen moment, while its body
    // is still arriving.
    auto request = std::make_unique<HttpRequest>(server->Url("slow/big.bin"));
    ASSERT_TRUE(WaitUntil([&] { return request->DownloadProgress() > 0.0f; }));
    EXPECT_LT(request->DownloadProgress(), 1.0f);
    EXPECT_FALSE(request->IsDone());
    request.reset();  // would take a minute at 1 kB a second if not cancelled
}

TEST_F(HttpRequestTest, SelfSignedCertificateIsRefused) {
    NginxServer tls(NginxServer::Tls::SelfSigned);
    ASSERT_TRUE(tls.IsRunning());
    tls.WriteFile("hello.txt", "secret");
    HttpRequest request(tls.TlsUrl("hello.txt"));
    WaitDone(request);
    // Looking for this word tells a refused certificate from other failures, such as a refused
    // connection, which would also leave an error and no bytes.
    EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
    EXPECT_TRUE(request.Bytes().empty());
}

}  // namespace
}  // namespace Platform
