/*
 * Collects entries and has libzip compress them into a memory buffer. Add only registers the data;
 * Finish closes the archive, which does the compressing, and then copies the result out of the
 * buffer. The buffer source therefore has to outlive the archive handle, and the entries' bytes
 * have to stay put until the close.
 */
#include "platform/assets/ZipWriter.h"

#include <zip.h>

#include <ctime>
#include <stdexcept>

namespace Platform {

namespace {

// Regular file, rw-r--r--, in the Unix external attribute layout.
constexpr zip_uint32_t FileAttributes = 0100644u << 16;

std::runtime_error Failure(const std::string& what, zip_error_t* error) {
    return std::runtime_error(what + ": " + zip_error_strerror(error));
}

// libzip stores local time, so the fixed moment is made from local time too.
std::time_t EntryTime() {
    std::tm moment{};
    moment.tm_year = 2000 - 1900;
    moment.tm_mon = 0;
    moment.tm_mday = 1;
    moment.tm_hour = 12;
    // -1 lets mktime decide whether daylight saving applies, so the local hour stays 12 in any
    // time zone.
    moment.tm_isdst = -1;
    return std::mktime(&moment);
}

}  // namespace

ZipWriter::ZipWriter() {
    zip_error_t error;
    zip_error_init(&error);
    _buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (_buffer == nullptr) {
        throw Failure("cannot create the archive", &error);
    }
    // The archive's close would otherwise free the buffer that holds the result.
    zip_source_keep(_buffer);
    _archive = zip_open_from_source(_buffer, ZIP_TRUNCATE, &error);
    if (_archive == nullptr) {
        zip_source_free(_buffer);
        throw Failure("cannot create the archive", &error);
    }
}

ZipWriter::~ZipWriter() {
    // Non-null means Finish was not called or its close failed; the pending entries are dropped
    // unwritten. The writer's own reference to the buffer is released in either case.
    if (_archive != nullptr) {
        zip_discard(_archive);
    }
    zip_source_free(_buffer);
}

void ZipWriter::Add(const std::string& name, std::vector<std::uint8_t> bytes) {
    // libzip gets a pointer into this vector. When `_entries` grows, the inner vectors are moved
    // and their heap buffers stay where they are, so earlier pointers remain valid.
    const std::vector<std::uint8_t>& kept = _entries.emplace_back(std::move(bytes));
    zip_source_t* source = zip_source_buffer(_archive, kept.data(), kept.size(), 0);
    if (source == nullptr) {
        throw Failure("cannot add " + name, zip_get_error(_archive));
    }
    // Without an overwrite flag a name that is already present is an error. On success the archive
    // owns the source; on failure it must be freed here.
    const zip_int64_t index = zip_file_add(_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw Failure("cannot add " + name, zip_get_error(_archive));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_file_set_mtime(_archive, entry, EntryTime(), 0) != 0 ||
        zip_file_set_external_attributes(_archive, entry, 0, ZIP_OPSYS_UNIX, FileAttributes) != 0 ||
        zip_set_file_compression(_archive, entry, ZIP_CM_DEFLATE, 9) != 0) {
        throw Failure("cannot add " + name, zip_get_error(_archive));
    }
}

std::vector<std::uint8_t> ZipWriter::Finish() {
    if (zip_close(_archive) != 0) {
        throw Failure("cannot write the archive", zip_get_error(_archive));
    }
    // A successful close has freed the handle, so clearing it keeps the destructor from discarding
    // it again. A failed close leaves it open, which is why this comes after the check.
    _archive = nullptr;
    zip_stat_t stat;
    if (zip_source_stat(_buffer, &stat) != 0 || zip_source_open(_buffer) != 0) {
        throw Failure("cannot read the archive back", zip_source_error(_buffer));
    }
    std::vector<std::uint8_t> bytes(stat.size);
    const zip_int64_t read = zip_source_read(_buffer, bytes.data(), bytes.size());
    zip_source_close(_buffer);
    // A read error returns -1, so this one comparison catches both errors and short reads.
    if (read != static_cast<zip_int64_t>(bytes.size())) {
        throw Failure("cannot read the archive back", zip_source_error(_buffer));
    }
    return bytes;
}

}  // namespace Platform
