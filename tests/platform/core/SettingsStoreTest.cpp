/*
 * Checks a settings store that keeps typed values under string keys in a JSON file: what survives
 * saving and loading, what the getters return when a key is absent or holds another kind, and what
 * happens when the file cannot be read or written. Changes stay in memory until Save, so the tests
 * open a second store on the same path to see what is on disk. Problems are reported through the
 * log and not thrown. Opening a store without a file already logs a warning, so tests clear the
 * captured log before the step whose messages they count.
 */
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public testing::Test {
protected:
    // The config folder does not exist at first, so the first save has to create it.
    fs::path File() const { return _folder / "config/settings.json"; }

    void WriteFile(const std::string& text) const {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
        ASSERT_TRUE(WriteFileAtomically(File(), std::string_view(text)));
    }

    std::string FileText() const {
        std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(File());
        // Lets a missing file be told apart from an empty one in a comparison.
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }

    TempFolder _folder;
    LogCapture _log;
};

TEST_F(SettingsStoreTest, SavedValuesOfAllKindsComeBackExactly) {
    const int ints[] = {0, -1, 30, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()};
    // Values that lose something if written carelessly: 0.1 and 1/3 need enough digits, -0 needs
    // its sign, and the rest reach the smallest and largest magnitudes a float has.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            5.0f,
                            -1e30f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max()};
    // The last string is given its length, 10, because the constructor would otherwise stop at the
    // zero byte after three characters.
    const std::string strings[] = {"", "plain", "Grüße, 日本語, 🧱",
                                   "quote \" back\\slash\nline\ttab",
                                   std::string("nul\0inside", 10)};
    {
        SettingsStore store(File());
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            store.SetInt("int" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            store.SetFloat("float" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            store.SetString("string" + std::to_string(i), strings[i]);
        }
        store.SetString("clé 🔑", "unicode key");
        ASSERT_TRUE(store.Save());
    }
    // Drops the warning the first store logged for the missing file, so the check below sees only
    // the messages of the second load.
    _log.Clear();

    SettingsStore loaded(File());

    EXPECT_TRUE(_log.Lines().empty());
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        // The default 7 is not among the stored values, so a lost key cannot pass as a match.
        EXPECT_EQ(loaded.GetInt("int" + std::to_string(i), 7), ints[i]) << i;
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float value = loaded.GetFloat("float" + std::to_string(i), 7.0f);
        // Compares the bits because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i] << " came back as " << value;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(loaded.GetString("string" + std::to_string(i), "default"), strings[i]) << i;
    }
    EXPECT_EQ(loaded.GetString("clé 🔑"), "unicode key");
}

TEST_F(SettingsStoreTest, AKeyHoldsOneKindAndOtherGettersGiveTheirDefault) {
    SettingsStore store(File());
    store.SetInt("key", 4);
    // Replaces the int: a key holds one value of one kind, and setting another kind discards the
    // old one.
    store.SetFloat("key", 2.5f);

    EXPECT_EQ(store.GetInt("key", -9), -9);
    EXPECT_EQ(store.GetString("key", "none"), "none");
    EXPECT_EQ(store.GetFloat("key"), 2.5f);

    store.SetString("key", "text");
    ASSERT_TRUE(store.Save());
    SettingsStore loaded(File());
    EXPECT_EQ(loaded.GetFloat("key", -1.0f), -1.0f);
    EXPECT_EQ(loaded.GetInt("key"), 0);
    EXPECT_EQ(loaded.GetString("key"), "text");
    EXPECT_EQ(loaded.GetInt("absent", 11), 11);
}

TEST_F(SettingsStoreTest, DeletionsLastOnlyOnceSaved) {
    SettingsStore store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());

    store.DeleteKey("a");
    // Deleting a key that is absent does nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    // A new store reads the file, which still holds the key until the next Save.
    EXPECT_TRUE(SettingsStore(File()).HasKey("a"));

    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(SettingsStore(File()).HasKey("a"));

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    _log.Clear();
    SettingsStore emptied(File());
    EXPECT_FALSE(emptied.HasKey("b"));
    // After DeleteAll, Save writes a file that loads without complaint, unlike one of zero length,
    // which gives a warning.
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(SettingsStoreTest, UnsavedChangesAreNotWrittenByTheDestructor) {
    { SettingsStore(File()).SetInt("volume", 3); }

    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(SettingsStore(File()).GetInt("volume", -1), -1);
}

