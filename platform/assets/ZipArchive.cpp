/*
 * Reads zip entries through libzip without believing the sizes they declare. Both open functions
 * ask libzip for a consistency check and end in the same private constructor; Read then tests the
 * declared size before allocating and again while unpacking. libzip's error codes and messages are
 * turned into InvalidBundle.
 */
#include "platform/assets/ZipArchive.h"

#include <zip.h>

#include <algorithm>

#include "platform/assets/InvalidBundle.h"

namespace Platform {

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;
// No deflate stream expands its input by more than about 1032 times.
constexpr std::uint64_t MaxDeflateRatio = 1032;
constexpr std::uint64_t SlackBytes = 1024;

// The message is copied into a string because libzip's text may belong to the error object, which
// callers finalize right afterwards.
std::string OpenFailure(zip_error_t& error) {
    const int code = zip_error_code_zip(&error);
    if (code == ZIP_ER_NOZIP) {
        return "not a zip archive, or a truncated one";
    }
    if (code == ZIP_ER_INCONS) {
        return "damaged zip archive: its directory does not match its entries";
    }
    return std::string("cannot open the archive: ") + zip_error_strerror(&error);
}

std::string EntryFailure(std::string_view name, const char* reason) {
    return "entry \"" + std::string(name) + "\" is damaged: " + reason;
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(zip* archive, std::vector<std::uint8_t> bytes)
    : _archive(archive), _bytes(std::move(bytes)) {}

ZipArchive::~ZipArchive() {
    // Discarding closes the archive without writing. It runs before the members are destroyed, so
    // `_bytes` is still there while libzip lets go of it.
    zip_discard(_archive);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::filesystem::path& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // zip_open reports a bare code, so it is wrapped in a zip_error_t to share OpenFailure with
    // OpenMemory.
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string reason = OpenFailure(error);
        zip_error_fini(&error);
        throw InvalidBundle(reason);
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, {}));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; the vector remains its owner.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr
                         ? nullptr
                         : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // A successful open takes over the source, but a failed one leaves it to be freed here.
        zip_source_free(source);
        std::string reason = OpenFailure(error);
        zip_error_fini(&error);
        throw InvalidBundle(reason);
    }
    zip_error_fini(&error);
    // Moving the vector keeps its buffer where libzip reads it.
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(bytes)));
}

std::optional<std::uint64_t> ZipArchive::EntrySize(std::string_view name) const {
    zip_stat_t stat;
    if (zip_stat(_archive, std::string(name).c_str(), ZIP_FL_ENC_RAW, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    return stat.size;
}

std::vector<std::uint8_t> ZipArchive::Read(std::string_view name, std::uint64_t maxBytes,
                                           std::atomic<std::uint64_t>* bytesRead) const {
    const std::string entry(name);
    zip_stat_t stat;
    if (zip_stat(_archive, entry.c_str(), ZIP_FL_ENC_RAW, &stat) != 0) {
        throw InvalidBundle("the archive has no entry \"" + entry + "\"");
    }
    const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    // Limits a false size before any unpacking. With 100 packed bytes, at most 100 * 1032 + 1024 =
    // 104224 bytes may be declared; if the packed size is unknown it counts as 0, and only the
    // 1024 slack bytes remain.
    if (stat.size > maxBytes || stat.size > packed * MaxDeflateRatio + SlackBytes) {
        throw InvalidBundle(EntryFailure(name, "its size does not match its data"));
    }
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen(_archive, entry.c_str(), 0));
    if (!file) {
        throw InvalidBundle(EntryFailure(name, zip_strerror(_archive)));
    }
    std::vector<std::uint8_t> bytes;
    // At most 1 MiB is reserved up front, so a large declared size costs memory only as real data
    // arrives.
    bytes.reserve(std::min<std::uint64_t>(stat.size, ChunkBytes * 16));
    std::vector<std::uint8_t> chunk(ChunkBytes);
    // Reading goes on until libzip returns 0, not just until the declared size is reached, because
    // the CRC is verified at the end of the data and a mismatch shows up as a failed read.
    while (true) {
        const zip_int64_t read = zip_fread(file.get(), chunk.data(), chunk.size());
        if (read < 0) {
            throw InvalidBundle(EntryFailure(name, zip_file_strerror(file.get())));
        }
        if (read == 0) {
            break;
        }
        // Tested before the insert, so the result never grows past the declared size.
        if (bytes.size() + read > stat.size) {
            throw InvalidBundle(EntryFailure(name, "it holds more bytes than it says"));
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
        // Counts unpacked bytes chunk by chunk; bytes already counted stay counted if a later
        // chunk fails.
        if (bytesRead != nullptr) {
            *bytesRead += read;
        }
    }
    if (bytes.size() != stat.size) {
        throw InvalidBundle(EntryFailure(name, "it ends early"));
    }
    return bytes;
}

}  // namespace Platform
