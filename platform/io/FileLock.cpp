/*
 * Takes a non-blocking flock on a path, then confirms that the locked file is still the one the
 * path names. The check pairs with the destructor, which unlinks the file before closing it:
 * whoever opened that file just before the unlink would otherwise hold a lock on a file nobody
 * else can find.
 */
#include "platform/io/FileLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

// The open file is the one the path names.
bool IsStillAt(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    // Device and inode together identify a file; a path that no longer exists fails stat and
    // counts as moved.
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(std::filesystem::path path) : _path(std::move(path)) {
    std::error_code code;
    std::filesystem::create_directories(_path.parent_path(), code);
    if (code) {
        _error = fmt::format("cannot create folder {}: {}", _path.parent_path().string(),
                             code.message());
        return;
    }
    while (!TryLock()) {
    }
}

bool FileLock::TryLock() {
    _fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // True here means settled, not locked: _state keeps its initial Failed and the constructor's
    // loop ends.
    if (_fd < 0) {
        _error = fmt::format("cannot open {}: {}", _path.string(),
                             std::generic_category().message(errno));
        return true;
    }
    int result = 0;
    do {
        result = ::flock(_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Copied at once, since the formatting and close below may change errno.
        const int error = errno;
        _state = error == EWOULDBLOCK ? State::HeldElsewhere : State::Failed;
        _error = fmt::format("cannot lock {}: {}", _path.string(),
                             std::generic_category().message(error));
        ::close(std::exchange(_fd, -1));
        return true;
    }
    if (IsStillAt(_fd, _path)) {
        _state = State::Held;
        return true;
    }
    // The holder removed the file between the open and the lock.
    ::close(std::exchange(_fd, -1));
    return false;
}

// Removed while still locked, so that nobody locks a file that is gone.
FileLock::~FileLock() {
    // Only a held lock leaves _fd open, so an instance that lost never deletes the holder's file.
    if (_fd >= 0) {
        ::unlink(_path.c_str());
        ::close(_fd);
    }
}

}  // namespace Platform
