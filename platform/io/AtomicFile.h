#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Replaces the file at `path` with `bytes` so that a crash leaves either the old or the new
// contents: writes "<path>.tmp" beside it, syncs it to storage, renames it over the target and
// syncs the folder. Creates missing parent folders. On failure removes the temporary file, leaves
// the target as it was, returns false and sets `error` to a one-line reason.
// Safe to call from any thread for distinct paths.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error = nullptr);

// The whole file, or nothing with `error` set to a one-line reason.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::string* error = nullptr);

}  // namespace Platform
