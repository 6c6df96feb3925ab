// The preferences store against real SQLite files in a temporary folder: persistence, damaged and
// unreachable files, and failed writes.
#include "platform/PreferencesStore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.hpp"

namespace verdel::platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// with no error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are in place before a
// store opens the path.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Path += appends to the name without a separator, where / would add a component:
// "preferences.sqlite" becomes "preferences.sqlite-wal", the name SQLite gives its companion file.
fs::path WithSuffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// A second, raw connection to the file, as another copy of the game (or an inspector) would have.
class RawDatabase {
public:
    // The create flag lets the damage cases build a database from nothing. EXPECT is used because
    // ASSERT returns from the function, which a constructor does not allow.
    explicit RawDatabase(const fs::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // SQLite accepts a null handle here, and a handle from a failed open has to be closed too.
    ~RawDatabase() { sqlite3_close_v2(db_); }
    // A failed ASSERT leaves only this function; the calling test carries on.
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Being a separate connection, it sees only what the store has committed, which is how the
    // tests tell pending changes from written ones. The key is bound as a parameter, so quotes in
    // it need no escaping.
    bool HasRow(const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM preferences WHERE key = ?1", -1, &statement,
                                     nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bool found = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
        // Finalizing ends this connection's read, so the next call sees commits made in between.
        sqlite3_finalize(statement);
        return found;
    }

private:
    sqlite3* db_ = nullptr;
};

class PreferencesStoreTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named after the test, the process and a counter, so that
    // parallel test processes do not share files. Any leftover folder of the same name is removed
    // first.
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("verdel-prefs-") + info->name() + "-" + std::to_string(getpid()) +
                           "-" + std::to_string(counter++);
        // Names of parameterized tests contain a slash, as in "Test/Case", which would otherwise
        // turn the folder name into a nested path.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        folder_ = fs::temp_directory_path() / name;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The callback captures the fixture, so a store given it must be destroyed before the fixture
    // is; the tests keep their stores local. All stores in a test add to the same list, so message
    // counts run on across reopens.
    MessageSink Sink() {
        return [this](const std::string& message) { messages_.push_back(message); };
    }

    // Every file and folder under the temporary folder with its contents, to show nothing was touched.
    std::map<fs::path, std::string> Snapshot() const {
        std::map<fs::path, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            // A folder has no bytes to read, so a fixed marker stands for it and an added or
            // removed folder still changes the map.
            entries[entry.path()] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
        }
        return entries;
    }

    // The set-aside copies of damaged files, without their -wal/-shm companions.
    std::vector<fs::path> DamagedCopies() const {
        // Directory iteration has no set order, so callers either expect a single copy or tell the
        // copies apart by content.
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.find(".damaged-") != std::string::npos && !companion) copies.push_back(entry.path());
        }
        return copies;
    }

    fs::path folder_;
    std::vector<std::string> messages_;
};

