#pragma once
// The engine's persistent key-value store: everything the game remembers between runs (settings,
// progress, best scores, counters) as 32-bit ints, 32-bit floats and strings by string key, kept
// in one SQLite file.
//
//   engine::PrefStore prefs(engine::PrefStore::DefaultFile());
//   const int32_t best = prefs.GetInt("best_wave");     // 0 when the game never stored it
//   prefs.SetInt("best_wave", best + 1);                // every later read sees it at once
//   prefs.Tick(nowSeconds);                             // once a frame: the store saves itself
//   prefs.OnBackground();                               // the app is leaving: save now
//
// Memory and disk
//   Every read and write works on an in-memory copy; reading never touches the disk and never
//   creates a key. The disk is written by Save(), which happens on its own: Tick() saves about
//   `autoSaveDelaySeconds` after the first unsaved change, OnBackground() saves at once, and the
//   destructor saves whatever is still unsaved. Saving the same value a key already holds is not
//   a change, so a game that re-sets a setting every frame costs nothing.
//
// What survives what
//   The file is in SQLite's WAL mode with synchronous=NORMAL. A Save() that returned true
//   survives the process crashing or being killed: nothing committed is lost. A power loss or an
//   operating-system crash may undo the last few saves, but never damages the file. A crash of
//   the game loses at most the changes made since the last save: about `autoSaveDelaySeconds`
//   plus one frame.
//
// Files the store cannot use as they are
//   Opening never fails the game's start, and only a file whose contents are damaged is ever
//   moved: a file that is not a database, is corrupt, or holds tables that are not a preference
//   store is moved aside (with its -wal, -shm and -journal files) to
//   "<file>.damaged-<YYYYmmdd-HHMMSS>", a warning naming both paths is logged, and the store
//   begins empty. It is not moved while any other connection (another copy of the game) holds
//   it. Nothing is deleted: the old file can be looked at or restored by hand. A row the store
//   cannot understand (a kind it does not know) is skipped with a warning and left in the file.
//
//   A file that cannot be opened or checked for any other reason (a full disk, no permission, a
//   read-only folder, another process holding it locked, an I/O error), or that no file can be
//   created for, is left exactly as it is. The store reads its keys read-only where it can (so
//   the player keeps this run what they had), logs one error, and keeps every change in memory;
//   IsPersistent() says false. Each later Save() (and so Tick() and the destructor) tries the
//   file again, and once it opens, saves the changes into it. When the file could not even be
//   read, its values win over this run's changes to the same keys: those began from defaults,
//   not from the player's progress.
//
//   A file written by a newer version of the game (a higher schema version) is left as it is
//   and never written: the store reads the keys this version understands and runs from memory.
//
// Threads: a PrefStore belongs to one thread (the main thread). Two PrefStores, even in two
// processes, may open the same file; each sees the other's saves only when it is reopened.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefStore {
public:
    // What a key holds. A key holds exactly one kind at a time.
    enum class Kind { Int, Float, String };

    // Opens the store at `file`, creating it and its parent folders when missing, and loads every
    // key. See "Files the store cannot use as they are" above for what happens when the file
    // cannot be used (it may be renamed aside, in its own folder). Any bytes at all may be in
    // the file: this is also the entry point for feeding the opening code arbitrary files. Tick()
    // saves once the oldest unsaved change is `autoSaveDelaySeconds` old (0 saves at the next
    // Tick).
    explicit PrefStore(std::filesystem::path file, double autoSaveDelaySeconds = 2.0);
    // Saves unsaved changes (a failure is logged; the changes are then lost).
    ~PrefStore();

    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The value of `key`, or `defaultValue` when the key is missing or holds another kind (an
    // int key read with GetFloat gives the default, not a conversion). Lookups do not allocate:
    // safe to call every frame.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Stores `value` under `key`, replacing whatever value and kind the key held. Every later
    // read sees it; the disk gets it at the next save. Keys and strings are arbitrary bytes
    // (empty, quotes, NUL, any UTF-8). Floats come back bit for bit (-0.0, denormals, NaNs).
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The kind `key` holds, or nullopt when it is missing.
    std::optional<Kind> KindOf(std::string_view key) const;
    // Removes one key (missing keys are fine) or every key; the disk follows at the next save.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every changed and deleted key in one transaction: after a crash the file holds
    // either all of one Save or none of it. Returns true on success, and at once when nothing is
    // unsaved. On failure logs an error naming the file and SQLite's reason, keeps every change
    // pending for the next save, and returns false. A store running from memory first tries to
    // open its file again (see above), quietly: it said why once, at the start.
    bool Save();
    // Why the last Save() failed; empty after one that succeeded.
    const std::string& LastError() const;
    // The store's own saving; call once a frame with a steadily increasing clock in seconds.
    // A change is dated by the first Tick() that sees it, so it reaches the disk at most
    // `autoSaveDelaySeconds` plus one frame after it was made. After a failed save Tick() waits
    // another full delay before trying again, so a broken disk does not log every frame.
    void Tick(double nowSeconds);
    // The app went to the background or is quitting (mobile apps may be killed there without
    // warning): saves now.
    void OnBackground();
    // True when some change has not reached the disk yet.
    bool HasUnsavedChanges() const;
    // Called after each save that wrote changes into the file (not after one with nothing to
    // write, nor after a failed one): the browser build copies the file to the page's
    // persistent storage there.
    void SetSavedHandler(std::function<void()> handler);

    // Visits every key in key order (bytewise) with its kind and its value as text: ints in
    // decimal, floats in the shortest text that reads back to the same float ("0.1", "-0",
    // "inf", "nan"), strings as they are. Meant for debugging dumps; `visit` must not change the
    // store.
    void ForEach(const std::function<void(std::string_view key, Kind kind, std::string_view text)>&
                     visit) const;

    // The file given to the constructor.
    const std::filesystem::path& File() const;
    // False while the store cannot write its file and keeps its changes in memory.
    bool IsPersistent() const;

    // The default location: $XDG_DATA_HOME/hordesmash/prefs.db when XDG_DATA_HOME is set to an
    // absolute path, else $HOME/.local/share/hordesmash/prefs.db (the home folder comes from the
    // user database when HOME is unset).
    static std::filesystem::path DefaultFile();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// "int", "float" or "string".
const char* ToString(PrefStore::Kind kind);

}  // namespace engine
