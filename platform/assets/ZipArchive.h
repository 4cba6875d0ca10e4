#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace Platform {

// A zip archive open for reading, from a file or from bytes. Every failure throws InvalidBundle
// with the reason. Not thread-safe.
class ZipArchive {
public:
    static std::unique_ptr<ZipArchive> OpenFile(const std::filesystem::path& path);
    static std::unique_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The uncompressed size of the entry, or nothing when the archive has no such entry.
    std::optional<std::uint64_t> EntrySize(std::string_view name) const;
    // The whole entry, checked against its CRC. Refuses an entry larger than `maxBytes`. Adds the
    // bytes as they are read to `bytesRead` when given.
    std::vector<std::uint8_t> Read(std::string_view name, std::uint64_t maxBytes,
                                   std::atomic<std::uint64_t>* bytesRead = nullptr) const;

private:
    ZipArchive(zip* archive, std::vector<std::uint8_t> bytes);

    zip* _archive;
    // The archive's bytes when it was opened from memory; libzip reads them in place.
    std::vector<std::uint8_t> _bytes;
};

}  // namespace Platform