TEST_F(PreferencesStoreTest, ValuesOfEachKindSurviveReopenAndNothingIsWrittenBeforeCommit) {
    // Neither parent folder exists yet, so the store has to create them to be persistent.
    const fs::path file = folder_ / "missing" / "folders" / "preferences.sqlite";
    // A key that would break SQL built from strings.
    const std::string quotedKey = "it's \"quoted\"; DROP TABLE preferences; --";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        PreferencesStore store(file, Sink());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), file);
        store.SetInt("layout", 42);
        store.SetInt(quotedKey, std::numeric_limits<int>::min());
        store.SetFloat("volume", 0.35f);
        // SQLite turns a NaN bound as a floating-point value into NULL, so this value needs care
        // to survive the trip through the file.
        store.SetFloat("not-a-number", nan);
        store.SetString("player", "Ōkami 麻雀");
        store.SetString("empty", "");
        store.SetInt("to-delete", 1);
        store.SetInt("changes-kind", 5);

        EXPECT_EQ(store.GetInt("layout"), 42);
        EXPECT_EQ(store.GetString("player"), "Ōkami 麻雀");
        // Opened while the store is still open, to look at the file between the change and the
        // commit.
        RawDatabase disk(file);
        EXPECT_FALSE(disk.HasRow("layout"));
        store.Commit();
        EXPECT_TRUE(disk.HasRow("layout"));

        store.DeleteKey("to-delete");
        store.SetString("changes-kind", "five");
        // A pending delete already shows in the store while the row is still on disk; the next
        // Commit brings the two together.
        EXPECT_FALSE(store.HasKey("to-delete"));
        EXPECT_TRUE(disk.HasRow("to-delete"));
        store.Commit();
        EXPECT_FALSE(disk.HasRow("to-delete"));
    }

    PreferencesStore store(file, Sink());
    EXPECT_EQ(store.GetInt("layout"), 42);
    EXPECT_EQ(store.GetInt(quotedKey), std::numeric_limits<int>::min());
    // Compared exactly, without a tolerance: the float must come back as the same value.
    EXPECT_EQ(store.GetFloat("volume"), 0.35f);
    // NaN is unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("not-a-number")));
    EXPECT_EQ(store.GetString("player"), "Ōkami 麻雀");
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string counts as a value, so the default must not take its place.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_FALSE(store.HasKey("to-delete"));
    EXPECT_EQ(store.GetString("changes-kind"), "five");
    // Writing the string replaced the integer 5 under the same key, so reading it as an integer
    // now gives the default.
    EXPECT_EQ(store.GetInt("changes-kind", -1), -1);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PreferencesStoreTest, DestructorCommitsWhatIsPendingIncludingADeleteAll) {
    const fs::path file = folder_ / "preferences.sqlite";
    {
        PreferencesStore store(file, Sink());
        store.SetInt("old-a", 1);
        store.SetString("old-b", "b");
        store.Commit();
    }
    {
        PreferencesStore store(file, Sink());
        ASSERT_TRUE(store.HasKey("old-a"));
        // The delete and the new value are pending together, and order matters when they are
        // written: deleting after inserting would wipe "new" as well.
        store.DeleteAll();
        store.SetInt("new", 3);
        EXPECT_FALSE(store.HasKey("old-a"));
    }  // no Commit(): the destructor writes
    PreferencesStore store(file, Sink());
    EXPECT_FALSE(store.HasKey("old-a"));
    EXPECT_FALSE(store.HasKey("old-b"));
    EXPECT_EQ(store.GetInt("new"), 3);
}

TEST_F(PreferencesStoreTest, ReadingAKeyWithAnotherKindGivesTheDefault) {
    // Built without a path, the store lives in memory only, yet Commit can still be called and
    // leaves its values readable.
    PreferencesStore store;
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("int", 3);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "text");
    store.Commit();

    // Kinds are not converted: the integer 3 is not read as 3.0, it gives the default 9.5.
    EXPECT_EQ(store.GetFloat("int", 9.5f), 9.5f);
    EXPECT_EQ(store.GetString("int", "default"), "default");
    EXPECT_EQ(store.GetInt("float", 7), 7);
    EXPECT_EQ(store.GetString("float", "default"), "default");
    EXPECT_EQ(store.GetInt("string", 7), 7);
    EXPECT_EQ(store.GetFloat("string", 9.5f), 9.5f);
    EXPECT_EQ(store.GetInt("missing", 4), 4);
    // The right getter still sees each value.
    EXPECT_EQ(store.GetInt("int"), 3);
    EXPECT_EQ(store.GetFloat("float"), 2.5f);
    EXPECT_EQ(store.GetString("string"), "text");
}

struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases must not capture. It leaves a damaged
    // file at the path and closes its own connections before the store opens it.
    void (*make)(const fs::path& file);
};

