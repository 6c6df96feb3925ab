// The player's settings kept between runs: int, float and string values by key, served from memory and
// written to a SQLite file in one transaction per commit.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace verdel::platform {

// Where the store reports what happened to a damaged or unreachable file. Default: writes the line to stderr.
using MessageSink = std::function<void(const std::string&)>;

class PreferencesStore {
public:
    // Opens (or creates) the database file at `path`. Never throws and never deletes a file:
    // - parent folders are created when missing;
    // - a file that can be read but not written (read-only file, folder or -shm, full disk): its values are
    //   loaded read-only, one message through `sink` says why and that changes will not be saved this run,
    //   and the store then works in memory;
    // - a file that cannot be opened or created at all: one message saying what happened and that settings
    //   will not be saved this run; the store works in memory;
    // - a damaged file (not a database, failed `PRAGMA quick_check`, a table of the wrong shape, or another
    //   program's database with tables but no preferences): the file (and its -wal/-shm companions if
    //   present) is renamed aside unchanged to "<name>.damaged-YYYYMMDD-HHMMSS" (add "-2", "-3"... if
    //   taken), one message names both paths, and a fresh empty database is created at `path`.
    explicit PreferencesStore(std::filesystem::path path, MessageSink sink = {});
    // An in-memory store (tests, or no data folder at all).
    PreferencesStore();
    ~PreferencesStore();  // commits pending writes, closes
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // A key holds one kind of value; reading it with another kind's getter gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Writing a key with another kind replaces its kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every change since the last commit in one transaction. Called by the engine at the end of
    // each frame and on quit. A failed write (disk full, file gone read-only) gives one message through the
    // sink, keeps the values in memory, and is retried at the next commit; it never throws.
    void Commit();
    bool IsPersistent() const;  // false when working in memory only
    const std::filesystem::path& Path() const;
    // Default location: $XDG_DATA_HOME/verdel-mahjong/preferences.sqlite, else
    // $HOME/.local/share/verdel-mahjong/preferences.sqlite; empty path if neither variable is set.
    static std::filesystem::path DefaultPath();

private:
    using Value = std::variant<int, float, std::string>;
    enum class Failure { None, Damaged, Unreachable };
    struct OpenOutcome {
        Failure failure = Failure::None;
        std::string reason;
    };

    void Set(std::string_view key, Value value);
    // Opens path_, checks it and loads every row into values_; on failure the connection is left for
    // CloseDatabase() to release.
    OpenOutcome OpenDatabase();
    // Takes and drops the write lock, to find a file that reads but cannot be written.
    OpenOutcome ProbeWrite();
    // Loads the values of a file that cannot be written through a read-only connection that is closed
    // again; values_ stays empty on failure.
    OpenOutcome LoadReadOnly();
    OpenOutcome ReadOnce(const std::string& name, int flags);
    OpenOutcome LoadFrom(sqlite3* db);
    // Runs the integrity check and checks the table's shape; reads only.
    OpenOutcome Verify(sqlite3* db, bool& tableExists) const;
    OpenOutcome Failed(sqlite3* db, int rc) const;
    // SQLite's message with the system's reason when there is one.
    static std::string Describe(sqlite3* db, int rc);
    // Which of the file, its companions or its folder cannot be written; empty if none.
    std::string UnwritableReason() const;
    void CloseDatabase();
    // Renames the damaged file and its companions aside; returns the new path of the main file, or an
    // empty path with `error` filled in.
    std::filesystem::path SetAside(std::string& error) const;
    bool WriteChanges(std::string& error);
    void Report(const std::string& message) const;

    std::filesystem::path path_;
    MessageSink sink_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;

    std::map<std::string, Value, std::less<>> values_;
    // Keys set or deleted since the last successful commit; a key absent from values_ is deleted on disk.
    std::set<std::string, std::less<>> changed_;
    // DeleteAll() was called since the last successful commit: every row goes before changed_ is written.
    bool clearAll_ = false;
    // A failed commit was already reported; stays quiet until a commit succeeds, since commits run each
    // frame.
    bool writeFailureReported_ = false;
};

}  // namespace verdel::platform
