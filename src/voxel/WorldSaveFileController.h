#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "voxel/WorldFileFormat.h"

namespace VoxelEngine {

// Save files and packed world files: their folders and names, the writer and deletion.
// I/O failures are thrown as std::filesystem::filesystem_error.
class WorldSaveFileController {
public:
    // Under the persistent data folder.
    static constexpr std::string_view WorldPersistentDirectoryRelativePath = "/Games/VoxelGame/";
    // Where packed world files are made for bundles.
    static constexpr std::string_view RelativeDirectoryPath =
        "/ZivGames/MiniGames/VoxelGame/Packs/Embedded/Data/";
    static constexpr std::string_view WorldFileExtension = "dat";
    static constexpr std::string_view WorldEmbeddedFileExtension = "bytes";
    static constexpr std::string_view WorldPersistentTempFilePrefix = "temp";

    // Writes the header and the world bytes to FullTempFilePath, flushes it to storage, then
    // renames it over FullFilePath, so that a crash leaves either the old or the new file whole.
    // Creates the folder. Logs the write and the move with their milliseconds. A failure leaves
    // the old file as it was and no temporary file.
    static void SaveWorld(std::string_view id, std::span<const std::uint8_t> worldInBytes,
                          int worldVisibleSizeX, int worldVisibleSizeY, int worldVisibleSizeZ,
                          bool useDataExtension, bool isEditor);

    // The editor folder when isEditor, else the save folder; ends with '/'.
    static std::filesystem::path DirectoryPath(bool isEditor);
    // "temp_<id>.dat"
    static std::string TempFileName(std::string_view id);
    // "<id>.dat", or "<id>.bytes" without the data extension.
    static std::string FileName(std::string_view id, bool useDataExtension);
    static std::filesystem::path FullTempFilePath(std::string_view id, bool isEditor);
    static std::filesystem::path FullFilePath(std::string_view id, bool isEditor,
                                              bool useDataExtension);
    // Deletes the world's save file when there is one.
    static void DeleteLocalSave(std::string_view id);

    // The two steps of SaveWorld. WriteWorldFile replaces the file's contents (the folder must
    // exist) and, when asked, flushes them to storage before closing. ReplaceFile renames
    // `from` over `to` in one step and, when asked, flushes the folder entry. When either
    // fails it removes the file it wrote or was to move, so that no partial copy fills the disk.
    static void WriteWorldFile(const std::filesystem::path& path, const WorldFileHeader& header,
                               std::span<const std::uint8_t> worldInBytes, bool flushToStorage);
    static void ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                            bool flushToStorage);
};

}  // namespace VoxelEngine