class DamagedFileTest : public PreferencesStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsSetAsideWithItsBytesAndAFreshStoreWorks) {
    const fs::path file = folder_ / "preferences.sqlite";
    GetParam().make(file);
    // Read after the damage is done and before the store opens, as the reference for the set-aside
    // copy.
    const std::string original = ReadBytes(file);
    {
        PreferencesStore store(file, Sink());
        // An ASSERT, because the checks below index the first message; the same goes for the
        // number of copies.
        ASSERT_EQ(messages_.size(), 1u);
        std::vector<fs::path> copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        // EXPECT_TRUE on the comparison keeps the binary contents out of the failure output, where
        // EXPECT_EQ would print both strings.
        EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the set-aside copy differs from the damaged file";
        EXPECT_NE(messages_[0].find(file.string()), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find(copies[0].string()), std::string::npos) << messages_[0];

        EXPECT_TRUE(store.IsPersistent());
        // Three of the cases put "key-0" in the damaged file, so finding it here would mean that
        // the old contents had leaked into the new store.
        EXPECT_FALSE(store.HasKey("key-0"));
        store.SetString("after", "fresh");
    }
    PreferencesStore store(file, Sink());
    EXPECT_EQ(store.GetString("after"), "fresh");
    // Still the one message from the first open: the replacement file opens without being set
    // aside again.
    EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(DamageCase{"NotADatabase",
                                 [](const fs::path& file) {
                                     // Lacks the header text that a SQLite 3 file begins with, so
                                     // it fails as a database and not merely as a preferences
                                     // table.
                                     WriteBytes(file, std::string(3000, '\x5a') + "not a database");
                                 }},
                      DamageCase{"TableOfTheWrongShape",
                                 [](const fs::path& file) {
                                     // A valid database with a table of the expected name but no
                                     // key column, so only looking at the table's shape reveals
                                     // the problem.
                                     RawDatabase db(file);
                                     db.Exec("CREATE TABLE preferences (name TEXT, value BLOB)");
                                     db.Exec("INSERT INTO preferences VALUES ('key-0', x'00')");
                                 }},
                      DamageCase{"AnotherProgramsDatabase",
                                 [](const fs::path& file) {
                                     // Also a valid database, but with no preferences table at
                                     // all. It must be moved aside byte for byte, not given an
                                     // extra table.
                                     RawDatabase db(file);
                                     db.Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
                                     db.Exec("INSERT INTO notes (body) VALUES ('key-0')");
                                 }},
                      DamageCase{"CutShort",
                                 [](const fs::path& file) {
                                     {
                                         // About 200,000 bytes of values spread over many pages.
                                         // The inner scope closes the store, which commits, before
                                         // the file is cut.
                                         PreferencesStore store(file);
                                         for (int i = 0; i < 2000; ++i) {
                                             store.SetString("key-" + std::to_string(i),
                                                             std::string(100, 'v'));
                                         }
                                     }
                                     // The header at the start survives while the later pages are
                                     // gone, so a look at the first bytes alone would not notice
                                     // the damage.
                                     fs::resize_file(file, fs::file_size(file) / 2);
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopyAndMovesTheWalAlong) {
    const fs::path file = folder_ / "preferences.sqlite";
    fs::path wal = file;
    wal += "-wal";
    const std::string first = "first garbage, long enough to look like the header of something else entirely";
    const std::string second = "second garbage, also long enough to look like the header of something else";
    WriteBytes(file, first);
    WriteBytes(wal, "garbage write-ahead log");
    { PreferencesStore store(file, Sink()); }
    // Damaged again, most likely within the same second, so that the first copy's name is taken.
    WriteBytes(file, second);
    { PreferencesStore store(file, Sink()); }

    EXPECT_EQ(messages_.size(), 2u);
    std::map<std::string, fs::path> copiesByContent;
    // Keyed by content, so the order of the copies does not matter, and a second copy written over
    // the first would leave one entry instead of two.
    for (const fs::path& copy : DamagedCopies()) copiesByContent[ReadBytes(copy)] = copy;
    ASSERT_EQ(copiesByContent.size(), 2u);
    // Must stop the test on failure, since the operator[] below would quietly insert an empty
    // path.
    ASSERT_TRUE(copiesByContent.contains(first));
    EXPECT_TRUE(copiesByContent.contains(second));
    fs::path firstWal = copiesByContent[first];
    firstWal += "-wal";
    // The log has to carry its own copy's name plus "-wal" to stay paired with it. A missing log
    // would read as empty and fail here.
    EXPECT_TRUE(ReadBytes(firstWal) == "garbage write-ahead log") << firstWal;
}

struct UnreachableCase {
    const char* name;
    fs::path (*make)(const fs::path& folder);  // returns the path to open
};

class UnreachableFileTest : public PreferencesStoreTest,
                            public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableFileTest, GivesOneMessageAndAWorkingInMemoryStoreAndTouchesNothing) {
    const fs::path file = GetParam().make(folder_);
    // Taken before the store opens and compared after it is destroyed, so it covers opening,
    // committing and the destructor. A stray companion file or a set-aside copy would show up as
    // an extra entry.
    const auto before = Snapshot();
    {
        PreferencesStore store(file, Sink());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(file.string()), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find("not be saved"), std::string::npos) << messages_[0];
        EXPECT_FALSE(store.IsPersistent());

        // Commit has nowhere to write, yet it must neither lose the values nor add a second
        // message.
        store.SetInt("score", 1200);
        store.SetString("name", "player");
        store.Commit();
        EXPECT_EQ(store.GetInt("score"), 1200);
        EXPECT_EQ(store.GetString("name"), "player");
    }
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Unreachable, UnreachableFileTest,
    ::testing::Values(UnreachableCase{"ParentIsARegularFile",
                                      [](const fs::path& folder) {
                                          // A regular file cannot contain anything, so creating
                                          // the parent folder fails even for root, whom
                                          // permissions would not stop.
                                          WriteBytes(folder / "blocker", "a plain file, not a folder");
                                          return folder / "blocker" / "preferences.sqlite";
                                      }},
                      UnreachableCase{"PathIsAFolder",
                                      [](const fs::path& folder) {
                                          // The file inside makes the folder non-empty, and the
                                          // snapshot would show if it were moved away or emptied.
                                          fs::create_directories(folder / "preferences.sqlite");
                                          WriteBytes(folder / "preferences.sqlite" / "keep.txt", "keep me");
                                          return folder / "preferences.sqlite";
                                      }}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) { return std::string(info.param.name); });

// A file that can be read but not written. Each case makes the condition as root and opens the store in
// a child: as the unprivileged user where permissions are the condition (root ignores them), or under a
// file-size limit for a full disk.
struct UnwritableCase {
    const char* name;
    void (*make)(const fs::path& folder, const fs::path& file);
    // Returns false when the condition could not be set up; the child then reports that instead of
    // testing the store without it.
    bool (*inChild)();   // run in the child before the store opens
    // For the full disk this is the system's text for a write past the file-size limit; the other
    // reasons name the file or folder that stands in the way.
    const char* reason;  // what the message must name
    const char* player;  // the saved value the child must read
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

void CommitAndCrash(const fs::path& file) {
    // Leaves the -wal with the last value and the -shm behind, as a run killed after a commit does.
    testing::WaitForChild(testing::Fork([&] {
                              // Closing the last connection would fold the -wal into the main file
                              // and delete both companions, so the store is deliberately leaked.
                              auto* store = new PreferencesStore(file);  // never closed
                              store->SetString("player", "after the crash");
                              store->Commit();
                              // Ends the child without running destructors or exit handlers, so
                              // nothing tidies up the companion files.
                              _exit(0);
                          }),
                          20);
}

class UnwritableFileTest : public PreferencesStoreTest,
                           public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFileTest, IsReadAndOneMessageSaysChangesWillNotBeSaved) {
    const fs::path file = folder_ / "data" / "preferences.sqlite";
    {
        PreferencesStore store(file);
        store.SetInt("score", 1200);
        store.SetString("player", "Ōkami");
    }
    // Runs once the store above has closed, so that its values are in the file before permissions
    // change.
    GetParam().make(file.parent_path(), file);
    const std::string expectedPlayer = GetParam().player;
    // Taken after make, which may itself commit to the database as the crash case does, so that
    // only the child's effect is compared.
    const std::string before = ReadBytes(file);

    // Dropped privileges and a lowered limit stay with the process, so they are confined to a
    // child while the parent stays able to reopen the file and remove the folder. Messages
    // collected in the child are not visible to the parent, so everything comes back as text.
    const testing::ChildReport child = testing::RunInChild([&] {
        if (!GetParam().inChild()) return std::string("could not set up the child");
        std::vector<std::string> messages;
        PreferencesStore store(file, [&](const std::string& m) { messages.push_back(m); });
        // One line each for the state, the score and the player, read before any change, with the
        // messages following.
        std::string report = std::string(store.IsPersistent() ? "persistent" : "in memory") + "\n" +
                             std::to_string(store.GetInt("score")) + "\n" + store.GetString("player") + "\n";
        // Two changes with a commit each, so a store that complained at every failed commit would
        // add extra lines to the report.
        store.SetInt("score", 5);
        store.Commit();
        store.SetInt("score", 6);
        store.Commit();
        for (const std::string& message : messages) report += message + "\n";
        return report;
    });
    ASSERT_EQ(child.failure, "");
    const std::vector<std::string> lines = child.Lines();
    // Three report lines and one message; a repeated message would make five.
    ASSERT_EQ(lines.size(), 4u) << child.text;  // one message
    // The saved values were read from the file, but the store counts as in memory because it
    // cannot write them back.
    EXPECT_EQ(lines[0], "in memory");
    EXPECT_EQ(lines[1], "1200");
    EXPECT_EQ(lines[2], expectedPlayer);
    EXPECT_THAT(lines[3], ::testing::HasSubstr(file.string()));
    EXPECT_THAT(lines[3], ::testing::HasSubstr(GetParam().reason));
    EXPECT_THAT(lines[3], ::testing::HasSubstr("changes will not be saved this run"));

    EXPECT_TRUE(ReadBytes(file) == before) << "the unwritable file was changed";
    // Opened in the parent, without the child's restrictions. The score must still be 1200, not
    // the 5 or 6 set in the child, and in the crash case the player still has to be recovered from
    // the -wal.
    PreferencesStore after(file, Sink());
    EXPECT_EQ(after.GetInt("score"), 1200);
    EXPECT_EQ(after.GetString("player"), expectedPlayer);
    EXPECT_TRUE(messages_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Unwritable, UnwritableFileTest,
    ::testing::Values(
        UnwritableCase{"ReadOnlyFile",
                       [](const fs::path& folder, const fs::path& file) {
                           // The folder is open to everyone, so the file's own permissions are the
                           // only obstacle.
                           fs::permissions(folder, fs::perms::all);
                           fs::permissions(
                               file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                       },
                       testing::DropToNobody, "the file is read-only", "Ōkami"},
        UnwritableCase{
            "ReadOnlyFolder",
            [](const fs::path& folder, const fs::path& file) {
                // Others may list and enter the folder but not create files in it, so the
                // unprivileged user can reach the database but cannot add the companion files next
                // to it.
                fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
                // Readable and writable for everyone, which leaves the folder as the only
                // obstacle.
                fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                         fs::perms::others_exec));
            },
            testing::DropToNobody, "the folder", "Ōkami"},
        // A -shm left read-only by a run as another user that was killed; the last value is in the -wal.
        UnwritableCase{"ReadOnlySharedMemoryFile",
                       [](const fs::path& folder, const fs::path& file) {
                           // The new player value is in the -wal and not yet in the main file, so
                           // a reader that ignored the log would report the earlier "Ōkami".
                           CommitAndCrash(file);
                           const auto readWrite = fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::group_write |
                                                  fs::perms::others_read | fs::perms::others_write;
                           fs::permissions(folder, fs::perms::all);
                           fs::permissions(file, readWrite);
                           // Changing permissions throws if the file is missing, so this also
                           // confirms that the crash left a -wal behind.
                           fs::permissions(WithSuffix(file, "-wal"), readWrite);
                           fs::permissions(WithSuffix(file, "-shm"), fs::perms::owner_read |
                                                                         fs::perms::group_read |
                                                                         fs::perms::others_read);
                       },
                       testing::DropToNobody, "-shm is read-only", "after the crash"},
        UnwritableCase{"FullDisk", [](const fs::path&, const fs::path&) {},
                       [] { return testing::LimitFileSize(0); }, "File too large", "Ōkami"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AFailedCommitIsReportedOnceKeepsTheValuesAndIsRetried) {
    const fs::path file = folder_ / "preferences.sqlite";
    // Opened before the other connection takes the lock, so that opening succeeds and only the
    // commits fail.
    PreferencesStore store(file, Sink());
    RawDatabase other(file);
    // Another copy of the game holds the write lock past the busy timeout.
    other.Exec("BEGIN IMMEDIATE");

    store.SetInt("score", 10);
    store.Commit();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(file.string()), std::string::npos) << messages_[0];
    // A second change on top of the failed one: both must stay pending.
    store.SetString("name", "player");
    store.Commit();
    EXPECT_EQ(messages_.size(), 1u);  // commits run every frame: no message per frame
    EXPECT_EQ(store.GetInt("score"), 10);

    other.Exec("ROLLBACK");
    // Nothing was set since the last failure, so the rows found below can only come from changes
    // kept from both failed commits.
    store.Commit();
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(other.HasRow("score"));
    EXPECT_TRUE(other.HasRow("name"));
}

// Sets an environment variable for the length of a scope and then restores it. The environment
// belongs to the whole process, so without this a case would affect the next one and later tests.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        Put(value);
    }
    // A variable that was unset before is unset again, not left as an empty string, since the two
    // are different states.
    ~ScopedEnv() { Put(old_ ? old_->c_str() : nullptr); }

private:
    void Put(const char* value) {
        if (value) {
            // The final 1 makes setenv replace an existing value; with 0 it would leave it alone.
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferencesStoreDefaultPathTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    // An absolute data folder wins over the home folder, an empty or relative one falls back to
    // .local/share under home, and with both variables unset the path is empty.
    const Case cases[] = {
        {"/data", "/home/p", "/data/verdel-mahjong/preferences.sqlite"},
        {"", "/home/p", "/home/p/.local/share/verdel-mahjong/preferences.sqlite"},
        // Relative XDG paths are to be ignored.
        {"relative/data", "/home/p", "/home/p/.local/share/verdel-mahjong/preferences.sqlite"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Null unsets the variable. Both objects go out of scope at the end of each pass, so every
        // case starts from the original environment.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferencesStore::DefaultPath(), c.expected)
            << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace verdel::platform
