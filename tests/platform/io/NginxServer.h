#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/io/TempFolder.h"

namespace Testing {

// An nginx of the test's own on 127.0.0.1 and a free port, serving the files under Root().
// Its configuration, pid, logs and temporary files all lie in a temporary folder. Besides the
// plain files it has "/slow/", the same files sent at 1 kB a second. With TLS it also serves
// HTTPS on a second port, with a self-signed certificate made by the openssl program.
class NginxServer {
public:
    static constexpr std::string_view Program = "/usr/sbin/nginx";
    static bool IsInstalled();

    enum class Tls { Off, SelfSigned };

    // Starts the server and waits until it accepts connections; a failure is a test failure.
    explicit NginxServer(Tls tls = Tls::Off);
    // Stops it with SIGQUIT and waits for it.
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    bool IsRunning() const { return _pid > 0; }
    const std::filesystem::path& Root() const { return _root; }
    // "http://127.0.0.1:PORT/" + path.
    std::string Url(std::string_view path = {}) const;
    // "https://127.0.0.1:PORT/" + path.
    std::string TlsUrl(std::string_view path = {}) const;
    void WriteFile(const std::filesystem::path& relative, std::string_view content) const;

private:
    bool MakeCertificate() const;
    bool Start(int port, int tlsPort);
    void WriteConfiguration(int port, int tlsPort) const;
    bool WaitUntilAccepting(int port, int tlsPort);
    void Stop();

    Platform::TempFolder _folder;
    std::filesystem::path _root;
    Tls _tls;
    int _port = 0;
    int _tlsPort = 0;
    pid_t _pid = -1;
};

}  // namespace Testing
