/*
 * Runs PrefStore against real files in a temporary folder and checks both what it answers from
 * memory and what reaches the disk. Many tests fill a store in an inner scope, so that its
 * destructor saves and closes the file, and then look at the result through a second store or
 * through plain SQLite connections that know nothing of PrefStore. Trouble is staged from outside:
 * broken bytes, a VFS that fails on demand, other connections holding locks, and child processes
 * that race each other or are killed while saving. The retained log is part of what is checked and
 * is shared by the whole process, so it is cleared before each PrefStoreTest and again between the
 * cases that look for their own lines.
 */
#include "engine/prefs/pref_store.h"

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/failing_vfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = PrefStore::Kind;

std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, with no error of its own, so a
    // comparison with the expected bytes is what shows it.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The unnamed stream truncates an existing file and is closed at the end of this statement, so
    // the bytes are in the file before the caller opens it with SQLite.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on `file` with a connection of its own, the way another program would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT leaves only this helper, not the test that called it; the test is marked as failed
    // but runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs the statements of the string one after the other and stops at the first
    // that fails, so one call can create a table and stamp a version.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// The keys in the file as SQLite sees them, independently of PrefStore.
std::set<std::string> DiskKeys(const fs::path& file) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // Opened read-only, a missing file is an error instead of being created by the check itself.
    // EXPECT is used because ASSERT cannot return from a function that gives back a value.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // When the prepare failed, stmt is null: the loop is skipped and the caller gets an empty set
    // along with the failure already recorded.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        // The key is built from its pointer and byte count, since a key may hold a NUL: read as a
        // C string, the three bytes a, NUL, b would come back as "a".
        keys.emplace(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

// Every key with its kind and text, as ForEach reports them.
std::vector<std::tuple<std::string, Kind, std::string>> Dump(const PrefStore& store) {
    std::vector<std::tuple<std::string, Kind, std::string>> entries;
    // The views are copied into strings, so the list can still be compared after the store has
    // changed or gone.
    store.ForEach([&](std::string_view key, Kind kind, std::string_view text) {
        entries.emplace_back(std::string(key), kind, std::string(text));
    });
    return entries;
}

// Counts the lines that contain every one of the parts, in any order; a line counts once however
// often a part occurs in it. It sees only what the log still retains since it was last cleared.
std::size_t LoggedLinesWith(std::initializer_list<std::string> parts) {
    std::size_t count = 0;
    for (const std::string& line : Log::Tail(Log::kRetainedLines)) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        count += all;
    }
    return count;
}

bool LoggedLineWith(std::initializer_list<std::string> parts) {
    return LoggedLinesWith(parts) > 0;
}

