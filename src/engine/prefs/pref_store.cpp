#include "engine/prefs/pref_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/std_compat.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The file format. The kind codes are written to every row: never renumber them. Floats are
// stored as their 32-bit pattern in an INTEGER, because SQLite turns a NaN REAL into NULL and the
// game must get back exactly the float it stored.
constexpr int kSchemaVersion = 1;
constexpr int kStoredInt = 0;
constexpr int kStoredFloat = 1;
constexpr int kStoredString = 2;
// `value` has no declared type, so SQLite keeps integers as integers and text as text.
// IF NOT EXISTS: several copies of the game may start on a fresh folder at the same moment, and
// whichever creates the table second must find it made, not fail.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value) WITHOUT ROWID";

// Another copy of the game may hold the file for a moment; wait that long rather than fail. A save
// waits no longer than a fraction of a frame budget allows; opening, at the start, may wait more.
constexpr int kBusyTimeoutMs = 200;
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr std::chrono::milliseconds kOpenRetryTime{1000};

// Index order matches PrefStore::Kind, so the index is the kind.
using Value = std::variant<int32_t, float, std::string>;
static_assert(std::variant_size_v<Value> == 3);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(PrefStore::Kind::Int), Value>, int32_t>);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(PrefStore::Kind::Float), Value>, float>);
static_assert(
    std::is_same_v<std::variant_alternative_t<int(PrefStore::Kind::String), Value>, std::string>);

PrefStore::Kind KindOfValue(const Value& value) {
    return PrefStore::Kind(value.index());
}

// Lets the maps be searched with a string_view without building a std::string: reads happen
// every frame and must not allocate.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// Why opening failed, and what that allows. Only a file whose contents are damaged may be moved
// aside. A file that cannot be reached just now (no space, no permission, a read-only folder,
// another process holding it, an I/O error) keeps every byte, and so does a file from a newer
// version of the game: this version cannot tell its contents from damage.
enum class Verdict { Unreachable, Damaged, Newer };

struct OpenFailure {
    std::string reason;
    Verdict verdict = Verdict::Unreachable;
    int code = SQLITE_OK;  // SQLite's result, when it was SQLite that failed
};

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// What SQLite itself calls damage; every other failure says nothing about the contents.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
}

// The device and inode `path` names now, or nothing when it names nothing.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::pair(info.st_dev, info.st_ino);
}

// `path` as an SQLite URI that opens it as a file nothing changes: no locks, no -wal, no -shm.
std::string ImmutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        const bool plain =
            std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// SQLite keeps a database's pending state next to it under these suffixes. They must travel with
// the file: a stale -wal or -journal left beside a fresh file would be replayed into it.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames `file` and its companions to "<file>.damaged-<time>" (plus a counter if that name is
// taken). Returns the new name of the main file, or an error text.
std::variant<fs::path, std::string> MoveAside(const fs::path& file) {
    const std::string stamp = Timestamp();
    fs::path target = WithSuffix(file, ".damaged-" + stamp);
    for (int n = 2; Exists(target); ++n) {
        target = WithSuffix(file, fmt::format(".damaged-{}.{}", stamp, n));
    }
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, target, ec);
        if (ec) {
            return fmt::format("cannot rename {} to {}: {}", file.string(), target.string(),
                               ec.message());
        }
    }
    for (std::string_view companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            return fmt::format("cannot rename {} to {}: {}", from.string(),
                               WithSuffix(target, companion).string(), ec.message());
        }
    }
    return target;
}

}  // namespace

struct PrefStore::Impl {
    fs::path file;
    double autoSaveDelaySeconds = 2.0;

    ValueMap values;
    // Keys changed or deleted since the last save. A key here that is missing from `values` is
    // deleted on disk by the next save.
    KeySet dirty;
    // DeleteAll() happened since the last save: the next save empties the table first.
    bool clearAll = false;
    // The `now` of the first Tick() that saw the oldest unsaved change.
    std::optional<double> pendingSince;

    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    std::string lastError;
    // Whether a save may try the file again: it could not be written when the store began.
    bool retry = false;
    // Whether `values` began from the file's keys (false: it could not be read, or there was
    // nothing to read).
    bool baseKnown = true;
    // The file the open connection checked (device and inode), empty when none.
    std::optional<std::pair<dev_t, ino_t>> checkedFile;
    std::function<void()> savedHandler;