TEST_F(SettingsStoreTest, LoadReplacesTheValuesInMemory) {
    SettingsStore store(File());
    store.SetInt("kept", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("kept", 2);
    store.SetInt("unsaved", 3);

    EXPECT_TRUE(store.Load());

    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(SettingsStoreTest, UnreadableFilesGiveDefaultsAndOneWarning) {
    struct Case {
        const char* name;
        // Without a value no file is written, while an empty string makes a file of zero length;
        // the two give different warnings.
        std::optional<std::string> contents;
        const char* problem;
    };
    // Each problem is text the warning must contain: the kind of fault, or the key whose value is
    // refused. The three number cases lie outside their types: an int ends at 2147483647, and a
    // float near 3.4e38.
    const Case cases[] = {
        {"missing", std::nullopt, "No such file"},
        {"empty", "", "empty"},
        {"whitespace", " \n", "not JSON"},
        {"not JSON", "volume=3", "not JSON"},
        {"truncated", "{\"volume\": 3", "not JSON"},
        {"binary", std::string("\xff\xfe\0\x01", 4), "not JSON"},
        {"array", "[1, 2]", "array"},
        {"number", "5", "number"},
        {"nested object", "{\"a\": 1, \"volume\": {\"x\": 1}}", "\"volume\""},
        {"array value", "{\"volume\": [1]}", "\"volume\""},
        {"boolean value", "{\"volume\": true}", "\"volume\""},
        {"null value", "{\"volume\": null}", "\"volume\""},
        {"int too large", "{\"volume\": 3000000000}", "\"volume\""},
        {"int too small", "{\"volume\": -3000000000}", "\"volume\""},
        {"float too large", "{\"volume\": 1e300}", "\"volume\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before; when there is none, remove just returns false.
        fs::remove(File());
        if (c.contents) {
            WriteFile(*c.contents);
        }
        _log.Clear();

        SettingsStore store(File());

        // One bad value rejects the whole file: in the nested object case "a" is a valid int and
        // is still not loaded.
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("volume"));
        EXPECT_EQ(store.GetInt("volume", 7), 7);
        ASSERT_EQ(_log.Lines().size(), 1u);
        const std::string& line = _log.Lines()[0].text;
        EXPECT_EQ(_log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileGivesDefaultsAndOneWarning) {
    fs::create_directories(File());

    SettingsStore store(File());

    EXPECT_EQ(_log.Count(LogLevel::Warning, File().string()), 1);
    EXPECT_EQ(_log.Lines().size(), 1u);
}

// Tests may run as root, so the save is made to fail by a folder where the file must go.
TEST_F(SettingsStoreTest, FailedSaveKeepsThePreviousFileAndTheValuesInMemory) {
    SettingsStore store(File());
    store.SetInt("volume", 1);
    ASSERT_TRUE(store.Save());
    const std::string previous = FileText();
    // The += adds to the file name without a separator, giving settings.json.tmp/blocker. The
    // folder inside keeps settings.json.tmp from being empty, so it cannot simply be removed to
    // make way for the file.
    fs::create_directories(fs::path(File()) += ".tmp/blocker");
    store.SetInt("volume", 2);
    _log.Clear();

    EXPECT_FALSE(store.Save());

    EXPECT_EQ(_log.Count(LogLevel::Error, File().string()), 1);
    EXPECT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(FileText(), previous);
    EXPECT_EQ(store.GetInt("volume"), 2);
}

TEST_F(SettingsStoreTest, SaveUnderARegularFileFailsWithOneError) {
    WriteFile("{}");
    // The parent of this path is a regular file, so no folder can be created there.
    SettingsStore store(File() / "settings.json");
    store.SetString("name", "x");
    _log.Clear();

    EXPECT_FALSE(store.Save());

    EXPECT_EQ(_log.Count(LogLevel::Error), 1);
    EXPECT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(store.GetString("name"), "x");
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefusedAndKeepTheOldValue) {
    SettingsStore store(File());
    store.SetFloat("scale", 1.5f);
    _log.Clear();

    // JSON has no number for NaN or infinity. The setter turns each down with a warning that names
    // the key, and 1.5 stays.
    store.SetFloat("scale", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("scale", std::numeric_limits<float>::infinity());

    EXPECT_EQ(_log.Count(LogLevel::Warning, "\"scale\""), 2);
    EXPECT_EQ(store.GetFloat("scale"), 1.5f);
}

}  // namespace
}  // namespace Platform