// Another connection that holds `file` the way a copy of the game writing in exclusive mode
// does: nobody else can read or write it until it goes.
class ExclusiveHolder {
public:
    // BEGIN EXCLUSIVE alone still lets readers in when the database is in WAL mode. The exclusive
    // locking mode, set before the connection first touches the file, is what shuts them out too.
    explicit ExclusiveHolder(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~ExclusiveHolder() {
        // The commit ends the transaction, but in exclusive locking mode the connection keeps its
        // lock; the file is free for others only after the close.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;

private:
    sqlite3* db_ = nullptr;
};

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log outlives a single test, so its memory is emptied here; otherwise a line left by
        // an earlier test could satisfy, or break, a check on the log.
        Log::SetConsoleEnabled(false);
        Log::ClearMemory();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable buffer, and afterwards the string holds the real path.
        std::string pattern = (fs::temp_directory_path() / "hs-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // With an error code passed in, a folder that cannot be removed does not throw out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Files in the test folder that were moved aside as damaged (their -wal/-shm not counted).
    std::vector<fs::path> DamagedCopies() const {
        // The whole name has to match: prefs.db.damaged-12345678-123456 and the same with .2 at
        // the end count, while one ending in -wal or -shm does not. That keeps one damaged
        // database at one entry even when its companions moved along.
        static const std::regex name(R"(prefs\.db\.damaged-\d{8}-\d{6}(\.\d+)?)");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (std::regex_match(entry.path().filename().string(), name)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // A new folder for each test, removed with everything in it by TearDown.
    fs::path dir;
    // Only the path is set up here; the file does not exist until a test or a store makes it.
    fs::path file;
};

// ---- values in memory ----

TEST_F(PrefStoreTest, MissingKeysGiveTheDefaultAndReadingNeverCreatesThem) {
    {
        PrefStore store(file);
        EXPECT_EQ(store.GetInt("missing"), 0);
        EXPECT_EQ(store.GetInt("missing", -9), -9);
        EXPECT_EQ(store.GetFloat("missing"), 0.0f);
        EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("missing"), "");
        EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
        EXPECT_FALSE(store.HasKey("missing"));
        EXPECT_EQ(store.KindOf("missing"), std::nullopt);
        EXPECT_FALSE(store.HasUnsavedChanges());
        // Saving with nothing to save counts as success, and the file with its prefs table exists
        // even so: DiskKeys below could not run its query otherwise.
        EXPECT_TRUE(store.Save());
    }
    EXPECT_TRUE(DiskKeys(file).empty());
}

TEST_F(PrefStoreTest, EachKindReadsBackOnlyThroughItsOwnGetter) {
    PrefStore store(file);
    store.SetInt("i", -42);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "hello");

    struct Case {
        const char* key;
        Kind kind;
    };
    // Each key goes through all three getters. For "f" that means 77 from GetInt, 1.5 from
    // GetFloat and "dflt" from GetString: no getter converts a value of another kind.
    for (const Case& c : {Case{"i", Kind::Int}, Case{"f", Kind::Float}, Case{"s", Kind::String}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.KindOf(c.key), c.kind);
        // The getter of the key's own kind gives the value; the others give their default.
        EXPECT_EQ(store.GetInt(c.key, 77), c.kind == Kind::Int ? -42 : 77);
        EXPECT_EQ(store.GetFloat(c.key, 7.5f), c.kind == Kind::Float ? 1.5f : 7.5f);
        EXPECT_EQ(store.GetString(c.key, "dflt"), c.kind == Kind::String ? "hello" : "dflt");
    }
}

TEST_F(PrefStoreTest, SettingAnotherKindReplacesValueAndKindAlsoOnDisk) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> first;
        std::function<void(PrefStore&)> second;
        Kind kind;
        // Checks the new value and also that the getter of the old kind falls back to its default,
        // so a leftover of the first value would show.
        std::function<bool(const PrefStore&)> holdsSecond;
    };
    const Case cases[] = {
        {"int to string", [](PrefStore& p) { p.SetInt("k", 5); },
         [](PrefStore& p) { p.SetString("k", "5"); }, Kind::String,
         [](const PrefStore& p) { return p.GetString("k") == "5" && p.GetInt("k", -1) == -1; }},
        {"string to float", [](PrefStore& p) { p.SetString("k", "x"); },
         [](PrefStore& p) { p.SetFloat("k", 0.25f); }, Kind::Float,
         [](const PrefStore& p) {
             return p.GetFloat("k") == 0.25f && p.GetString("k", "none") == "none";
         }},
        {"float to int", [](PrefStore& p) { p.SetFloat("k", 1.0f); },
         [](PrefStore& p) { p.SetInt("k", 1); }, Kind::Int,
         [](const PrefStore& p) { return p.GetInt("k") == 1 && p.GetFloat("k", -1.0f) == -1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case goes first, so that its "k" cannot stand in for a value
        // this case failed to write.
        fs::remove(file);
        {
            PrefStore store(file);
            c.first(store);
            // The first value has to be on disk before the second is set. Otherwise the second
            // save would only insert a row, and replacing the stored kind and value would go
            // untested.
            ASSERT_TRUE(store.Save());
            c.second(store);
            EXPECT_EQ(store.KindOf("k"), c.kind);
            EXPECT_TRUE(c.holdsSecond(store));
            ASSERT_TRUE(store.Save());
        }
        PrefStore reopened(file);
        EXPECT_EQ(reopened.KindOf("k"), c.kind);
        EXPECT_TRUE(c.holdsSecond(reopened));
    }
}

TEST_F(PrefStoreTest, SettingTheValueAKeyAlreadyHoldsIsNotAChange) {
    // The float cases need a comparison of bits, not of values: 0 and -0 are equal with == yet
    // count as a change, while a NaN is unequal to itself with == yet setting the same one again
    // is no change.
    const float nan = std::bit_cast<float>(0x7fc00123u);
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> first;
        std::function<void(PrefStore&)> second;
        bool isChange;
    };
    const Case cases[] = {
        {"same int", [](PrefStore& p) { p.SetInt("k", 5); }, [](PrefStore& p) { p.SetInt("k", 5); },
         false},
        {"other int", [](PrefStore& p) { p.SetInt("k", 5); },
         [](PrefStore& p) { p.SetInt("k", 6); }, true},
        {"same string", [](PrefStore& p) { p.SetString("k", "a"); },
         [](PrefStore& p) { p.SetString("k", "a"); }, false},
        {"other string", [](PrefStore& p) { p.SetString("k", "a"); },
         [](PrefStore& p) { p.SetString("k", "ab"); }, true},
        {"0 then -0", [](PrefStore& p) { p.SetFloat("k", 0.0f); },
         [](PrefStore& p) { p.SetFloat("k", -0.0f); }, true},
        {"same NaN", [&](PrefStore& p) { p.SetFloat("k", nan); },
         [&](PrefStore& p) { p.SetFloat("k", nan); }, false},
        {"int 1 then float 1", [](PrefStore& p) { p.SetInt("k", 1); },
         [](PrefStore& p) { p.SetFloat("k", 1.0f); }, true},
        {"deleted then set again", [](PrefStore& p) { p.SetInt("k", 1); },
         [](PrefStore& p) {
             p.DeleteKey("k");
             p.SetInt("k", 2);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        PrefStore store(file);
        c.first(store);
        // After this save nothing is pending, so whatever HasUnsavedChanges says below comes from
        // the second setter alone.
        ASSERT_TRUE(store.Save());
        c.second(store);
        EXPECT_EQ(store.HasUnsavedChanges(), c.isChange);
    }
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllReachTheDisk) {
    {
        PrefStore store(file);
        for (const char* key : {"a", "b", "c", "d"})
            store.SetInt(key, 1);
        ASSERT_TRUE(store.Save());

        store.DeleteKey("b");
        // Deleting a key that was never there does nothing, and must not keep the other deletion
        // from being saved.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        ASSERT_TRUE(store.Save());
        // DiskKeys reads over its own connection while the store still has the file open, so this
        // shows that Save committed, not merely that the store remembers.
        EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"a", "c", "d"}));

        store.DeleteAll();
        for (const char* key : {"a", "c", "d"})
            EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(store.HasUnsavedChanges());
        // Keys set after DeleteAll survive it, in the same save.
        store.SetString("after", "yes");
        ASSERT_TRUE(store.Save());
    }
    // The single save had to clear a, c and d first and write "after" second; in the other order
    // the new key would be gone as well.
    EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"after"}));
    PrefStore reopened(file);
    EXPECT_EQ(Dump(reopened).size(), 1u);
    EXPECT_EQ(reopened.GetString("after"), "yes");
}

// ---- persistence ----

