#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct zip;
struct zip_source;

namespace Platform {

// Builds a zip archive in memory. Every entry gets the same time and attributes, so the same
// entries in the same order give the same bytes. Failures throw std::runtime_error.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Deflated.
    void Add(const std::string& name, std::vector<std::uint8_t> bytes);
    // The archive; the writer takes no more entries.
    std::vector<std::uint8_t> Finish();

private:
    zip_source* _buffer;
    zip* _archive;
    // libzip reads the entries' bytes only when the archive is closed.
    std::vector<std::vector<std::uint8_t>> _entries;
};

}  // namespace Platform