    bool Unsaved() const { return clearAll || !dirty.empty(); }

    const Value* Find(std::string_view key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    void MarkDirty(std::string_view key) {
        if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    }

    // Stores `value` unless the key already holds exactly it (same kind, same bits).
    template <typename T, typename Arg>
    void Put(std::string_view key, const Arg& value) {
        const auto it = values.find(key);
        if (it == values.end()) {
            values.emplace(std::string(key), Value(std::in_place_type<T>, value));
        } else if (T* held = std::get_if<T>(&it->second)) {
            if constexpr (std::is_same_v<T, float>) {
                if (compat::bit_cast<uint32_t>(*held) == compat::bit_cast<uint32_t>(value)) return;
            } else {
                if (*held == value) return;
            }
            *held = value;
        } else {
            it->second.template emplace<T>(value);
        }
        MarkDirty(key);
    }

    // ---- SQLite ----

    void Close() {
        for (sqlite3_stmt** stmt : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }

    bool Fail(OpenFailure& failure, int rc, std::string_view step) {
        failure.reason = fmt::format("{}: {}", step, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        failure.verdict = IsDamage(rc) ? Verdict::Damaged : Verdict::Unreachable;
        failure.code = rc;
        return false;
    }

    bool Damaged(OpenFailure& failure, std::string reason) {
        failure.reason = std::move(reason);
        failure.verdict = Verdict::Damaged;
        return false;
    }

    bool Prepare(const char* sql, sqlite3_stmt** stmt, OpenFailure& failure) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        return rc == SQLITE_OK || Fail(failure, rc, sql);
    }

    // Runs a statement that returns no rows, keeping SQLite's message for the log.
    bool Run(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) lastError = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        // The bindings point into strings the store may free before the next use.
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool Exec(const char* sql, std::string_view step, OpenFailure& failure) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || Fail(failure, rc, step);
    }

    // The single integer a query returns.
    bool QueryInt(const char* sql, int64_t& out, OpenFailure& failure) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(stmt, 0);
        const bool ok = rc == SQLITE_ROW || Fail(failure, rc, sql);
        sqlite3_finalize(stmt);
        return ok;
    }

