#include "ScoreBoardPanel.hpp"

#include <string>
#include <utility>

#include "platform/Button.hpp"
#include "platform/RectLayout.hpp"
#include "scene/NarrowCard.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::SceneObject;
using Order = ScoreVerdelMahjongTile::OrderType;

namespace {

constexpr platform::Color kCardColor{0.02f, 0.09f, 0.07f, 1};
constexpr platform::Color kHighlightColor{1.00f, 0.80f, 0.25f, 1};
// Also sets the row height: each table is divided into this many lines plus two, for the heading
// and the captions.
constexpr int kRanks = 3;
// The columns of a table row: rank, time, moves, date and time.
constexpr float kColumns[] = {0.0f, 0.12f, 0.32f, 0.50f, 1.0f};

// One table: its heading, the column captions and a row per rank.
void BuildTable(SceneObject& card, const char* name, const char* heading, float top, float bottom,
                ScoreVerdelMahjongTile& store, std::int32_t level, ScoreBoardPanelHandles& handles,
                std::vector<platform::Ref<ScoreRecordManager>>& rows) {
    SceneObject& table = card.CreateChild(name);
    table.Add<platform::RectLayout>(platform::RectLayout::Settings{
        .anchorMin = {0.05f, top}, .anchorMax = {0.95f, bottom}, .sizeDelta = {0, 0}});
    // With three ranks a line is 0.2 of the table: heading from 0 to 0.2, captions to 0.4, then
    // the ranks.
    const float line = 1.0f / (kRanks + 2);
    handles.texts.emplace_back(PanelLabel(table, "Heading", {0, 0}, {1, line}, heading, kValueColor, true,
                                          0.04f, platform::HorizontalAlign::Left));
    const char* captions[] = {"#", "Time", "Moves", "Date"};
    // Column c runs from edge c to edge c + 1, which is why four columns need five entries in
    // kColumns.
    for (int c = 0; c < 4; ++c)
        handles.texts.emplace_back(PanelLabel(table, captions[c], {kColumns[c], line},
                                              {kColumns[c + 1], 2 * line}, captions[c], kCaptionColor, false,
                                              0.032f, platform::HorizontalAlign::Left));
    for (int rank = 1; rank <= kRanks; ++rank) {
        // Ranks count from 1, so rank 1 starts at 2 * 0.2 = 0.4, just below the captions, and rank
        // 3 ends at 1.0.
        const float y0 = (rank + 1) * line, y1 = y0 + line;
        SceneObject& row = table.CreateChild("Rank " + std::to_string(rank));
        row.Add<platform::RectLayout>(
            platform::RectLayout::Settings{.anchorMin = {0, y0}, .anchorMax = {1, y1}, .sizeDelta = {0, 0}});
        // Filled in caption order; the record settings below pick the cells by index, so
        // reordering the columns means changing both.
        platform::Text* cells[4];
        const std::string initial[] = {std::to_string(rank), "---", "---", ""};
        for (int c = 0; c < 4; ++c) {
            cells[c] = &PanelLabel(row, captions[c], {kColumns[c], 0}, {kColumns[c + 1], 1}, initial[c],
                                   kValueColor, false, 0.034f, platform::HorizontalAlign::Left);
            handles.texts.emplace_back(*cells[c]);
        }
        // Appends to the list shared by both tables, so the caller ends up with the ranks by time
        // first, then those by moves.
        rows.emplace_back(row.Add<ScoreRecordManager>(ScoreRecordManager::Settings{
            .scoreBoard = store,
            .level = level,
            .rank = rank,
            .txtRank = *cells[0],
            .txtTimeLapsed = *cells[1],
            .txtMoves = *cells[2],
            .txtDateTime = *cells[3],
            .clrHighlight = kHighlightColor,
            .clrNormal = kValueColor,
        }));
    }
}

}  // namespace

ScoreBoardPanelHandles BuildScoreBoardPanel(platform::Engine& engine, std::int32_t levelCode,
                                            const std::string& levelName, std::function<void()> newGame) {
    ScoreBoardPanelHandles handles;
    SceneObject& stores = engine.CreateObject("Score Stores");
    handles.byTime = stores.CreateChild("By Time").Add<ScoreVerdelMahjongTile>(
        ScoreVerdelMahjongTile::Settings{.typeOfBoard = Order::ByTime});
    handles.byMoves =
        stores.CreateChild("By Moves")
            .Add<ScoreVerdelMahjongTile>(ScoreVerdelMahjongTile::Settings{.typeOfBoard = Order::ByMoves});

    SceneObject& screen = engine.CreateObject("Score Board");
    screen.Add<platform::RectLayout>(
        platform::RectLayout::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    SceneObject& card = Panel(screen, "Card", {0.04f, 0.16f}, {0.96f, 0.84f}, kCardColor);
    card.Add<NarrowCard>();
    handles.texts.emplace_back(PanelLabel(card, "Title", {0.05f, 0.02f}, {0.95f, 0.12f},
                                          "Best results: " + levelName, kValueColor, true, 0.045f));
    std::vector<platform::Ref<ScoreRecordManager>> rows;
    BuildTable(card, "Table By Time", "Fastest", 0.13f, 0.50f, *handles.byTime, levelCode, handles, rows);
    BuildTable(card, "Table By Moves", "Fewest moves", 0.51f, 0.88f, *handles.byMoves, levelCode, handles,
               rows);

    handles.manager = stores.Add<ScoreBoardManager>(ScoreBoardManager::Settings{
        .scoreBoardByTime = handles.byTime, .scoreBoardByMoves = handles.byMoves, .scoreRecordList = rows});
    handles.menu = screen.Add<MenuBase>(MenuBase::Settings{.panelMain = card});
    // A new game (on the game screen) and Close, side by side; Close alone on the title screen.
    if (newGame)
        handles.newGame =
            PanelButton(card, "New Game", {0.08f, 0.895f}, {0.48f, 0.97f}, "New game", std::move(newGame));
    const platform::Vec2 closeMin =
        handles.newGame ? platform::Vec2{0.52f, 0.895f} : platform::Vec2{0.30f, 0.895f};
    handles.close =
        PanelButton(card, "Close", closeMin, {closeMin.x + 0.40f, 0.97f}, "Close", [menu = handles.menu] {
            if (menu) menu->Show(false);
        });
    card.SetActive(false);
    return handles;
}

}  // namespace verdel::scene