TEST_F(PrefStoreTest, SavedValuesSurviveReopening) {
    {
        // Neither "deeper" nor "folders" exists yet: the store has to create the missing folders
        // on the way to its file.
        PrefStore store(dir / "deeper" / "folders" / "prefs.db");
        // Creating the file is not a change to save; only setting or deleting keys is.
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetInt("int", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetFloat("float", -12.75f);
        store.SetString("string", "hello world");
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    PrefStore reopened(dir / "deeper" / "folders" / "prefs.db");
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetInt("int"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reopened.GetFloat("float"), -12.75f);
    EXPECT_EQ(reopened.GetString("string"), "hello world");
    EXPECT_EQ(reopened.KindOf("float"), Kind::Float);
    EXPECT_FALSE(reopened.HasUnsavedChanges());
}

TEST_F(PrefStoreTest, TheDestructorSavesUnsavedChanges) {
    {
        PrefStore store(file);
        store.SetInt("saved", 1);
        ASSERT_TRUE(store.Save());
        // The change left for the destructor is a new key and a deletion of one already on disk,
        // so both kinds of change have to pass through it.
        store.SetInt("unsaved", 2);
        store.DeleteKey("saved");
    }
    PrefStore reopened(file);
    EXPECT_EQ(reopened.GetInt("unsaved"), 2);
    EXPECT_FALSE(reopened.HasKey("saved"));
}

TEST_F(PrefStoreTest, OddKeysAndStringsRoundTrip) {
    // Keys and values are plain bytes to the store: quotes, SQL text, placeholders, invalid UTF-8,
    // the empty key and strings longer than a database page must all come back unchanged. Strings
    // with a NUL inside are given with their length, because the constructor from a literal would
    // stop at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"it's", "o'clock"},
        {"\"quoted\"", "say \"hi\""},
        {"'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"ключ 鍵 🎮", "значение ✓"},
        {"", "the empty key"},
        {"a", "plain a"},
        {std::string("a\0b", 3), std::string("nul\0inside", 10)},  // must not collide with "a"
        {"?1 %s :name", ""},
        {"line\nbreak\ttab", std::string(100000, 'z')},
        {"\xff\xfe not utf-8", "\xc3"},
        {std::string(5000, 'k'), "a long key"},
    };
    {
        PrefStore store(file);
        for (const auto& [key, value] : cases)
            store.SetString(key, value);
        ASSERT_TRUE(store.Save());
    }
    PrefStore reopened(file);
    EXPECT_TRUE(DamagedCopies().empty());
    // As many entries as cases means that no two keys were merged, such as "a" and the key that
    // goes on after a NUL.
    EXPECT_EQ(Dump(reopened).size(), std::size(cases));
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(fmt::format("key of {} bytes: {:.40}", key.size(), key));
        EXPECT_EQ(reopened.KindOf(key), Kind::String);
        // The default is a visible text, so a lost key differs from a key whose stored value is
        // empty, as that of "?1 %s :name" is.
        EXPECT_EQ(reopened.GetString(key, "<missing>"), value);
    }
}

TEST_F(PrefStoreTest, FloatsRoundTripBitForBit) {
    const float cases[] = {
        0.1f,
        -0.0f,
        0.0f,
        3.4028235e38f,
        -3.4028235e38f,
        std::numeric_limits<float>::min(),         // smallest normal
        std::numeric_limits<float>::denorm_min(),  // smallest denormal
        1e-40f,                                    // a denormal with more bits
        1.0f / 3.0f,
        16777217.0f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc00123u),  // quiet NaN with a payload
        std::bit_cast<float>(0xffc54321u),  // negative NaN with a payload
    };
    {
        PrefStore store(file);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            store.SetFloat(fmt::format("f{}", i), cases[i]);
        ASSERT_TRUE(store.Save());
    }
    PrefStore reopened(file);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The bits are compared because == would accept 0 for -0 and would reject every NaN, even
        // one that came back exactly.
        const uint32_t bits = std::bit_cast<uint32_t>(cases[i]);
        SCOPED_TRACE(fmt::format("case {}: {:#010x}", i, bits));
        // The default 99 is none of the cases, so a key that is missing cannot pass by accident.
        EXPECT_EQ(std::bit_cast<uint32_t>(reopened.GetFloat(fmt::format("f{}", i), 99.0f)), bits);
    }
}

TEST_F(PrefStoreTest, ForEachListsEveryKeyInOrderWithItsText) {
    // The keys are set out of order on purpose. The listing goes by byte value: the empty key,
    // then "B" (0x42), then "a" (0x61), "b" and "c"; a deleted key does not appear.
    PrefStore store(file);
    store.SetString("b", "text with spaces");
    store.SetInt("a", std::numeric_limits<int32_t>::min());
    store.SetFloat("c", 0.1f);
    store.SetInt("B", 7);
    store.SetString("", "");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    const std::vector<std::tuple<std::string, Kind, std::string>> expected = {
        {"", Kind::String, ""},          {"B", Kind::Int, "7"},
        {"a", Kind::Int, "-2147483648"}, {"b", Kind::String, "text with spaces"},
        {"c", Kind::Float, "0.1"},
    };
    EXPECT_EQ(Dump(store), expected);
}

TEST_F(PrefStoreTest, ForEachWritesFloatsAsTheShortestTextThatReadsBack) {
    // The text has just enough digits to name one float: the smallest denormal needs only "1e-45",
    // while a third needs all of "0.33333334".
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "-0"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-2.5e-20f, "-2.5e-20"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        PrefStore store(file);
        // The store of the previous case saved its "f" into the same file when it went, so the
        // case begins by emptying the store.
        store.DeleteAll();
        store.SetFloat("f", value);
        const auto entries = Dump(store);
        ASSERT_EQ(entries.size(), 1u);
        const std::string& written = std::get<2>(entries[0]);
        EXPECT_EQ(written, text);
        float back = 0.0f;
        const auto result = std::from_chars(written.data(), written.data() + written.size(), back);
        EXPECT_EQ(result.ec, std::errc());
        // Comparing bits makes the text "-0" prove that it kept its sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value));
    }
}

// ---- saving on its own ----

TEST_F(PrefStoreTest, TickSavesOnceTheOldestChangeIsOldEnough) {
    // A change is dated by the first Tick after it, not by the setter, which knows no time. "a" is
    // dated 100.5 and so is due at 100.5 + 2.0 = 102.5: the Tick at 102.4 must still leave it
    // alone.
    PrefStore store(file, 2.0);
    store.Tick(100.0);
    store.SetInt("a", 1);
    store.Tick(100.5);  // the first Tick that sees the change dates it
    store.SetInt("b", 2);
    store.Tick(101.0);
    store.Tick(102.4);
    EXPECT_TRUE(DiskKeys(file).empty());
    EXPECT_TRUE(store.HasUnsavedChanges());

    // A later change does not push back the save of an older one.
    store.Tick(102.5);
    // "b" was set after "a" was dated, but one save writes all that is pending, so it goes to disk
    // along with it.
    EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"a", "b"}));
    EXPECT_FALSE(store.HasUnsavedChanges());

    // The next change waits its own full delay.
    store.Tick(103.0);
    // Set after the Tick at 103.0, "c" is dated by the next one, 103.1, and falls due at 105.1. A
    // save at 105.0 would mean that the date was taken from the Tick before the change.
    store.SetInt("c", 3);
    store.Tick(103.1);
    store.Tick(105.0);
    EXPECT_EQ(DiskKeys(file).count("c"), 0u);
    store.Tick(105.1);
    EXPECT_EQ(DiskKeys(file).count("c"), 1u);
}