    bool QuickCheck(OpenFailure& failure) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
        std::string first;
        int rows = 0;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            if (rows++ == 0) {
                const auto* text = sqlite3_column_text(stmt, 0);
                first = text ? reinterpret_cast<const char*>(text) : "";
                // One log line: "*** in database main ***\nPage 11 is never used\n..."
                constexpr std::string_view kHeading = "*** in database main ***\n";
                if (first.starts_with(kHeading)) first.erase(0, kHeading.size());
                std::replace(first.begin(), first.end(), '\n', ' ');
            }
        }
        bool ok = rc == SQLITE_DONE || Fail(failure, rc, "integrity check");
        if (ok && (rows != 1 || first != "ok")) {
            ok = Damaged(failure, fmt::format("integrity check: {}", first));
        }
        sqlite3_finalize(stmt);
        return ok;
    }

    // An empty database is ours to set up; anything else must be exactly our table.
    bool CheckSchema(bool& isEmpty, OpenFailure& failure) {
        int64_t objects = 0;
        int64_t version = 0;
        if (!QueryInt("SELECT count(*) FROM sqlite_schema", objects, failure)) return false;
        isEmpty = objects == 0;
        if (isEmpty) return true;
        if (!QueryInt("PRAGMA user_version", version, failure)) return false;
        if (version > kSchemaVersion) {
            failure.reason = fmt::format(
                "written by a newer version of the game (schema version {}; this version knows up "
                "to {})",
                version, kSchemaVersion);
            failure.verdict = Verdict::Newer;
            return false;
        }
        if (version != kSchemaVersion) {
            return Damaged(failure, fmt::format("schema version {} where {} was expected", version,
                                                kSchemaVersion));
        }
        struct Column {
            std::string_view name, type;
            int primaryKey;
        };
        constexpr Column kExpected[] = {
            {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1,
                                    &stmt, nullptr);
        std::size_t seen = 0;
        bool matches = true;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            const auto text = [&](int column) {
                const auto* p = sqlite3_column_text(stmt, column);
                return std::string_view(p ? reinterpret_cast<const char*>(p) : "");
            };
            if (seen >= std::size(kExpected) || text(0) != kExpected[seen].name ||
                text(1) != kExpected[seen].type ||
                sqlite3_column_int(stmt, 2) != kExpected[seen].primaryKey) {
                matches = false;
            }
            ++seen;
        }
        bool ok = rc == SQLITE_DONE || Fail(failure, rc, "reading the schema");
        sqlite3_finalize(stmt);
        if (ok && (!matches || seen != std::size(kExpected))) {
            ok = Damaged(failure, seen == 0 ? "no prefs table (a database of something else)"
                                            : "the prefs table has other columns");
        }
        return ok;
    }

    // Reads every row into `into`. Rows this version cannot understand stay in the file.
    bool Load(ValueMap& into, OpenFailure& failure) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            const auto* keyText = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            std::string key(keyText ? keyText : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            const int64_t kind = sqlite3_column_int64(stmt, 1);
            const int type = sqlite3_column_type(stmt, 2);
            const int64_t number = sqlite3_column_int64(stmt, 2);
            if (kind == kStoredInt && type == SQLITE_INTEGER &&
                number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                into.insert_or_assign(std::move(key), Value(static_cast<int32_t>(number)));
            } else if (kind == kStoredFloat && type == SQLITE_INTEGER && number >= 0 &&
                       number <= std::numeric_limits<uint32_t>::max()) {
                const float f = compat::bit_cast<float>(static_cast<uint32_t>(number));
                into.insert_or_assign(std::move(key), Value(f));
            } else if (kind == kStoredString && type == SQLITE_TEXT) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
                std::string value(text ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                into.insert_or_assign(std::move(key), Value(std::move(value)));
            } else {
                constexpr const char* kTypeNames[] = {"?",    "integer", "real",
                                                      "text", "blob",    "null"};
                Log::Warning(fmt::format(
                    "prefs: {}: skipping key '{}': kind {} with a {} value is not something this "
                    "version understands (the row stays in the file)",
                    file.string(), key, kind, kTypeNames[type >= 1 && type <= 5 ? type : 0]));
            }
        }
        const bool ok = rc == SQLITE_DONE || Fail(failure, rc, "reading the prefs");
        sqlite3_finalize(stmt);
        return ok;
    }

    // Opens the file for reading and writing, checks it, creates the table in an empty one and
    // loads every key into `into`. On failure everything is closed and `into` is empty.
    bool Open(ValueMap& into, OpenFailure& failure, int busyTimeoutMs = kOpenBusyTimeoutMs) {
        into.clear();
        const int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        bool ok = rc == SQLITE_OK || Fail(failure, rc, "opening");
        if (ok) {
            // The file this connection holds, so that what is moved aside is what was checked.
            checkedFile = FileIdentity(file);
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, busyTimeoutMs);
            // Until the file has passed its checks, closing must not fold the -wal into it or
            // delete the -wal: a damaged file is moved aside exactly as it was found.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        // SQLite opens a file it may not write read-only rather than fail; every save would.
        if (ok && sqlite3_db_readonly(db, "main") == 1) {
            failure = {"the file cannot be written", Verdict::Unreachable, SQLITE_READONLY};
            ok = false;
        }
        bool isEmpty = false;
        ok = ok && QuickCheck(failure) && CheckSchema(isEmpty, failure);
        // NORMAL is safe in WAL mode: a crash of the process loses nothing committed, a power
        // loss may lose the last commits but leaves a consistent file.
        ok = ok && SetWal(failure) &&
             Exec("PRAGMA synchronous = NORMAL", "setting synchronous", failure);
        // Another copy of the game may have created the table since the check: look again.
        if (ok && isEmpty) ok = CreateTable(failure) && CheckSchema(isEmpty, failure);
        ok = ok && Prepare("BEGIN IMMEDIATE", &begin, failure) &&
             Prepare("COMMIT", &commit, failure) && Prepare("ROLLBACK", &rollback, failure) &&
             Prepare(
                 "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 &upsert, failure) &&
             Prepare("DELETE FROM prefs WHERE key = ?1", &erase, failure) &&
             Prepare("DELETE FROM prefs", &eraseAll, failure) && Load(into, failure);
        if (ok) {
            // A good file is ours again: leave it as one tidy file when the game quits.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
        } else {
            Close();
            into.clear();
        }
        return ok;
    }

    // Creates the table and stamps the version under the write lock, so that of several copies
    // starting on a fresh folder one creates it and the others find it made.
    bool CreateTable(OpenFailure& failure) {
        if (!Exec("BEGIN IMMEDIATE", "creating the prefs table", failure)) return false;
        int64_t objects = 0;
        bool ok = QueryInt("SELECT count(*) FROM sqlite_schema", objects, failure);
        const std::string create =
            fmt::format("{}; PRAGMA user_version = {}", kCreateTable, kSchemaVersion);
        if (ok && objects == 0) ok = Exec(create.c_str(), "creating the prefs table", failure);
        ok = ok && Exec("COMMIT", "creating the prefs table", failure);
        if (!ok && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

    // Reads the keys of a file that cannot be opened for writing, touching nothing: first as an
    // ordinary reader, then, where SQLite cannot even set up its shared index beside the file (a
    // full disk, a read-only folder), as an unchanging file. The second way reads the main file
    // alone, so it is taken only when no -wal holds saves that have not reached it, and never for
    // a file another process holds locked (it may be in the middle of writing).
    bool ReadOnly(ValueMap& into, bool locked, std::string& why) {
        OpenFailure failure;
        if (ReadWith(file.c_str(), SQLITE_OPEN_READONLY, into, failure)) return true;
        why = failure.reason;
        std::error_code ec;
        const fs::path wal = WithSuffix(file, "-wal");
        const bool walHoldsSaves = Exists(wal) && fs::file_size(wal, ec) != 0;
        if (locked || walHoldsSaves || !Exists(file)) return false;
        return ReadWith(ImmutableUri(file).c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, into,
                        failure);
    }

    bool ReadWith(const char* name, int flags, ValueMap& into, OpenFailure& failure) {
        into.clear();
        const int rc = sqlite3_open_v2(name, &db, flags, nullptr);
        bool ok = rc == SQLITE_OK || Fail(failure, rc, "opening to read");
        if (ok) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
        }
        // A file with no table yet (another copy is creating it) holds no keys: nothing to read.
        int64_t objects = 0;
        ok = ok && QuickCheck(failure) &&
             QueryInt("SELECT count(*) FROM sqlite_schema", objects, failure) &&
             (objects == 0 || Load(into, failure));
        Close();
        if (!ok) into.clear();
        return ok;
    }

    bool SetWal(OpenFailure& failure) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        std::string mode;
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            mode = text ? reinterpret_cast<const char*>(text) : "";
        }
        const bool ok = rc == SQLITE_ROW || Fail(failure, rc, "switching to WAL");
        sqlite3_finalize(stmt);
        if (ok && mode != "wal") {
            // Still a working store, only a slower and less crash-proof one.
            Log::Warning(fmt::format("prefs: {} stays in journal mode '{}' (WAL is unavailable)",
                                     file.string(), mode));
        }
        return ok;
    }

    bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
        return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) ==
               SQLITE_OK;
    }

    bool WriteKey(std::string_view key) {
        const Value* value = Find(key);
        if (!value) return BindKey(erase, key) && Run(erase);
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<int32_t>(value)) {
            rc = sqlite3_bind_int(upsert, 2, kStoredInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(value)) {
            rc = sqlite3_bind_int(upsert, 2, kStoredFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, compat::bit_cast<uint32_t>(*f));
        } else {
            const auto& s = std::get<std::string>(*value);
            rc = sqlite3_bind_int(upsert, 2, kStoredString);
            if (rc == SQLITE_OK) {
                rc = sqlite3_bind_text64(upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc != SQLITE_OK) {
            lastError = sqlite3_errmsg(db);
            return false;
        }
        return BindKey(upsert, key) && Run(upsert);
    }

    // Makes the folders and tells whether something that is not a file (a folder, a device)
    // stands where the file belongs: SQLite is not to open that.
    bool InTheWay() const {
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        const fs::file_status status = fs::status(file, ec);
        return fs::exists(status) && !fs::is_regular_file(status);
    }

    // Opens the file, or moves a damaged one aside and starts fresh, or runs from memory.
    void Start() {
        if (InTheWay()) {
            retry = true;
            baseKnown = true;  // there is no file whose values this run could be missing
            Log::Error(fmt::format(
                "prefs: {}: not a regular file; keeping preferences in memory only for now and "
                "trying again at each save",
                file.string()));
            return;
        }
        // A damaged file is moved aside and a fresh one made in its place; should the fresh one
        // be found damaged too, a few times over, the store stops trying and runs from memory.
        // Copies starting together on a fresh folder meet SQLite's locks where its busy wait
        // does not apply (a reader asking to switch the journal mode gives up at once, so that
        // two such readers never wait for each other): those openings are tried again for a
        // while, a few milliseconds apart, at random so that the copies fall out of step.
        OpenFailure failure;
        const auto giveUp = std::chrono::steady_clock::now() + kOpenRetryTime;
        std::minstd_rand jitter(static_cast<unsigned>(getpid()));
        for (int moved = 0; moved < 3;) {
            if (Open(values, failure)) {
                Log::Info(fmt::format("prefs: opened {} ({} keys)", file.string(), values.size()));
                return;
            }
            if (IsBusy(failure.code) && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2 + jitter() % 20));
                continue;
            }
            if (failure.verdict != Verdict::Damaged || !MoveAsideIfFree(failure)) break;
            ++moved;
        }
        if (failure.verdict == Verdict::Newer) return RunNewer(failure.reason);
        RunUnreachable(failure);
    }

    // Moves the damaged file aside unless another connection holds it or it was replaced since
    // it was checked. SQLite's own lock on the file (exclusive: no reader, no writer, in this
    // process or another) is held while the files are renamed.
    // On failure `failure` says why, as a file that cannot be reached.
    bool MoveAsideIfFree(OpenFailure& failure) {
        const std::string damage = failure.reason;
        std::string why;
        sqlite3* guard = nullptr;
        sqlite3_file* handle = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &guard, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_file_control(guard, "main", SQLITE_FCNTL_FILE_POINTER, &handle);
        }
        int lock = SQLITE_LOCK_NONE;
        for (const int level : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE}) {
            if (rc != SQLITE_OK || !handle || !handle->pMethods) break;
            rc = handle->pMethods->xLock(handle, level);
            if (rc == SQLITE_OK) lock = level;
        }
        bool moved = false;
        if (lock != SQLITE_LOCK_EXCLUSIVE) {
            why = fmt::format("damaged ({}) but {} ({}), so left in place", damage,
                              IsBusy(rc) ? "held by another process" : "it cannot be locked",
                              sqlite3_errstr(rc));
        } else if (!checkedFile || FileIdentity(file) != checkedFile) {
            why = fmt::format("damaged ({}) but replaced while it was checked, so left in place",
                              damage);
        } else {
            auto target = MoveAside(file);
            if (const auto* error = std::get_if<std::string>(&target)) {
                why = fmt::format("damaged ({}) and {}", damage, *error);
            } else {
                moved = true;
                Log::Warning(fmt::format(
                    "prefs: {} is damaged ({}); moved it aside to {} and starting with empty "
                    "preferences",
                    file.string(), damage, std::get<fs::path>(target).string()));
            }
        }
        if (lock != SQLITE_LOCK_NONE) handle->pMethods->xUnlock(handle, SQLITE_LOCK_NONE);
        sqlite3_close_v2(guard);
        if (!moved)
            failure = {why, Verdict::Unreachable, lock == SQLITE_LOCK_EXCLUSIVE ? SQLITE_OK : rc};
        return moved;
    }

    // The file is there but cannot be written now: its keys are read if they can be, every
    // change stays in memory, and each later save tries the file again.
    void RunUnreachable(const OpenFailure& failure) {
        retry = true;
        std::string why;
        const bool locked = IsBusy(failure.code);
        if (!Exists(file)) {
            baseKnown = true;
            Log::Error(fmt::format(
                "prefs: {}: cannot create the file ({}); keeping preferences in memory only for "
                "now and trying again at each save",
                file.string(), failure.reason));
        } else if (ReadOnly(values, locked, why)) {
            baseKnown = true;
            Log::Error(fmt::format(
                "prefs: {}: cannot open it for writing ({}); left it as it is, read its {} keys, "
                "and keeping changes in memory only for now, trying again at each save",
                file.string(), failure.reason, values.size()));
        } else {
            baseKnown = false;
            Log::Error(fmt::format(
                "prefs: {}: cannot open it ({}) nor read it ({}); left it as it is and keeping "
                "preferences in memory only for now, trying again at each save (the values in "
                "the file win over this run's)",
                file.string(), failure.reason, why));
        }
    }

    // A file from a newer version is never written: its keys are read where this version
    // understands them, and this run's changes stay in memory.
    void RunNewer(const std::string& reason) {
        std::string why;
        const bool read = ReadOnly(values, /*locked=*/false, why);
        Log::Error(fmt::format(
            "prefs: {}: {}; left it as it is, {}, and keeping preferences in memory only this run",
            file.string(), reason,
            read ? fmt::format("read the {} keys this version understands", values.size())
                 : "could not read it (" + why + ")"));
    }

    // A store that could not write its file tries again: once the file opens, what it holds
    // becomes the base of this run's changes. When the run never saw the file's values, the
    // file's value of a key wins over the run's, since the run's came from defaults and not
    // from the player's progress.
    bool Reattach() {
        if (!retry || InTheWay()) return false;
        ValueMap disk;
        OpenFailure failure;
        // A save's wait, not the start's: this runs in a frame.
        if (!Open(disk, failure, kBusyTimeoutMs)) return false;  // said once, at the start
        if (clearAll && baseKnown) disk.clear();
        std::size_t kept = 0;
        for (auto it = dirty.begin(); it != dirty.end();) {
            const bool fileWins = !baseKnown && disk.find(*it) != disk.end();
            const Value* mine = Find(*it);
            if (fileWins) {
                ++kept;
            } else if (mine) {
                disk.insert_or_assign(*it, *mine);
            } else {
                disk.erase(*it);
            }
            it = fileWins ? dirty.erase(it) : std::next(it);
        }
        if (!baseKnown) clearAll = false;
        values = std::move(disk);
        retry = false;
        Log::Info(fmt::format("prefs: {} can be written again; saving the changes kept in memory{}",
                              file.string(),
                              kept ? fmt::format(" (the file's values of {} keys kept over this "
                                                 "run's, which began without them)",
                                                 kept)
                                   : ""));
        return true;
    }

    bool Save() {
        lastError.clear();
        if (!Unsaved()) return true;
        if (!db && !Reattach()) {
            lastError = fmt::format("{} is not writable this run (see the log from its start)",
                                    file.string());
            return false;
        }
        if (!Unsaved()) return true;
        bool ok = Run(begin);
        if (ok && clearAll) ok = Run(eraseAll);
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it)
            ok = WriteKey(*it);
        if (ok) ok = Run(commit);
        if (!ok) {
            if (lastError.empty()) lastError = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db)) Run(rollback);
            Log::Error(fmt::format("prefs: cannot save {}: {} (the changes stay pending)",
                                   file.string(), lastError));
            return false;
        }
        dirty.clear();
        clearAll = false;
        pendingSince.reset();
        if (savedHandler) savedHandler();
        return true;
    }
};

