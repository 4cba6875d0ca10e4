/*
 * Saves reach their final name by way of a temporary file. SaveWorld checks the data folder,
 * builds both paths from the same DirectoryPath, then calls WriteWorldFile and ReplaceFile; the
 * first must have finished before the second runs, since the rename publishes whatever the
 * temporary file holds. Failed system calls leave their reason in errno, which is turned into a
 * filesystem_error before any clean-up call can overwrite it.
 */
#include "voxel/WorldSaveFileController.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"

namespace VoxelEngine {

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Reads errno on entry, so call it straight after the failed system call, before anything that may
// overwrite errno.
[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(errno, std::generic_category()));
}

// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    // A copy would close the same descriptor twice, and the second close could hit an unrelated
    // file that had since been given that number.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    // False when the kernel reports a late write error.
    bool Close() { return ::close(std::exchange(_fd, -1)) == 0; }

private:
    // Negative when open failed or after Close, which tells the destructor there is nothing left
    // to close.
    int _fd;
};

// One gathered write of the header and the block data, resumed after partial writes.
bool WriteAll(int fd, std::span<const std::uint8_t> header, std::span<const std::uint8_t> data) {
    iovec parts[2] = {{const_cast<std::uint8_t*>(header.data()), header.size()},
                      {const_cast<std::uint8_t*>(data.data()), data.size()}};
    iovec* next = parts;
    int count = 2;
    while (count > 0) {
        const ssize_t written = ::writev(fd, next, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        auto left = static_cast<std::size_t>(written);
        // Drops the parts that are fully written. If 40 bytes of a 12-byte header and 100 bytes of
        // data went out, the header goes, left becomes 28, and the data resumes at offset 28 with
        // 72 bytes to go. The >= also drops an empty part, so a world without data still ends the
        // loop.
        while (count > 0 && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + left;
            next->iov_len -= left;
        }
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0 || ::fsync(handle.Get()) != 0) {
        ThrowErrno("cannot flush the folder", folder);
    }
}

// A bare name such as "w.dat" has an empty parent, which open would reject; "." names the same
// folder.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

void WorldSaveFileController::SaveWorld(std::string_view id,
                                        std::span<const std::uint8_t> worldInBytes,
                                        int worldVisibleSizeX, int worldVisibleSizeY,
                                        int worldVisibleSizeZ, bool useDataExtension,
                                        bool isEditor) {
    // With an empty data folder DirectoryPath would give "/Games/VoxelGame/", at the root of the
    // file system.
    if (Platform::AppPaths::Current().Data().empty()) {
        throw std::filesystem::filesystem_error(
            "the data folder is not set",
            std::make_error_code(std::errc::no_such_file_or_directory));
    }
    std::filesystem::create_directories(DirectoryPath(isEditor));

    // Placed in the destination's folder because rename cannot cross file systems. The name
    // depends on the id alone, so two saves of one id must not overlap.
    const std::filesystem::path temporary = FullTempFilePath(id, isEditor);
    const auto writeStart = Clock::now();
    WriteWorldFile(temporary, {worldVisibleSizeX, worldVisibleSizeY, worldVisibleSizeZ},
                   worldInBytes, true);
    Platform::Log::Info("[Voxel] World file write in: {} ms", MillisecondsSince(writeStart));

    const auto moveStart = Clock::now();
    ReplaceFile(temporary, FullFilePath(id, isEditor, useDataExtension), true);
    Platform::Log::Info("[Voxel] World file moved in: {} ms", MillisecondsSince(moveStart));
}

std::filesystem::path WorldSaveFileController::DirectoryPath(bool isEditor) {
    const std::string_view relative =
        isEditor ? RelativeDirectoryPath : WorldPersistentDirectoryRelativePath;
    // Joined as strings because the relative part begins with '/': path's operator/ would take it
    // as absolute and drop the data folder.
    return Platform::AppPaths::Current().Data().string() + std::string(relative);
}

std::string WorldSaveFileController::TempFileName(std::string_view id) {
    return fmt::format("{}_{}.{}", WorldPersistentTempFilePrefix, id, WorldFileExtension);
}

std::string WorldSaveFileController::FileName(std::string_view id, bool useDataExtension) {
    return fmt::format("{}.{}", id,
                       useDataExtension ? WorldFileExtension : WorldEmbeddedFileExtension);
}

std::filesystem::path WorldSaveFileController::FullTempFilePath(std::string_view id,
                                                                bool isEditor) {
    return DirectoryPath(isEditor) / TempFileName(id);
}

std::filesystem::path WorldSaveFileController::FullFilePath(std::string_view id, bool isEditor,
                                                            bool useDataExtension) {
    return DirectoryPath(isEditor) / FileName(id, useDataExtension);
}

// Looks for the .dat file in the save folder; a .bytes file or an editor copy stays.
void WorldSaveFileController::DeleteLocalSave(std::string_view id) {
    std::filesystem::remove(FullFilePath(id, false, true));
}

void WorldSaveFileController::WriteWorldFile(const std::filesystem::path& path,
                                             const WorldFileHeader& header,
                                             std::span<const std::uint8_t> worldInBytes,
                                             bool flushToStorage) {
    // Existing contents are lost as soon as this succeeds, whatever happens later, which is why
    // SaveWorld passes a temporary path.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // Thrown outside the try block, so a file that could not be opened is not unlinked.
    if (file.Get() < 0) {
        ThrowErrno("cannot create the world file", path);
    }
    try {
        const auto headerBytes = WorldFileFormat::EncodeHeader(header);
        if (!WriteAll(file.Get(), headerBytes, worldInBytes)) {
            ThrowErrno("cannot write the world file", path);
        }
        // Must come before the rename: otherwise a crash could leave the new name on data that
        // never reached storage.
        if (flushToStorage && ::fsync(file.Get()) != 0) {
            ThrowErrno("cannot flush the world file", path);
        }
        // Closed explicitly because the destructor discards close's result.
        if (!file.Close()) {
            ThrowErrno("cannot close the world file", path);
        }
    } catch (const std::filesystem::filesystem_error&) {
        ::unlink(path.c_str());
        throw;
    }
}

void WorldSaveFileController::ReplaceFile(const std::filesystem::path& from,
                                          const std::filesystem::path& to, bool flushToStorage) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Saved first because unlink may overwrite errno.
        const std::error_code code(errno, std::generic_category());
        ::unlink(from.c_str());
        throw std::filesystem::filesystem_error("cannot replace the world file", to, from, code);
    }
    if (flushToStorage) {
        SyncFolder(FolderOf(to));
    }
}

}  // namespace VoxelEngine