TEST_F(PrefStoreTest, ZeroDelaySavesAtTheNextTickAndOnBackgroundSavesAtOnce) {
    PrefStore quick(file, 0.0);
    quick.SetInt("quick", 1);
    // Even with no delay a setter writes nothing itself; the file waits for a Tick.
    EXPECT_TRUE(DiskKeys(file).empty());
    // With a delay of 0 the same Tick that dates the change also finds it due.
    quick.Tick(5.0);
    EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"quick"}));

    PrefStore slow(dir / "slow.db", 1000.0);
    slow.SetInt("slow", 1);
    slow.Tick(5.0);
    slow.Tick(6.0);
    EXPECT_TRUE(DiskKeys(dir / "slow.db").empty());
    // The change was dated 5.0 and would wait until 1005.0; OnBackground saves it without asking
    // for its age.
    slow.OnBackground();
    EXPECT_FALSE(slow.HasUnsavedChanges());
    EXPECT_EQ(DiskKeys(dir / "slow.db"), (std::set<std::string>{"slow"}));
}

TEST_F(PrefStoreTest, AFailedSaveIsLoggedKeepsTheChangesAndIsRetriedAfterTheDelay) {
    PrefStore store(file, 1.0);
    store.SetInt("before", 1);
    ASSERT_TRUE(store.Save());
    // Another program breaks the file under the store's feet.
    RunSql(file, "DROP TABLE prefs");

    store.SetInt("pending", 2);
    store.DeleteKey("before");
    // The failed save must take neither change off the list: the new key and the deletion are both
    // still pending for the next try.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("pending"), 2);
    EXPECT_TRUE(LoggedLineWith({"cannot save", file.string(), "no such table"}));

    const std::string failure = "cannot save " + file.string();
    EXPECT_EQ(Log::Count(failure), 1u);
    // No Tick has seen these changes yet, so this one only dates them at 10.0; with a delay of 1.0
    // they are due at 11.0. The failure there starts the wait again, which makes the next try
    // 12.0.
    store.Tick(10.0);
    store.Tick(11.0);  // due: fails again
    EXPECT_EQ(Log::Count(failure), 2u);
    store.Tick(11.5);  // waits a full delay after the failure instead of trying every frame
    EXPECT_EQ(Log::Count(failure), 2u);
    store.Tick(12.0);
    EXPECT_EQ(Log::Count(failure), 3u);

    RunSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
           " WITHOUT ROWID");
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // The store had kept the change through every failed try, and it lands as soon as the table is
    // back.
    EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"pending"}));
}

// ---- files the store cannot use as they are ----

TEST_F(PrefStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreBegins) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool damaged;
        bool withCompanions;  // a -wal and a -shm lie next to the file
    };
    const auto garbage = [this] {
        // The seed is fixed, so every run writes the same 8192 bytes and a failure can be
        // repeated.
        std::mt19937 rng(1234);
        std::string bytes(8192, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        WriteBytes(file, bytes);
    };
    const Case cases[] = {
        {"random garbage", garbage, true, false},
        {"garbage with its -wal and -shm", garbage, true, true},
        {"a zero-length file is an empty database", [this] { WriteBytes(file, ""); }, false, false},
        {"a database of something else",
         [this] { RunSql(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); }, true, false},
        {"a prefs table with other columns",
         [this] {
             // The version here is not newer than the store's own, unlike the 2 that the test of a
             // newer file stamps, so the columns are what must give this file away.
             RunSql(file, "CREATE TABLE prefs (key TEXT, value TEXT); PRAGMA user_version = 1");
         },
         true, false},
        {"a truncated prefs file",
         [this] {
             {
                 PrefStore real(file);
                 for (int i = 0; i < 300; ++i) {
                     real.SetString(fmt::format("key{}", i), std::string(200, 'a' + i % 26));
                 }
             }
             // The store has closed, and the -wal must be gone with it. If one were left, SQLite
             // could restore from it the pages that are about to be cut off, and the file might
             // not be damaged at all. The ASSERT leaves only this lambda.
             ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         true, false},
        {"a prefs file whose free-page list is broken (every row still reads)",
         [this] {
             {
                 PrefStore real(file);
                 for (int i = 0; i < 300; ++i) {
                     real.SetString(fmt::format("key{}", i), std::string(200, 'b'));
                 }
             }
             {
                 // The deletions come from a second store because the rows must be on disk first.
                 // Set and deleted before one save, they would never have filled pages that can
                 // become free.
                 PrefStore real(file);
                 for (int i = 0; i < 300; i += 2)
                     real.DeleteKey(fmt::format("key{}", i));
             }
             std::string bytes = ReadBytes(file);
             // Header bytes 32..35: the first free-list page; 36..39: how many free pages.
             ASSERT_NE(bytes.substr(36, 4), std::string(4, '\0')) << "no free pages to break";
             // The number is stored with its high byte first: 0x03e7 is 3 * 256 + 231 = 999, far
             // past the end of the file. The pages that hold rows stay whole, so reading all keys
             // succeeds and only a check of the file's structure finds the damage.
             bytes.replace(32, 4, std::string("\0\0\x03\xe7", 4));  // page 999 of ~20
             WriteBytes(file, bytes);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also removes the copy moved aside by the previous case, so the count of damaged
        // copies below belongs to this case alone.
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        Log::ClearMemory();
        c.make();
        if (c.withCompanions) {
            WriteBytes(file.string() + "-wal", "not a wal");
            WriteBytes(file.string() + "-shm", "not a shm");
        }
        // Taken before the store opens the file, to prove that the copy moved aside is the old
        // file byte for byte.
        const std::string original = ReadBytes(file);
        {
            PrefStore store(file);
            EXPECT_TRUE(store.IsPersistent());
            // The fresh store starts empty even when some rows of the damaged file could still be
            // read: nothing is carried over from it.
            EXPECT_TRUE(Dump(store).empty());
            const auto copies = DamagedCopies();
            if (c.damaged) {
                // This has to be an ASSERT, since the lines below use the first copy.
                ASSERT_EQ(copies.size(), 1u);
                EXPECT_EQ(ReadBytes(copies[0]), original);
                EXPECT_TRUE(LoggedLineWith({"damaged", file.string(), copies[0].string()}));
                if (c.withCompanions) {
                    EXPECT_EQ(ReadBytes(copies[0].string() + "-wal"), "not a wal");
                    // SQLite rebuilds the -shm index while reading, so only its move is checked.
                    EXPECT_TRUE(fs::exists(copies[0].string() + "-shm"));
                }
            } else {
                EXPECT_TRUE(copies.empty());
                EXPECT_FALSE(Log::Contains("damaged"));
            }
            store.SetInt("fresh", 42);
            ASSERT_TRUE(store.Save());
        }
        PrefStore reopened(file);
        EXPECT_EQ(reopened.GetInt("fresh"), 42);
        // Still the same number as before: the new file passes as sound on reopening and is not
        // moved aside in its turn.
        EXPECT_EQ(DamagedCopies().size(), c.damaged ? 1u : 0u);
    }
}

TEST_F(PrefStoreTest, ARowOfAnUnknownKindIsSkippedAndKeptInTheFile) {
    {
        PrefStore store(file);
        store.SetInt("known", 5);
    }
    // The kind 9 is one the store does not know, and the value is a blob; the row comes from
    // outside since no setter could write it.
    RunSql(file, "INSERT INTO prefs VALUES ('from-the-future', 9, x'0102')");
    {
        PrefStore store(file);
        EXPECT_TRUE(DamagedCopies().empty());
        EXPECT_EQ(store.GetInt("known"), 5);
        EXPECT_FALSE(store.HasKey("from-the-future"));
        EXPECT_TRUE(LoggedLineWith({file.string(), "from-the-future"}));
        // The change makes the destructor write to the file. Had it written the whole table anew
        // from memory, the skipped row would be lost, as the store does not hold it.
        store.SetInt("known", 6);
    }
    EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"from-the-future", "known"}));
}