PrefStore::PrefStore(std::filesystem::path file, double autoSaveDelaySeconds)
    : impl(std::make_unique<Impl>()) {
    impl->file = std::move(file);
    impl->autoSaveDelaySeconds = autoSaveDelaySeconds;
    impl->Start();
}

PrefStore::~PrefStore() {
    if ((impl->db || impl->retry) && impl->Unsaved() && !impl->Save()) {
        Log::Error(fmt::format("prefs: {}: the unsaved changes are lost", impl->file.string()));
    }
    impl->Close();
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = impl->Find(key);
    const auto* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = impl->Find(key);
    const auto* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = impl->Find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    impl->Put<int32_t>(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    impl->Put<float>(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    impl->Put<std::string>(key, value);
}

bool PrefStore::HasKey(std::string_view key) const {
    return impl->Find(key) != nullptr;
}

std::optional<PrefStore::Kind> PrefStore::KindOf(std::string_view key) const {
    const Value* value = impl->Find(key);
    if (!value) return std::nullopt;
    return KindOfValue(*value);
}

void PrefStore::DeleteKey(std::string_view key) {
    const auto it = impl->values.find(key);
    if (it == impl->values.end()) return;
    impl->values.erase(it);
    impl->MarkDirty(key);
}

void PrefStore::DeleteAll() {
    impl->values.clear();
    impl->dirty.clear();
    impl->clearAll = true;
}

bool PrefStore::Save() {
    return impl->Save();
}

void PrefStore::Tick(double nowSeconds) {
    if (!impl->Unsaved()) {
        impl->pendingSince.reset();
        return;
    }
    if (!impl->db && !impl->retry) return;
    // A clock that went backwards restarts the wait instead of postponing the save forever.
    if (!impl->pendingSince || nowSeconds < *impl->pendingSince) impl->pendingSince = nowSeconds;
    if (nowSeconds - *impl->pendingSince < impl->autoSaveDelaySeconds) return;
    if (!impl->Save()) impl->pendingSince = nowSeconds;
}

void PrefStore::OnBackground() {
    impl->Save();
}

void PrefStore::SetSavedHandler(std::function<void()> handler) {
    impl->savedHandler = std::move(handler);
}

bool PrefStore::HasUnsavedChanges() const {
    return impl->Unsaved();
}

void PrefStore::ForEach(const std::function<void(std::string_view key, Kind kind,
                                                 std::string_view text)>& visit) const {
    std::vector<const ValueMap::value_type*> entries;
    entries.reserve(impl->values.size());
    for (const auto& entry : impl->values)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    char buffer[64];
    for (const auto* entry : entries) {
        const Value& value = entry->second;
        std::string_view text;
        if (const auto* s = std::get_if<std::string>(&value)) {
            text = *s;
        } else {
            const auto result =
                std::holds_alternative<int32_t>(value)
                    ? compat::to_chars(buffer, std::end(buffer), std::get<int32_t>(value))
                    : compat::to_chars(buffer, std::end(buffer), std::get<float>(value));
            text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
        }
        visit(entry->first, KindOfValue(value), text);
    }
}

const std::filesystem::path& PrefStore::File() const {
    return impl->file;
}

const std::string& PrefStore::LastError() const {
    return impl->lastError;
}

bool PrefStore::IsPersistent() const {
    return impl->db != nullptr;
}

std::filesystem::path PrefStore::DefaultFile() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir ? user->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    return base / "hordesmash" / "prefs.db";
}

const char* ToString(PrefStore::Kind kind) {
    switch (kind) {
        case PrefStore::Kind::Int:
            return "int";
        case PrefStore::Kind::Float:
            return "float";
        case PrefStore::Kind::String:
            return "string";
    }
    return "?";
}

}  // namespace engine
