#include "PreferencesStore.hpp"

#include "Application.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace verdel::platform {

namespace fs = std::filesystem;

namespace {

// How each kind is tagged in the `kind` column. Stored on disk: never renumber.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE preferences ("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)), "
    "int_value INTEGER, real_value REAL, text_value TEXT)";

struct Column {
    const char* name;
    const char* type;
};
constexpr Column kColumns[] = {{"key", "TEXT"},
                               {"kind", "INTEGER"},
                               {"int_value", "INTEGER"},
                               {"real_value", "REAL"},
                               {"text_value", "TEXT"}};

bool IsDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SameName(const unsigned char* text, const char* expected) {
    return text != nullptr && sqlite3_stricmp(reinterpret_cast<const char*>(text), expected) == 0;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                : std::string();
}

// Runs a statement that takes no parameters and collects the first column of each row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (rows) rows->push_back(ColumnText(statement, 0));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Steps a prepared write to completion and makes it ready for the next use.
bool Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status so that even a dangling link counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

constexpr const char* kCompanions[] = {"-wal", "-shm"};

bool Writable(const fs::path& path) { return access(path.c_str(), W_OK) == 0; }

// A URI that opens the file for reading without locks or a shared-memory file, for a folder where SQLite
// cannot create them. Every byte but the unreserved ones and "/" is percent-encoded.
std::string ImmutableUri(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

PreferencesStore::PreferencesStore() : sink_(Application::ReportToStderr) {}

PreferencesStore::PreferencesStore(fs::path path, MessageSink sink)
    : path_(std::move(path)), sink_(sink ? std::move(sink) : MessageSink(Application::ReportToStderr)) {
    OpenOutcome first = OpenDatabase();
    if (first.failure == Failure::None) return;
    CloseDatabase();
    if (first.failure == Failure::Unreachable) {
        // A file that cannot be written can usually still be read: the player keeps seeing what was saved.
        OpenOutcome read = LoadReadOnly();
        if (read.failure == Failure::None) {
            Report("Preferences: cannot write to " + path_.string() + " (" + first.reason +
                   "); the saved settings were loaded, but changes will not be saved this run.");
            return;
        }
        if (read.failure == Failure::Unreachable) {
            Report("Preferences: cannot open " + path_.string() + " (" + first.reason +
                   "); settings will not be saved this run.");
            return;
        }
        first = read;
    }

    std::string error;
    fs::path aside = SetAside(error);
    if (aside.empty()) {
        Report("Preferences: " + path_.string() + " cannot be used (" + first.reason +
               ") and could not be moved aside (" + error + "); settings will not be saved this run.");
        return;
    }
    OpenOutcome second = OpenDatabase();
    if (second.failure == Failure::None) {
        Report("Preferences: " + path_.string() + " could not be used (" + first.reason +
               "); it was moved to " + aside.string() + " and a fresh preferences file was created.");
        return;
    }
    CloseDatabase();
    Report("Preferences: " + path_.string() + " could not be used (" + first.reason + "); it was moved to " +
           aside.string() + " but a fresh file could not be created (" + second.reason +
           "); settings will not be saved this run.");
}

PreferencesStore::~PreferencesStore() {
    // Only running out of memory while building a message can throw here; it must not leave a destructor.
    try {
        Commit();
    } catch (...) {
    }
    CloseDatabase();
}

PreferencesStore::OpenOutcome PreferencesStore::Failed(sqlite3* db, int rc) const {
    // Only SQLite's own verdict of corruption counts as damage; anything else (locked by another copy of the
    // game, I/O error) leaves the file alone.
    if (IsDamageCode(rc)) return {Failure::Damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    if ((rc & 0xff) == SQLITE_READONLY) {
        if (std::string why = UnwritableReason(); !why.empty()) return {Failure::Unreachable, why};
    }
    return {Failure::Unreachable, Describe(db, rc)};
}

std::string PreferencesStore::Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite says "disk I/O error" for a full disk or a file-size limit; the system's word is clearer.
    if (int code = db ? sqlite3_system_errno(db) : 0; code != 0)
        text += ": " + std::error_code(code, std::generic_category()).message();
    return text;
}

std::string PreferencesStore::UnwritableReason() const {
    if (Exists(path_) && !Writable(path_)) return "the file is read-only";
    for (const char* companion : kCompanions) {
        const fs::path file = WithSuffix(path_, companion);
        if (Exists(file) && !Writable(file)) return file.string() + " is read-only";
    }
    const fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    if (!Writable(folder)) return "the folder " + folder.string() + " is read-only";
    return {};
}

PreferencesStore::OpenOutcome PreferencesStore::Verify(sqlite3* db, bool& tableExists) const {
    // The first statement reads the header: a file that is not a database fails here.
    std::vector<std::string> rows;
    if (int rc = Query(db, "PRAGMA quick_check", &rows); rc != SQLITE_OK) return Failed(db, rc);
    if (rows.size() != 1 || rows[0] != "ok") {
        return {Failure::Damaged,
                "integrity check failed: " + (rows.empty() ? std::string("no result") : rows[0])};
    }

    rows.clear();
    if (int rc = Query(db, "SELECT type FROM sqlite_master WHERE name = 'preferences'", &rows);
        rc != SQLITE_OK) {
        return Failed(db, rc);
    }
    tableExists = !rows.empty();
    if (!tableExists) {
        // Only an empty database is ours to fill; one with other tables belongs to another program and must
        // not be adopted (switching it to WAL alone would change its file).
        rows.clear();
        if (int rc = Query(db, "SELECT name FROM sqlite_master LIMIT 3", &rows); rc != SQLITE_OK)
            return Failed(db, rc);
        if (rows.empty()) return {};
        std::string names;
        for (const std::string& name : rows) names += (names.empty() ? "" : ", ") + name;
        return {Failure::Damaged,
                "another program's database, with the tables " + names + " and no preferences"};
    }
    if (rows.size() != 1 || rows[0] != "table") return {Failure::Damaged, "preferences is not a table"};

    sqlite3_stmt* info = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(preferences)", -1, &info, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc);
    std::size_t count = 0;
    bool shapeOk = true;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        // Columns of table_info: cid, name, type, notnull, dflt_value, pk.
        if (count < std::size(kColumns)) {
            const Column& expected = kColumns[count];
            shapeOk = shapeOk && SameName(sqlite3_column_text(info, 1), expected.name) &&
                      SameName(sqlite3_column_text(info, 2), expected.type) &&
                      (sqlite3_column_int(info, 5) == 1) == (count == 0);
        }
        ++count;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return Failed(db, rc);
    if (!shapeOk || count != std::size(kColumns)) return {Failure::Damaged, "the table has the wrong shape"};
    return {};
}

PreferencesStore::OpenOutcome PreferencesStore::OpenDatabase() {
    if (path_.empty()) return {Failure::Unreachable, "no file name given"};
    std::error_code ec;
    if (path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            return {Failure::Unreachable,
                    "cannot create folder " + path_.parent_path().string() + ": " + ec.message()};
        }
    }
    // A folder or device at the path is not a damaged database: it must never be renamed aside.
    fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {Failure::Unreachable, "not a regular file"};

    // A read-write connection changes a file as soon as it touches it: it rewrites the header for WAL, and on
    // closing it folds a WAL into the main file or deletes a WAL it cannot read. The verdict on an existing
    // file therefore comes from a read-only connection, so that a damaged file is set aside as it was found.
    // Any other failure of this look is left for the read-write connection below to meet and report.
    if (fs::exists(status) && fs::file_size(path_, ec) > 0) {
        sqlite3* probe = nullptr;
        OpenOutcome verdict;
        if (sqlite3_open_v2(path_.c_str(), &probe, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(probe, kBusyTimeoutMs);
            bool tableExists = false;
            verdict = Verify(probe, tableExists);
        }
        sqlite3_close_v2(probe);
        if (verdict.failure == Failure::Damaged) return verdict;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(db_, rc);
    // SQLite quietly falls back to read-only when the file cannot be written; nothing would be saved.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        std::string why = UnwritableReason();
        return {Failure::Unreachable, why.empty() ? std::string("the file is read-only") : why};
    }
    // A second copy of the game holding the file waits this long before a write gives up.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    bool tableExists = false;
    if (OpenOutcome verdict = Verify(db_, tableExists); verdict.failure != Failure::None) return verdict;
    if (OpenOutcome probe = ProbeWrite(); probe.failure != Failure::None) return probe;
    // WAL survives a crash mid-write; NORMAL sync keeps it consistent on power loss at far less cost than
    // FULL, which matters when commits come every frame.
    if (int rc = Query(db_, "PRAGMA journal_mode=WAL"); rc != SQLITE_OK) return Failed(db_, rc);
    if (int rc = Query(db_, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return Failed(db_, rc);
    if (!tableExists) {
        if (int rc = Query(db_, kCreateTable); rc != SQLITE_OK) return Failed(db_, rc);
    }

    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT OR REPLACE INTO preferences (key, kind, int_value, real_value, text_value) "
         "VALUES (?1, ?2, ?3, ?4, ?5)",
         &upsert_},
        {"DELETE FROM preferences WHERE key = ?1", &deleteOne_},
        {"DELETE FROM preferences", &deleteEvery_},
    };
    for (const auto& [sql, target] : statements) {
        if (int rc = sqlite3_prepare_v2(db_, sql, -1, target, nullptr); rc != SQLITE_OK)
            return Failed(db_, rc);
    }
    return LoadFrom(db_);
}

PreferencesStore::OpenOutcome PreferencesStore::ProbeWrite() {
    // A main file that can be written says nothing of its -shm: one left read-only (by a run as another
    // user that crashed) fails every write. Taking the write lock finds that out now, so it is said once
    // here rather than met by every commit. A copy of the game holding the lock is no reason to wait.
    sqlite3_busy_timeout(db_, 0);
    const int rc = Query(db_, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (rc == SQLITE_OK) {
        Query(db_, "ROLLBACK");
        return {};
    }
    if ((rc & 0xff) == SQLITE_READONLY) return Failed(db_, rc);
    return {};  // busy: commits wait for the other copy and retry
}

PreferencesStore::OpenOutcome PreferencesStore::LoadReadOnly() {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec) || fs::file_size(path_, ec) == 0 || ec)
        return {Failure::Unreachable, "no saved file"};
    OpenOutcome outcome = ReadOnce(path_.string(), SQLITE_OPEN_READONLY);
    // A read-only connection still needs a -wal and -shm beside the file, which a read-only or full folder
    // cannot take. Without a write-ahead log holding changes the main file is the whole database, and it
    // can be read as it stands.
    const fs::path wal = WithSuffix(path_, "-wal");
    const bool walHoldsChanges = Exists(wal) && fs::file_size(wal, ec) > 0 && !ec;
    if (outcome.failure == Failure::Unreachable && !walHoldsChanges)
        outcome = ReadOnce(ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return outcome;
}

PreferencesStore::OpenOutcome PreferencesStore::ReadOnce(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    OpenOutcome outcome;
    if (int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
        outcome = Failed(db, rc);
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        bool tableExists = false;
        outcome = Verify(db, tableExists);
        if (outcome.failure == Failure::None && tableExists) outcome = LoadFrom(db);
    }
    sqlite3_close_v2(db);
    if (outcome.failure != Failure::None) values_.clear();
    return outcome;
}

PreferencesStore::OpenOutcome PreferencesStore::LoadFrom(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, int_value, real_value, text_value FROM preferences",
                                -1, &select, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
        std::string key = ColumnText(select, 0);
        switch (sqlite3_column_int(select, 1)) {
            case kKindInt: {
                if (sqlite3_column_type(select, 2) != SQLITE_INTEGER) break;
                sqlite3_int64 value = sqlite3_column_int64(select, 2);
                // A value no int can hold was not written by this store; the key is left out.
                if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) break;
                values_.insert_or_assign(std::move(key), Value(static_cast<int>(value)));
                break;
            }
            case kKindFloat: {
                // SQLite stores NaN as NULL, so a float row with no value is a saved NaN.
                float value = sqlite3_column_type(select, 3) == SQLITE_NULL
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(select, 3));
                values_.insert_or_assign(std::move(key), Value(value));
                break;
            }
            case kKindString:
                values_.insert_or_assign(std::move(key), Value(ColumnText(select, 4)));
                break;
            default:
                break;  // An unknown kind: the row is skipped and replaced on the key's next write.
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Failed(db, rc);
    return {};
}

void PreferencesStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &deleteOne_, &deleteEvery_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // Closing the last connection also folds the WAL back into the main file.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // Rows loaded before a failed open belong to a file that is no longer used.
    values_.clear();
}