TEST_F(PrefStoreTest, WithoutAUsableFileTheStoreWorksInMemory) {
    struct Case {
        const char* name;
        fs::path file;
        fs::path obstacle;  // what is in the way; it must be left where it is
        std::function<void()> make;
    };
    // The two obstacles have different names, so the folder need not be emptied between the cases.
    // In the first the parent folder cannot be created, in the second the path itself cannot be
    // opened as a file.
    const Case cases[] = {
        {"its folder is a file", dir / "blocker" / "prefs.db", dir / "blocker",
         [this] { WriteBytes(dir / "blocker", "a file, not a folder"); }},
        {"it is a folder", dir / "folder.db", dir / "folder.db",
         [this] { fs::create_directory(dir / "folder.db"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearMemory();
        c.make();
        PrefStore store(c.file);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.File(), c.file);
        EXPECT_TRUE(LoggedLineWith({c.file.string(), "memory only"}));
        store.SetString("name", "player");
        EXPECT_EQ(store.GetString("name"), "player");
        // Save reports that nothing reached the disk, and the change stays pending although the
        // value can be read from memory.
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.HasUnsavedChanges());
        store.Tick(0.0);
        // By now a retry is long due; it must fail without moving or removing what stands in the
        // way.
        store.Tick(100.0);
        EXPECT_TRUE(fs::exists(c.obstacle));
        EXPECT_FALSE(Log::Contains("damaged"));
    }
}

// A player's save that the store cannot open for now: the disk is full, the folder or the file
// is read-only, the disk fails to read, another process holds it. The file keeps every byte,
// the run goes on from memory with what could be read, and once the file can be written again
// the changes land in it.
TEST_F(PrefStoreTest, AFileThatCannotBeOpenedNowIsKeptReadAndSavedToOnceItCanBe) {
    using Faults = test::FailingVfs::Faults;
    struct Case {
        const char* name;
        std::optional<Faults> faults;  // nullopt: another connection holds the file
        bool readable;                 // its values can still be read
    };
    const Case cases[] = {
        {"a full disk", test::FailingVfs::DiskFull(), true},
        {"a read-only folder", test::FailingVfs::ReadOnlyFolder(), true},
        {"a read-only file", test::FailingVfs::ReadOnlyFile(), true},
        {"no permission to read or write it", test::FailingVfs::NoPermission(), false},
        {"a disk that fails to read", test::FailingVfs::UnreadableDisk(), false},
        {"another process holds it locked", std::nullopt, false},
    };
    // Lives through all cases, so every database opened in this test passes through it. It starts
    // without faults and is set back to none in each case, which lets the next one write its
    // player file normally.
    test::FailingVfs vfs(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        Log::ClearMemory();
        {
            PrefStore player(file);
            player.SetInt("coins", 5000);
            player.SetString("name", "Ada");
        }
        // The player's store has closed, so the values are in the main file, and these bytes are
        // what the faults below must leave untouched.
        const std::string original = ReadBytes(file);
        std::optional<ExclusiveHolder> holder;
        if (c.faults) {
            vfs.Set(*c.faults);
        } else {
            holder.emplace(file);
        }
        {
            PrefStore store(file, 1.0);
            EXPECT_FALSE(store.IsPersistent());
            // Where the file cannot be read the store does not know the key, so GetInt gives 0 and
            // the sum below becomes 20 instead of 5020.
            EXPECT_EQ(store.GetInt("coins"), c.readable ? 5000 : 0);
            EXPECT_EQ(store.GetString("name"), c.readable ? "Ada" : "");
            store.SetInt("coins", store.GetInt("coins") + 20);
            store.SetInt("level", 3);
            EXPECT_FALSE(store.Save());
            // The first Tick dates the changes at 0.0 and the second, past the delay of 1.0, tries
            // to save again. The check on the log below allows no second "memory only" line for
            // it.
            store.Tick(0.0);
            store.Tick(5.0);  // a retry that fails again, quietly
            EXPECT_TRUE(store.HasUnsavedChanges());
            EXPECT_EQ(LoggedLinesWith({file.string(), "memory only"}), 1u);
            EXPECT_FALSE(Log::Contains("damaged"));
            EXPECT_TRUE(DamagedCopies().empty());
            EXPECT_EQ(ReadBytes(file), original);

            // The space is back, the folder writable, the other process gone: the next save
            // (here the store's own, from Tick) finds the file.
            vfs.Set({});
            holder.reset();
            // Five after the last try and so past the delay: the store opens the file, takes in
            // what it holds and writes its pending changes.
            store.Tick(10.0);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasUnsavedChanges());
            // In the unreadable cases this name was unknown until now, so opening the file late
            // must bring its values into memory as well as send the changes out.
            EXPECT_EQ(store.GetString("name"), "Ada");
        }
        PrefStore reopened(file);
        EXPECT_TRUE(DamagedCopies().empty());
        // A run that never saw the file's coins started from 0: the saved 5000 stays.
        EXPECT_EQ(reopened.GetInt("coins"), c.readable ? 5020 : 5000);
        // The file had no "level", so the value set during the run is added in every case, also
        // where the file's own value won for "coins".
        EXPECT_EQ(reopened.GetInt("level"), 3);
        EXPECT_EQ(reopened.GetString("name"), "Ada");
    }
}

