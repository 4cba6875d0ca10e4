/*
 * Runs nginx as a child process of the test, from writing its configuration to reaping it. The
 * constructor prepares the folders and, for TLS, the certificate, which nginx needs when it loads
 * its configuration; then it calls Start with new ports until an attempt succeeds. Start writes
 * nginx.conf, spawns the program and polls by connecting until the ports answer. All of them share
 * _pid: above zero it names a child that still has to be waited for, and IsRunning, Stop and the
 * retry loop go by it.
 */
#include "platform/io/NginxServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace Testing {
namespace {

constexpr int StartAttempts = 5;
constexpr auto StartDeadline = std::chrono::seconds(10);

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now; another process may still take it before nginx does.
int FreePort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 makes the kernel choose a free port, which getsockname then reads back
    // into the same address.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    // Stays 0 when a call fails; Start takes a port of 0 as a failed attempt.
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(socket);
    return port;
}

bool Accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return connected;
}

// Workers drop to this user when the tests run as root; they must read the served files.
std::string UserLine() {
    // The temporary folder comes from mkdtemp and is open to its owner only, so workers under
    // another user could not reach the files. If either name is unknown, the configuration simply
    // has no user line.
    const passwd* user = ::getpwuid(::getuid());
    const group* group = ::getgrgid(::getgid());
    if (user == nullptr || group == nullptr) {
        return {};
    }
    return fmt::format("user {} {};\n", user->pw_name, group->gr_name);
}

// Starts the program with the arguments and its output discarded; -1 when it cannot be started.
pid_t Spawn(std::vector<std::string> arguments) {
    // The pointers lead into the strings of `arguments`, which is taken by value: they are
    // writable and stay in place until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The argument list has no count; the null pointer marks its end.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // A name without a slash, such as "openssl", is looked up in PATH. Failure comes back as the
    // returned error number, not through errno.
    const int result = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

bool RunToSuccess(std::vector<std::string> arguments) {
    const pid_t pid = Spawn(std::move(arguments));
    int status = 0;
    // The order matters: waitpid with -1 would wait for any child, so the pid is checked first,
    // and status means something only after the wait. A program ended by a signal counts as
    // failed.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string TlsServer(const std::string& folder, int tlsPort) {
    // Without TLS the text is empty and its place in the configuration stays blank.
    if (tlsPort == 0) {
        return {};
    }
    return fmt::format(R"(    server {{
        listen 127.0.0.1:{1} ssl;
        ssl_certificate {0}/server.crt;
        ssl_certificate_key {0}/server.key;
        root {0}/www;
    }}
)",
                       folder, tlsPort);
}

}  // namespace

bool NginxServer::IsInstalled() {
    // The copy supplies the terminating zero that access needs and a string_view does not promise.
    return ::access(std::string(Program).c_str(), X_OK) == 0;
}

// _root is built from _folder, which works because the class declares _folder first.
NginxServer::NginxServer(Tls tls) : _root(_folder / "www"), _tls(tls) {
    std::filesystem::create_directories(_root);
    // nginx creates the last part of its temporary paths itself, but not the parent "temp".
    std::filesystem::create_directories(_folder / "temp");
    if (_tls == Tls::SelfSigned && !MakeCertificate()) {
        ADD_FAILURE() << "openssl could not make a certificate";
        // _pid is still -1 here, so IsRunning is false and callers can stop on that; ADD_FAILURE
        // alone does not end the test.
        return;
    }
    // A port may be taken between FreePort and nginx binding it, so each attempt picks new ones.
    // Attempts that run out their deadline can add up to 5 times 10 seconds.
    for (int attempt = 0; attempt < StartAttempts && !IsRunning(); ++attempt) {
        Start(FreePort(), _tls == Tls::SelfSigned ? FreePort() : 0);
    }
    if (!IsRunning()) {
        ADD_FAILURE() << "nginx did not start; see " << (_folder / "error.log");
    }
}

NginxServer::~NginxServer() {
    // Runs before the members are destroyed, so nginx is gone by the time _folder deletes the
    // files it uses.
    Stop();
}

std::string NginxServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}/{}", _port, path);
}

std::string NginxServer::TlsUrl(std::string_view path) const {
    return fmt::format("https://127.0.0.1:{}/{}", _tlsPort, path);
}

void NginxServer::WriteFile(const std::filesystem::path& relative, std::string_view content) const {
    const std::filesystem::path path = _root / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when a
    // request for it follows. An existing file is replaced.
    std::ofstream(path, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool NginxServer::MakeCertificate() const {
    // "-nodes" leaves the key unencrypted; otherwise a passphrase would be needed to load it.
    return RunToSuccess({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-keyout", (_folder / "server.key").string(), "-out",
                         (_folder / "server.crt").string()});
}

void NginxServer::WriteConfiguration(int port, int tlsPort) const {
    const std::string folder = _folder.Path().string();
    // "daemon off" keeps nginx in the spawned process, so _pid is the one to signal and wait for.
    // `alias` replaces the "/slow/" prefix, so "/slow/big.bin" reads www/big.bin, where `root`
    // would look for www/slow/big.bin. Doubled braces are fmt's escape for single ones.
    std::ofstream(_folder / "nginx.conf") << UserLine()
                                          << fmt::format(R"(daemon off;
worker_processes 1;
pid {0}/nginx.pid;
error_log {0}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log off;
    default_type application/octet-stream;
    client_body_temp_path {0}/temp/body;
    proxy_temp_path {0}/temp/proxy;
    fastcgi_temp_path {0}/temp/fastcgi;
    uwsgi_temp_path {0}/temp/uwsgi;
    scgi_temp_path {0}/temp/scgi;
    server {{
        listen 127.0.0.1:{1};
        root {0}/www;
        location /slow/ {{
            alias {0}/www/;
            limit_rate 1k;
        }}
    }}
{2}}}
)",
                                                         folder, port, TlsServer(folder, tlsPort));
}

bool NginxServer::Start(int port, int tlsPort) {
    if (port == 0 || (_tls == Tls::SelfSigned && tlsPort == 0)) {
        return false;
    }
    WriteConfiguration(port, tlsPort);
    // "-e" names the error log for messages that come before the configuration has been read.
    _pid = Spawn({std::string(Program), "-p", _folder.Path().string() + "/", "-c",
                  (_folder / "nginx.conf").string(), "-e", (_folder / "error.log").string()});
    // Stop ends a child that runs but never answered; if the child had already exited, _pid is -1
    // and Stop does nothing. Either way IsRunning turns false and the constructor can try again.
    // The ports are stored only after success.
    if (_pid <= 0 || !WaitUntilAccepting(port, tlsPort)) {
        Stop();
        return false;
    }
    _port = port;
    _tlsPort = tlsPort;
    return true;
}

bool NginxServer::WaitUntilAccepting(int port, int tlsPort) {
    const auto deadline = std::chrono::steady_clock::now() + StartDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // With WNOHANG the call returns 0 while nginx runs. Once it returns the pid, the child is
        // reaped and the number may be reused, so it must be forgotten before Stop could signal
        // it.
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return false;
        }
        if (Accepts(port) && (tlsPort == 0 || Accepts(tlsPort))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// SIGQUIT lets nginx finish the responses it is sending, so the wait can last as long as a client
// is still reading a slow one. Calling this again does nothing.
void NginxServer::Stop() {
    if (_pid <= 0) {
        return;
    }
    ::kill(_pid, SIGQUIT);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
}

}  // namespace Testing