fs::path PreferencesStore::SetAside(std::string& error) const {
    fs::path base = path_;
    base += ".damaged-";
    base += Timestamp();
    fs::path target;
    for (int attempt = 1;; ++attempt) {
        target = base;
        if (attempt > 1) target += std::string(1, '-').append(std::to_string(attempt));
        bool taken = Exists(target);
        for (const char* companion : kCompanions) taken = taken || Exists(WithSuffix(target, companion));
        if (!taken) break;
    }

    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The companions follow the main file so that the set-aside copy stays readable as a whole, and so that
    // the fresh database is not opened with a stale WAL that SQLite would try to replay into it.
    for (const char* companion : kCompanions) {
        fs::path from = WithSuffix(path_, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            error =
                "moved the file to " + target.string() + " but not " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

void PreferencesStore::Set(std::string_view key, Value value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
    // Marked even when not cached, so that a row skipped at load (unknown kind) goes too; a key that is
    // changed but absent from values_ is deleted on disk.
    if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void PreferencesStore::DeleteAll() {
    values_.clear();
    changed_.clear();
    clearAll_ = true;
}

void PreferencesStore::Commit() {
    if (!clearAll_ && changed_.empty()) return;
    std::string error;
    if (db_ == nullptr || WriteChanges(error)) {
        changed_.clear();
        clearAll_ = false;
        writeFailureReported_ = false;
        return;
    }
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        Report("Preferences: could not save settings to " + path_.string() + " (" + error +
               "); they are kept and saving will be tried again.");
    }
}

bool PreferencesStore::WriteChanges(std::string& error) {
    auto fail = [&] {
        error = Describe(db_, SQLITE_ERROR);
        // Some errors (disk full, I/O) already roll the transaction back; only end one that is still open.
        if (!sqlite3_get_autocommit(db_)) Query(db_, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than halfway through.
    if (Query(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail();
    if (clearAll_ && !Run(deleteEvery_)) return fail();
    for (const std::string& key : changed_) {
        auto found = values_.find(key);
        sqlite3_stmt* statement = found == values_.end() ? deleteOne_ : upsert_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (found != values_.end()) {
            const Value& value = found->second;
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(statement, 2, kKindInt);
                sqlite3_bind_int64(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(statement, 2, kKindFloat);
                sqlite3_bind_double(statement, 4, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(statement, 2, kKindString);
                // data() of a std::string is never null, so an empty string is stored as '' and not NULL.
                sqlite3_bind_text(statement, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (!Run(statement)) return fail();
    }
    if (Query(db_, "COMMIT") != SQLITE_OK) return fail();
    return true;
}

bool PreferencesStore::IsPersistent() const { return db_ != nullptr; }

const fs::path& PreferencesStore::Path() const { return path_; }

fs::path PreferencesStore::DefaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / "verdel-mahjong" / "preferences.sqlite";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "verdel-mahjong" / "preferences.sqlite";
    return {};
}

void PreferencesStore::Report(const std::string& message) const {
    // A sink that throws must not break the promise that the store never throws.
    try {
        sink_(message);
    } catch (...) {
    }
}

}  // namespace verdel::platform