// A store that never read its file does not save a DeleteAll over it either: the file's keys
// are the player's, the clearing came from a run that could not see them.
TEST_F(PrefStoreTest, ARunThatCouldNotReadTheFileDoesNotClearItLater) {
    {
        PrefStore player(file);
        player.SetInt("coins", 5000);
    }
    test::FailingVfs vfs(dir);
    vfs.Set(test::FailingVfs::UnreadableDisk());
    PrefStore store(file);
    // The store holds no keys at this point, so it clears only what it can see, which is nothing.
    store.DeleteAll();
    store.SetInt("fresh", 1);
    vfs.Set({});
    ASSERT_TRUE(store.Save());
    // "coins" survives the first save that reaches the file, and "fresh", which the file did not
    // have, is added beside it.
    EXPECT_EQ(DiskKeys(file), (std::set<std::string>{"coins", "fresh"}));
    EXPECT_EQ(store.GetInt("coins"), 5000);
}

TEST_F(PrefStoreTest, AFileFromANewerVersionIsLeftAsItIsAndReadWhereUnderstood) {
    {
        PrefStore older(file);
        older.SetInt("coins", 5000);
    }
    // The newer game knows a kind this one does not, and stamped its own version.
    RunSql(file,
           "INSERT INTO prefs VALUES ('future', 7, x'00'); PRAGMA user_version = 2;"
           "PRAGMA wal_checkpoint(TRUNCATE)");
    // The checkpoint above moved everything from the -wal into the main file, so these bytes are
    // the whole database and comparing them later misses nothing.
    const std::string original = ReadBytes(file);
    {
        // With no delay the Tick below tries to save at once. The explicit Save, that Tick and the
        // destructor are three chances to write, and the final comparison shows that none of them
        // touched the file.
        PrefStore store(file, 0.0);
        // Not persistent here does not mean empty: the keys it understands are read, but changes
        // stay in memory.
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("coins"), 5000);
        EXPECT_FALSE(store.HasKey("future"));
        EXPECT_TRUE(LoggedLineWith({file.string(), "newer version", "memory only"}));
        store.SetInt("coins", 5020);
        EXPECT_FALSE(store.Save());
        store.Tick(1.0);
    }
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_FALSE(Log::Contains("damaged"));
    EXPECT_EQ(ReadBytes(file), original);
}

