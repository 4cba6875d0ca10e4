/*
 * Writes whole files by way of a temporary neighbour and reads whole files into memory, on plain
 * POSIX calls. A write creates the folder, fills and syncs the temporary file, renames it and
 * syncs the folder, and the order matters: the new bytes must be on storage before the final name
 * points at them. System call failures are taken from errno, which is turned into text before
 * another call can change it.
 */
#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Platform {

namespace {

// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    bool IsOpen() const { return _fd >= 0; }
    // False when the kernel reports a late write error.
    bool Close() {
        const int fd = _fd;
        // Forgotten before closing, so the destructor does not close the same number again after
        // an explicit Close(), when it may already belong to another file.
        _fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int _fd;
};

// Thread-safe counterpart of strerror.
std::string ErrnoText() {
    return std::generic_category().message(errno);
}

bool Fail(std::string* error, std::string_view what, const std::filesystem::path& path,
          const std::string& reason) {
    if (error != nullptr) {
        *error = fmt::format("{} {}: {}", what, path.string(), reason);
    }
    return false;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appends to the name without a separator: saves/a.json becomes saves/a.json.tmp. Staying in
    // the same folder matters because rename cannot cross file systems.
    temporary += ".tmp";
    return temporary;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    // A bare name such as a.json has no parent, and an empty path can be neither created nor
    // opened, so the working directory stands in.
    return parent.empty() ? std::filesystem::path(".") : parent;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
        // remaining 6.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteAndSync(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes,
                  std::string* error) {
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) {
        return Fail(error, "cannot create", temporary, ErrnoText());
    }
    if (!WriteAll(file.Get(), bytes)) {
        return Fail(error, "cannot write", temporary, ErrnoText());
    }
    if (::fsync(file.Get()) != 0) {
        return Fail(error, "cannot sync", temporary, ErrnoText());
    }
    // Closed by hand because the destructor would discard an error reported here.
    if (!file.Close()) {
        return Fail(error, "cannot close", temporary, ErrnoText());
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    // A rename changes the folder's entries, not the file's contents, so the folder needs its own
    // sync for the new name to survive a crash.
    FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen() || ::fsync(handle.Get()) != 0) {
        return Fail(error, "cannot sync folder", folder, ErrnoText());
    }
    return true;
}

bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    // The end of the file comes early if it shrank after its size was taken: 60 bytes read into a
    // buffer of 100 leave 60.
    bytes.resize(filled);
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    const std::filesystem::path folder = FolderOf(path);
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        return Fail(error, "cannot create folder", folder, code.message());
    }
    const std::filesystem::path temporary = TemporaryPathFor(path);
    if (!WriteAndSync(temporary, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const std::string reason = ErrnoText();
        ::unlink(temporary.c_str());
        return Fail(error, "cannot replace", path, reason);
    }
    return SyncFolder(folder, error);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileAtomically(path, std::span(data, text.size()), error);
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::string* error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0) {
        Fail(error, "cannot open", path, ErrnoText());
        return std::nullopt;
    }
    // Opening a folder read-only succeeds, so it is caught here; no call has failed, hence the
    // fixed EISDIR text.
    if (S_ISDIR(status.st_mode)) {
        Fail(error, "cannot read", path, std::generic_category().message(EISDIR));
        return std::nullopt;
    }
    // The size taken here is also the upper limit: bytes appended later are not returned.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    if (!ReadAll(file.Get(), bytes)) {
        Fail(error, "cannot read", path, ErrnoText());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Platform
