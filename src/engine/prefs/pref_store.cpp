#include "engine/prefs/pref_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"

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
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";

// Another copy of the game may hold the file for a moment; wait that long rather than fail, but
// no longer: the caller is a frame.
constexpr int kBusyTimeoutMs = 200;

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

// Why opening failed. `busy` tells a file locked by someone else (leave it alone) from a file
// that cannot be used (move it aside).
struct OpenFailure {
    std::string reason;
    bool busy = false;
};

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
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
                if (std::bit_cast<uint32_t>(*held) == std::bit_cast<uint32_t>(value)) return;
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
        failure.busy = IsBusy(rc);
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
            failure.reason = fmt::format("integrity check: {}", first);
            ok = false;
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
        if (version != kSchemaVersion) {
            failure.reason =
                fmt::format("schema version {} where {} was expected", version, kSchemaVersion);
            return false;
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
            failure.reason = seen == 0 ? "no prefs table (a database of something else)"
                                       : "the prefs table has other columns";
            ok = false;
        }
        return ok;
    }

    // Reads every row into `values`. Rows this version cannot understand stay in the file.
    bool Load(OpenFailure& failure) {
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
                values.insert_or_assign(std::move(key), Value(static_cast<int32_t>(number)));
            } else if (kind == kStoredFloat && type == SQLITE_INTEGER && number >= 0 &&
                       number <= std::numeric_limits<uint32_t>::max()) {
                const float f = std::bit_cast<float>(static_cast<uint32_t>(number));
                values.insert_or_assign(std::move(key), Value(f));
            } else if (kind == kStoredString && type == SQLITE_TEXT) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
                std::string value(text ? text : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                values.insert_or_assign(std::move(key), Value(std::move(value)));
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

    // Opens, checks and loads the file. On failure everything is closed and `values` is empty.
    bool Open(OpenFailure& failure) {
        values.clear();
        const int rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        bool ok = rc == SQLITE_OK || Fail(failure, rc, "opening");
        if (ok) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            // Until the file has passed its checks, closing must not fold the -wal into it or
            // delete the -wal: a damaged file is moved aside exactly as it was found.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        bool isEmpty = false;
        ok = ok && QuickCheck(failure) && CheckSchema(isEmpty, failure);
        // NORMAL is safe in WAL mode: a crash of the process loses nothing committed, a power
        // loss may lose the last commits but leaves a consistent file.
        ok = ok && SetWal(failure) &&
             Exec("PRAGMA synchronous = NORMAL", "setting synchronous", failure);
        const std::string create = fmt::format("BEGIN; {}; PRAGMA user_version = {}; COMMIT",
                                               kCreateTable, kSchemaVersion);
        if (ok && isEmpty && !Exec(create.c_str(), "creating the prefs table", failure)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            ok = false;
        }
        ok = ok && Prepare("BEGIN IMMEDIATE", &begin, failure) &&
             Prepare("COMMIT", &commit, failure) && Prepare("ROLLBACK", &rollback, failure) &&
             Prepare(
                 "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 &upsert, failure) &&
             Prepare("DELETE FROM prefs WHERE key = ?1", &erase, failure) &&
             Prepare("DELETE FROM prefs", &eraseAll, failure) && Load(failure);
        // A good file is ours again: leave it as one tidy file when the game quits.
        if (ok) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!ok) {
            Close();
            values.clear();
        }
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
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, std::bit_cast<uint32_t>(*f));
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

    // Opens the file, or moves a damaged one aside and starts fresh, or falls back to memory.
    void Start() {
        const auto memoryOnly = [&](std::string_view why) {
            Log::Error(fmt::format("prefs: {}: {}; keeping preferences in memory only this run",
                                   file.string(), why));
        };
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        const fs::file_status status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            return memoryOnly("not a regular file");
        }

        OpenFailure failure;
        if (Open(failure)) {
            Log::Info(fmt::format("prefs: opened {} ({} keys)", file.string(), values.size()));
            return;
        }
        // Another copy of the game holding the file is no reason to call it damaged.
        if (failure.busy) return memoryOnly("in use by another process (" + failure.reason + ")");
        bool leftovers = Exists(file);
        for (std::string_view companion : kCompanions) {
            leftovers |= Exists(WithSuffix(file, companion));
        }
        if (!leftovers) return memoryOnly("cannot create the file (" + failure.reason + ")");

        auto moved = MoveAside(file);
        if (const auto* error = std::get_if<std::string>(&moved)) {
            return memoryOnly(fmt::format("unusable ({}) and {}", failure.reason, *error));
        }
        Log::Warning(fmt::format(
            "prefs: {} is damaged ({}); moved it aside to {} and starting with empty preferences",
            file.string(), failure.reason, std::get<fs::path>(moved).string()));
        OpenFailure fresh;
        if (!Open(fresh)) memoryOnly("cannot create a fresh file (" + fresh.reason + ")");
    }

    bool Save() {
        if (!Unsaved()) return true;
        if (!db) return false;  // in memory only: said so once, when opening
        lastError.clear();
        bool ok = Run(begin);
        if (ok && clearAll) ok = Run(eraseAll);
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it)
            ok = WriteKey(*it);
        if (ok) ok = Run(commit);
        if (!ok) {
            const std::string why = lastError.empty() ? sqlite3_errmsg(db) : lastError;
            if (!sqlite3_get_autocommit(db)) Run(rollback);
            Log::Error(fmt::format("prefs: cannot save {}: {} (the changes stay pending)",
                                   file.string(), why));
            return false;
        }
        dirty.clear();
        clearAll = false;
        pendingSince.reset();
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
    if (impl->db && impl->Unsaved() && !impl->Save()) {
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
    if (!impl->db) return;
    // A clock that went backwards restarts the wait instead of postponing the save forever.
    if (!impl->pendingSince || nowSeconds < *impl->pendingSince) impl->pendingSince = nowSeconds;
    if (nowSeconds - *impl->pendingSince < impl->autoSaveDelaySeconds) return;
    if (!impl->Save()) impl->pendingSince = nowSeconds;
}

void PrefStore::OnBackground() {
    impl->Save();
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
                    ? std::to_chars(buffer, std::end(buffer), std::get<int32_t>(value))
                    : std::to_chars(buffer, std::end(buffer), std::get<float>(value));
            text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
        }
        visit(entry->first, KindOfValue(value), text);
    }
}

const std::filesystem::path& PrefStore::File() const {
    return impl->file;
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