// A connection that holds `file` as every open SQLite reader of it does (a shared lock), in
// this process or in a child of its own, until it is destroyed.
class SharedHolder {
public:
    SharedHolder(const fs::path& file, bool inAnotherProcess) {
        // The two ways differ for the store: POSIX file locks do not conflict within one process,
        // so a holder in this process is visible only through SQLite's own record of its open
        // files, while a child's lock shows in the file system.
        if (!inAnotherProcess) {
            Hold(file);
            return;
        }
        // Two pipes keep the processes in step: a byte on `ready` says that the lock is taken, and
        // the end of `done` tells the child to finish.
        int ready[2], done[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(done), 0);
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            // The child has to drop its own copy of the write end; while one is open anywhere, its
            // read on `done` would never see the end.
            close(done[1]);
            Hold(file);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            while (read(done[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(0);  // the lock goes with the process
        }
        // Without the parent's copy, a child that dies before it has the lock ends the pipe: the
        // read below returns 0 and fails the check instead of waiting for ever.
        close(ready[1]);
        close(done[0]);
        done_ = done[1];
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the holder did not get its lock";
        close(ready[0]);
    }
    ~SharedHolder() {
        if (child_ > 0) {
            // Closing the pipe ends the child's read. Waiting for the child then makes sure that
            // the lock is gone when the destructor returns, since the test opens the file again
            // right after.
            close(done_);
            waitpid(child_, nullptr, 0);
            return;
        }
        // The lock was taken on the file handle behind the connection's back, so it is given back
        // the same way before the connection closes.
        handle_->pMethods->xUnlock(handle_, SQLITE_LOCK_NONE);
        sqlite3_close(db_);
    }
    SharedHolder(const SharedHolder&) = delete;
    SharedHolder& operator=(const SharedHolder&) = delete;

private:
    // SQLite's own lock, taken without reading the file: a damaged file cannot be read.
    void Hold(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // Hands out the connection's own file object for the main database. It belongs to the
        // connection and is valid only until that is closed.
        EXPECT_EQ(sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &handle_),
                  SQLITE_OK);
        EXPECT_EQ(handle_->pMethods->xLock(handle_, SQLITE_LOCK_SHARED), SQLITE_OK);
    }
    sqlite3* db_ = nullptr;
    sqlite3_file* handle_ = nullptr;
    // Stays -1 when the lock is held in this process; the destructor decides by it which way to
    // let go.
    pid_t child_ = -1;
    // The write end of the pipe that keeps the child alive; used only when there is a child.
    int done_ = -1;
};

// Another copy of the game may have the file open; renaming it under that copy would send its
// saves into the renamed file. Damage or not, the file stays until nobody holds it.
TEST_F(PrefStoreTest, ADamagedFileAnotherConnectionHoldsIsLeftInPlace) {
    for (const bool inAnotherProcess : {false, true}) {
        SCOPED_TRACE(inAnotherProcess ? "held by another process" : "held in this process");
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        Log::ClearMemory();
        WriteBytes(file, std::string(4096, 'x'));
        {
            // Declared before the store and so destroyed after it: the file is still held while
            // the store's destructor runs.
            SharedHolder holder(file, inAnotherProcess);
            PrefStore store(file);
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_TRUE(DamagedCopies().empty());
            EXPECT_EQ(ReadBytes(file), std::string(4096, 'x'));
            // The message is the same in both cases, also when the other connection is in this
            // very process.
            EXPECT_TRUE(LoggedLineWith({file.string(), "held by another process", "memory only"}));
        }
        PrefStore later(file);
        // With the holder gone, the same damaged file is now moved aside and a fresh one takes its
        // place.
        EXPECT_TRUE(later.IsPersistent());
        EXPECT_EQ(DamagedCopies().size(), 1u);
    }
}

// One game's start on a shared file: opens, sets its own key, saves. True when it saved.
bool StartAndSave(const fs::path& shared, int game) {
    // The delay is far too long to matter, and nothing calls Tick: the explicit Save is what
    // counts.
    PrefStore store(shared, 1e9);
    store.SetInt(fmt::format("game{}", game), game);
    // A store that fell back to memory counts as a failed start, and Save is then not even tried.
    return store.IsPersistent() && store.Save();
}

// Several copies of the game started at the same moment on a fresh data folder (a launcher
// clicked twice, tests in parallel): each one saves, into the one file. Processes meet through
// the file system's locks, connections of one process through SQLite's own bookkeeping.
TEST_F(PrefStoreTest, SeveralGamesStartingAtOnceOnAFreshFolderAllSaveIntoOneFile) {
    constexpr int kGames = 6;
    for (const bool processes : {true, false}) {
        // A race does not show every time, so each way of starting is repeated on a folder that is
        // empty again.
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(fmt::format("{}, round {}", processes ? "processes" : "threads", round));
            for (const auto& entry : fs::directory_iterator(dir))
                fs::remove_all(entry.path());
            // Not created here: the games also meet while making the folder, not only while making
            // the file in it.
            const fs::path data = dir / "fresh";
            const fs::path shared = data / "prefs.db";
            if (processes) {
                // Every game waits at the pipe until the test closes it, then all start at once.
                int go[2];
                ASSERT_EQ(pipe(go), 0);
                std::vector<pid_t> games;
                for (int game = 0; game < kGames; ++game) {
                    const pid_t pid = fork();
                    ASSERT_GE(pid, 0);
                    if (pid == 0) {
                        // Each child closes its copy of the write end, or the pipe would stay open
                        // after the parent's close and no game would ever start.
                        close(go[1]);
                        char byte = 0;
                        while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
                        }
                        const bool saved = StartAndSave(shared, game);
                        // What went wrong, for the test's output.
                        for (const std::string& line :
                             saved ? std::vector<std::string>{} : Log::Tail(10))
                            fprintf(stderr, "game %d: %s\n", game, line.c_str());
                        // Ends the child on the spot. If it returned from here, it would run the
                        // rest of the test, and its TearDown would delete the folder the others
                        // are using.
                        _exit(saved ? 0 : 1);
                    }
                    games.push_back(pid);
                }
                close(go[0]);
                close(go[1]);
                for (const pid_t pid : games) {
                    int status = 0;
                    ASSERT_EQ(waitpid(pid, &status, 0), pid);
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                        << "status " << status;
                }
            } else {
                std::latch go(kGames);
                // Chars rather than bools: a vector of bool packs its elements into shared bytes,
                // and threads writing neighbouring ones would race.
                std::vector<char> saved(kGames, 0);
                std::vector<std::thread> games;
                for (int game = 0; game < kGames; ++game) {
                    // The number is captured by value because the loop goes on counting while the
                    // threads run; the latch and the results are shared by reference.
                    games.emplace_back([&, game] {
                        // Nobody passes until all six have arrived, so the stores open as close
                        // together as threads allow.
                        go.arrive_and_wait();
                        saved[game] = StartAndSave(shared, game);
                    });
                }
                for (std::thread& game : games)
                    game.join();
                for (int game = 0; game < kGames; ++game)
                    EXPECT_TRUE(saved[game]) << "game " << game;
            }
            // The other names in the folder matter too: a game that took another's half-made file
            // for damage would have moved it aside and left a copy here.
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(data))
                names.insert(entry.path().filename().string());
            EXPECT_EQ(names.count("prefs.db"), 1u);
            for (const std::string& name : names)
                EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
            std::set<std::string> expected;
            for (int game = 0; game < kGames; ++game)
                expected.insert(fmt::format("game{}", game));
            // All six keys in one file: no game replaced the file or the table another had already
            // saved into.
            EXPECT_EQ(DiskKeys(shared), expected);
        }
    }
}

// ---- the default location ----

class DefaultFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = getenv(name);
            // Unset and empty are kept apart, as the cases below tell them apart too. The value is
            // copied because setenv may invalidate the pointer from getenv.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was unset must be removed again, not set to an empty string, or
                // later code would see a different environment.
                unsetenv(name.c_str());
            }
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DefaultFileTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/xdg/data", "/xdg/data/hordesmash/prefs.db"},
        {"XDG_DATA_HOME unset", std::nullopt, "/home/player/.local/share/hordesmash/prefs.db"},
        {"XDG_DATA_HOME empty", "", "/home/player/.local/share/hordesmash/prefs.db"},
        {"XDG_DATA_HOME relative (ignored, as XDG says)", "data",
         "/home/player/.local/share/hordesmash/prefs.db"},
    };
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // The variables change from case to case within one process, so this also requires the
        // path to be worked out anew at each call.
        EXPECT_EQ(PrefStore::DefaultFile(), c.expected);
    }
}

