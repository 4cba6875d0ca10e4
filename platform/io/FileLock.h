#pragma once

#include <filesystem>
#include <string>

namespace Platform {

// An exclusive advisory lock (flock) on a file, held while this lives, which removes the file
// when it lets go. The kernel drops the lock when the process ends, however it ends, so a holder
// that died blocks nobody (its file stays). Locks of one file exclude each other within one
// process too.
class FileLock {
public:
    enum class State { Held, HeldElsewhere, Failed };

    // Creates the file and its folders when missing and takes the lock without waiting.
    explicit FileLock(std::filesystem::path path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return _state; }
    // The one-line reason when Failed.
    const std::string& Error() const { return _error; }
    const std::filesystem::path& Path() const { return _path; }

private:
    // False when the file was replaced while it was being locked: the lock is tried again.
    bool TryLock();

    std::filesystem::path _path;
    int _fd = -1;
    State _state = State::Failed;
    std::string _error;
};

}  // namespace Platform
