// A score board screen for tests: the two stores (by time and by moves), three rows of level 101 for each,
// the manager that links them, and the debug log, on an engine whose preferences are a real database in
// a temporary folder (or in memory).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/PreferencesStore.hpp"
#include "platform/Text.hpp"
#include "scores/ScoreBoardManager.hpp"
#include "scores/ScoreRecordManager.hpp"
#include "scores/ScoreVerdelMahjongTile.hpp"

namespace verdel::testing {

namespace fs = std::filesystem;

using OrderType = ScoreVerdelMahjongTile::OrderType;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("verdel-scores-") + (info ? info->name() : "test") + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(counter++);
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The labels of one row.
struct RowLabels {
    ScoreRecordManager* row = nullptr;
    platform::Text* rank = nullptr;
    platform::Text* time = nullptr;
    platform::Text* moves = nullptr;
    platform::Text* date = nullptr;

    bool Highlighted() const {
        const platform::Color green{0, 1, 0, 1};
        return rank->GetColor() == green && time->GetColor() == green && moves->GetColor() == green &&
               date->GetColor() == green;
    }
    bool Normal() const {
        const platform::Color white{1, 1, 1, 1};
        return rank->GetColor() == white && time->GetColor() == white && moves->GetColor() == white &&
               date->GetColor() == white;
    }
    // "time | moves | date", as the player reads the row.
    std::string Shown() const { return time->GetText() + " | " + moves->GetText() + " | " + date->GetText(); }
};

struct ScoreScene {
    static constexpr int kRows = 3;

    // `database` empty: the engine's in-memory store. Started (both stores loaded) when constructed.
    explicit ScoreScene(const fs::path& database = {}, platform::MessageSink sink = {}) : engine(1) {
        if (!database.empty())
            engine.SetPreferences(std::make_unique<platform::PreferencesStore>(database, std::move(sink)));
        engine.GetApplication().debugSink = [this](const std::string& line) { log.push_back(line); };
        byTime = &engine.CreateObject("ScoresByTime")
                      .Add<ScoreVerdelMahjongTile>(
                          ScoreVerdelMahjongTile::Settings{.typeOfBoard = OrderType::ByTime});
        byMoves = &engine.CreateObject("ScoresByMoves")
                       .Add<ScoreVerdelMahjongTile>(
                           ScoreVerdelMahjongTile::Settings{.typeOfBoard = OrderType::ByMoves});
        ScoreBoardManager::Settings settings;
        settings.scoreBoardByTime = byTime;
        settings.scoreBoardByMoves = byMoves;
        platform::SceneObject& panel = engine.CreateObject("ScoreBoard");
        for (ScoreVerdelMahjongTile* store : {byTime, byMoves}) {
            for (int rank = 1; rank <= kRows; ++rank) {
                RowLabels labels = MakeRow(panel, *store, rank);
                settings.scoreRecordList.push_back(labels.row);
                (store == byTime ? timeRows : moveRows).push_back(labels);
            }
        }
        manager = &panel.Add<ScoreBoardManager>(std::move(settings));
        Frame();
    }

    // Runs a frame; the preferences are committed at its end.
    void Frame() { engine.Frame(1.0 / 60); }
    platform::PreferencesStore& Preferences() { return engine.Preferences(); }

    // What a table of level 101 shows, row by row.
    static std::vector<std::string> Shown(const std::vector<RowLabels>& rows) {
        std::vector<std::string> shown;
        for (const RowLabels& row : rows) shown.push_back(row.Shown());
        return shown;
    }

    platform::Engine engine;
    ScoreVerdelMahjongTile* byTime = nullptr;
    ScoreVerdelMahjongTile* byMoves = nullptr;
    ScoreBoardManager* manager = nullptr;
    std::vector<RowLabels> timeRows;  // ranks 1..3 of level 101
    std::vector<RowLabels> moveRows;
    std::vector<std::string> log;

private:
    static ScoreVerdelMahjongTile::Settings StoreSettings(OrderType order) {
        ScoreVerdelMahjongTile::Settings settings;
        settings.typeOfBoard = order;
        return settings;
    }
    RowLabels MakeRow(platform::SceneObject& panel, ScoreVerdelMahjongTile& store, int rank) {
        platform::SceneObject& object = panel.CreateChild(store.Owner().Name() + "-" + std::to_string(rank));
        auto label = [&](const char* name, std::string text = {}) {
            platform::Text::Settings settings;
            settings.text = std::move(text);
            return &object.CreateChild(name).Add<platform::Text>(std::move(settings));
        };
        RowLabels labels;
        labels.rank = label("Rank", std::to_string(rank) + ".");
        labels.time = label("Time");
        labels.moves = label("Moves");
        labels.date = label("Date");
        ScoreRecordManager::Settings settings;
        settings.scoreBoard = &store;
        settings.rank = rank;
        settings.txtRank = labels.rank;
        settings.txtTimeLapsed = labels.time;
        settings.txtMoves = labels.moves;
        settings.txtDateTime = labels.date;
        labels.row = &object.Add<ScoreRecordManager>(std::move(settings));
        return labels;
    }
};

// The database's own verdict, through a connection of its own.
// It opens the file for writing, as the next start of the game does: a write-ahead log left by a killed
// writer is recovered on opening, which a read-only connection cannot do.
inline std::string IntegrityCheck(const fs::path& database) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return verdict;
}

}  // namespace verdel::testing