// ---- killed in the middle of saving ----

bool ReadAck(int fd, int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    // A pipe may hand over fewer bytes than asked for, so the pieces are collected until the
    // number is whole. False means the end of the pipe or an error; `value` may then be partly
    // overwritten, which is why the callers copy it only after true.
    while (got < sizeof value) {
        const ssize_t n = read(fd, out + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Padding(int32_t i) {
    // The length runs from 0 to 5999 and jumps back: round 162 gives 162 * 37 = 5994 bytes, round
    // 163 gives 6031 - 6000 = 31. The test calls the same function to know what a given counter
    // must have stored.
    return std::string(static_cast<std::size_t>(i * 37 % 6000), 'p');
}

// The child's whole life: saves numbered rounds of related keys and acknowledges each save once
// it returned. Runs until killed; never returns into the test framework.
[[noreturn]] void RunWriter(const fs::path& file, int ackFd) {
    PrefStore store(file, 1e9);
    // Goes on from the number in the file, so the rounds of the test form one growing sequence; on
    // a fresh file the first save is number 1, which leaves 0 to mean that nothing was ever saved.
    for (int32_t i = store.GetInt("counter") + 1; i < std::numeric_limits<int32_t>::max(); ++i) {
        store.SetInt("counter", i);
        store.SetString("s", fmt::format("value {}", i));
        store.SetFloat("f", static_cast<float>(i) * 0.5f);
        for (int k = 0; k < 8; ++k)
            store.SetInt(fmt::format("k{}", k), i + k);
        // Sizes that come and go, so saves split and free pages and use overflow pages.
        store.SetString("padding", Padding(i));
        // The key exists only after even rounds, so every other save has to delete a row in the
        // same step that updates the rest.
        if (i % 2 == 0) {
            store.SetInt("even", i);
        } else {
            store.DeleteKey("even");
        }
        // The exit codes tell a failed save (2), a failed acknowledgement (3) and a finished loop
        // (4) apart in the test's output; each of them fails the test, which accepts only death by
        // SIGKILL.
        if (!store.Save()) _exit(2);
        // Sent only after Save returned, so the reader may demand that this round, or a later one,
        // is in the file.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(4);
}

TEST_F(PrefStoreTest, AKilledWriterLeavesAnUndamagedFileWithEverySaveItAcknowledged) {
    uint32_t seed = std::random_device{}();
    // The same seed repeats the numbers of acknowledgements and the sleeps, though not the exact
    // instruction at which the writer dies.
    if (const char* fixed = getenv("HS_PREFS_KILL_SEED")) seed = std::stoul(fixed);
    SCOPED_TRACE(
        fmt::format("seed {} (HS_PREFS_KILL_SEED={} repeats the kill timings)", seed, seed));
    std::mt19937 rng(seed);

    // 30 rounds in the quick suite; `make test-long` asks for 100.
    int rounds = 30;
    // At least one round is run: a text that is not a number gives 0 from atoi and is raised to 1.
    if (const char* wanted = getenv("HS_PREFS_KILL_ROUNDS"))
        rounds = std::max(1, std::atoi(wanted));
    SCOPED_TRACE(fmt::format("{} rounds", rounds));

    // Kept across the rounds like the file itself, so a kill must not lose saves of an earlier
    // round either.
    int32_t lastAck = 0;
    // Rounds 5, 11, 17, 23 and 29 of the default 30 are the long ones, which read 900 to 1400
    // acknowledgements; the others read at most 40, and with 0 the kill may come before the first
    // save.
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Mostly short lives; now and then one long enough for SQLite to checkpoint its WAL.
        const int acksBeforeKill = round % 6 == 5
                                       ? std::uniform_int_distribution<int>(900, 1400)(rng)
                                       : std::uniform_int_distribution<int>(0, 40)(rng);
        // A wait of up to 3 milliseconds after the last acknowledgement read moves the kill to a
        // random point within a later save.
        const int sleepMicros = std::uniform_int_distribution<int>(0, 3000)(rng);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        // While the parent held a write end, the reads after the kill would never reach the end of
        // the pipe.
        close(fds[1]);
        int32_t ack = 0;
        // Ends early when the writer has died on its own; the check of its status below then
        // reports that.
        for (int n = 0; n < acksBeforeKill && ReadAck(fds[0], ack); ++n)
            lastAck = ack;
        usleep(static_cast<useconds_t>(sleepMicros));
        kill(pid, SIGKILL);
        int status = 0;
        // The child is reaped before the pipe is drained, so no more can arrive and the draining
        // loop ends at the last number sent.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Acknowledgements still in the pipe were sent after their save returned: they count.
        while (ReadAck(fds[0], ack))
            lastAck = ack;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;

        // Opened only after the writer is dead, and closed at the end of the round, before the
        // next fork, so no child inherits an open SQLite connection.
        PrefStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(DamagedCopies().empty());
        ASSERT_FALSE(Log::Contains("damaged"));
        const int32_t counter = store.GetInt("counter");
        // The file may be ahead of the acknowledgements but not behind: a writer killed after save
        // 41 returned and before it could send the number leaves 41 in the file and 40 here.
        ASSERT_GE(counter, lastAck);
        if (counter == 0) {
            // Killed before its first save ever: nothing at all may be there.
            EXPECT_TRUE(Dump(store).empty());
            continue;
        }
        // Everything in the file comes from the one save that wrote this counter.
        EXPECT_EQ(store.GetString("s"), fmt::format("value {}", counter));
        EXPECT_EQ(store.GetFloat("f"), static_cast<float>(counter) * 0.5f);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(store.GetInt(fmt::format("k{}", k)), counter + k);
        EXPECT_EQ(store.GetString("padding"), Padding(counter));
        EXPECT_EQ(store.HasKey("even"), counter % 2 == 0);
        EXPECT_EQ(store.GetInt("even", -1), counter % 2 == 0 ? counter : -1);
        // The twelve keys are counter, s, f, the eight from k0 to k7, and padding; "even" makes
        // thirteen. A leftover from an earlier round would raise the count.
        EXPECT_EQ(Dump(store).size(), counter % 2 == 0 ? 13u : 12u);
    }
}

}  // namespace
}  // namespace engine
