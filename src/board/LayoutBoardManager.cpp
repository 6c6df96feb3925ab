#include "LayoutBoardManager.hpp"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <optional>
#include <utility>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Physics.hpp"

namespace verdel {

using platform::Vec3;

namespace {
// Distances between neighbouring slots, in the board's units.
constexpr float kColumnStep = 1.5f;
constexpr float kRowStep = 2.0f;

struct PyramidLayer {
    int columns;
    int rows;
};
constexpr PyramidLayer kPyramid[] = {{8, 9}, {6, 7}, {4, 5}, {2, 3}, {2, 1}, {2, 1}};

// A place in a list with the fresh 128-bit key that orders it in a shuffle. Equal keys keep the list's order:
// the place is the last tie-break.
struct KeyedPlace {
    platform::SortKey key;
    std::size_t place;
    bool operator<(const KeyedPlace& other) const {
        if (key.high != other.key.high) return key.high < other.key.high;
        if (key.low != other.key.low) return key.low < other.key.low;
        return place < other.place;
    }
};

// A key for each of `count` places, drawn in the places' order.
std::vector<KeyedPlace> DrawKeys(std::size_t count, platform::Random& random) {
    std::vector<KeyedPlace> keyed;
    keyed.reserve(count);
    for (std::size_t place = 0; place < count; ++place) keyed.push_back({random.NewSortKey(), place});
    return keyed;
}

// Puts `items` in a uniformly random order: a fresh key for each, drawn in the items' order, and a stable
// sort by the keys (a plain sort of keys that carry their places, without the buffer a stable sort
// allocates).
template <typename T>
void ShuffleBySortKeys(std::vector<T>& items, platform::Random& random) {
    std::vector<KeyedPlace> keyed = DrawKeys(items.size(), random);
    std::sort(keyed.begin(), keyed.end());
    std::vector<T> shuffled;
    shuffled.reserve(items.size());
    for (const KeyedPlace& k : keyed) shuffled.push_back(std::move(items[k.place]));
    items = std::move(shuffled);
}

// What a reshuffle deals over: the tiles that show a face (in list order), the face each gets, and which of
// them are free. Which tiles are free depends only on where the tiles lie, never on their faces, so deals can
// be tried here without touching the board.
struct FaceDeal {
    std::vector<MahjongPiece*> tiles;
    std::vector<MahjongPiece::Face> faces;  // faces[i] goes on tiles[i]
    std::vector<std::size_t> freeSlots;     // indices of the free tiles

    static FaceDeal Of(const LayoutBoardManager& board) {
        FaceDeal deal;
        for (const auto& ref : board.Pieces()) {
            // A tile that was never dealt shows no face, so it has none to give: it stays out of the deal.
            MahjongPiece* tile = ref.get();
            if (!tile || tile->GetTileType() == MahjongPiece::TileType::Unset) continue;
            if (board.IsPieceAccessible(*tile)) deal.freeSlots.push_back(deal.tiles.size());
            deal.tiles.push_back(tile);
            deal.faces.push_back(tile->GetFace());
        }
        return deal;
    }
    // The first two faces, in the deal's order, that match.
    std::optional<std::pair<std::size_t, std::size_t>> MatchingFaces() const {
        for (std::size_t i = 0; i < faces.size(); ++i)
            for (std::size_t j = i + 1; j < faces.size(); ++j)
                if (MahjongPiece::FacesMatch(faces[i], faces[j])) return std::pair{i, j};
        return std::nullopt;
    }
    bool CanFreeAPair() const { return freeSlots.size() >= 2 && MatchingFaces(); }
    bool FreesAPair() const {
        for (std::size_t i = 0; i < freeSlots.size(); ++i)
            for (std::size_t j = i + 1; j < freeSlots.size(); ++j)
                if (MahjongPiece::FacesMatch(faces[freeSlots[i]], faces[freeSlots[j]])) return true;
        return false;
    }
    // Moves the first matching pair of faces onto the first two free tiles, by swapping faces, so the faces
    // stay the same faces. Only for a deal that CanFreeAPair.
    void PutMatchingPairOnFreeTiles() {
        const auto [one, two] = *MatchingFaces();
        const std::size_t a = freeSlots[0], b = freeSlots[1];
        std::swap(faces[a], faces[one]);
        // The first swap moved the face at `a` to `one`: the second face is there when it was at `a`.
        std::swap(faces[b], faces[two == a ? one : two]);
    }
};
}  // namespace

std::vector<Vec3> LayoutBoardManager::SlotPositions(BoardTilingStyle style) {
    std::vector<Vec3> slots;
    slots.reserve(144);
    if (style == BoardTilingStyle::Flat) {
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 9; ++i) slots.push_back({(i - 4) * kColumnStep, (j - 7.5f) * kRowStep, 0});
    } else if (style == BoardTilingStyle::Pyramid) {
        for (int k = 0; k < 6; ++k) {
            const auto [cols, rows] = kPyramid[k];
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    slots.push_back({(c - cols / 2 + 0.5f) * kColumnStep,
                                     static_cast<float>(r - rows / 2) * kRowStep, -k * kLayerStep});
        }
    }
    return slots;
}

void LayoutBoardManager::Initialize() {
    audsrc_ = GetComponent<platform::AudioSource>();
    startTime_ = -1;
    timeLapsed_ = 0;
    SetHintPair(nullptr, nullptr);
    boardStatus_ = BoardStatusValues::NotLoaded;
    removedPairs_.clear();
    ++revision_;
    // Fills still under way belong to the old board: their tiles would come on top of the new board's. A
    // second LoadBoard during a fill starts a fill of its own, so there can be more than one.
    for (platform::RoutineHandle fill : fillRoutines_) StopRoutine(fill);
    fillRoutines_.clear();
    // Every entry leaves the list, even one whose tile was destroyed by someone else (which would
    // otherwise stay first in the list for ever).
    while (!mahjongPieceList_.empty()) {
        platform::Ref<MahjongPiece> first = mahjongPieceList_.front();
        mahjongPieceList_.erase(mahjongPieceList_.begin());
        if (first) GetEngine().DestroyNow(first->Owner());
    }
    if (settings_.autoLoad) LoadBoard();
}

void LayoutBoardManager::LoadBoard() {
    if (boardStatus_ != BoardStatusValues::NotLoaded || !settings_.board) return;
    std::erase_if(fillRoutines_,
                  [this](platform::RoutineHandle fill) { return !GetEngine().Routines().IsRunning(fill); });
    if (const platform::RoutineHandle fill = StartRoutine(FillBoard(settings_.tileCreateInterval)))
        fillRoutines_.push_back(fill);
    if (settings_.autoLoad) RandomizeBoard();
}

platform::Routine LayoutBoardManager::FillBoard(float interval) {
    const BoardTilingStyle style = settings_.boardStyle;
    if (style != BoardTilingStyle::Flat && style != BoardTilingStyle::Pyramid) co_return;
    // Without an interval every tile comes in the first frame after the start. Not at once: the fill would
    // then end inside LoadBoard, and the deal started right after it would run before the tiles' appearance
    // controllers start (and reset every face to their first entry).
    const bool paced = interval > 0;
    if (!paced) co_await platform::NextFrame{};
    for (const Vec3& slot : SlotPositions(style)) {
        if (paced) co_await platform::WaitSeconds{interval};
        LayTile(slot);
    }
    boardStatus_ = BoardStatusValues::Loaded;
    startTime_ = GetEngine().GetTime().RealTimeSinceStartup();
    if (audsrc_ && settings_.sndBoardReady) audsrc_->PlayOneShot(settings_.sndBoardReady);
}

MahjongPiece* LayoutBoardManager::CopyTemplateAt(Vec3 position) {
    if (!settings_.mahjongTempalte || !settings_.board) return nullptr;
    MahjongPiece& tile = GetEngine().Instantiate(*settings_.mahjongTempalte, settings_.board.get(), true);
    tile.Owner().SetLocalPosition(position);
    ++revision_;
    return &tile;
}

void LayoutBoardManager::LayTile(Vec3 position) {
    MahjongPiece* tile = CopyTemplateAt(position);
    if (!tile) return;
    mahjongPieceList_.emplace_back(*tile);
    // At most one click at a time: while the last one still sounds, the tile is laid silently.
    if (audsrc_ && settings_.sndLaidPiece && !audsrc_->IsPlaying())
        audsrc_->PlayOneShot(settings_.sndLaidPiece);
}

void LayoutBoardManager::RandomizeBoard() {
    if (boardStatus_ == BoardStatusValues::Playing) return;
    StartRoutine(RandomizeTiles());
}

platform::Routine LayoutBoardManager::RandomizeTiles() {
    co_await platform::WaitUntil{[this] { return boardStatus_ == BoardStatusValues::Loaded; }};
    std::vector<std::int32_t> deal(mahjongPieceList_.size());
    std::iota(deal.begin(), deal.end(), 0);
    ShuffleBySortKeys(deal, GetEngine().GetRandom());
    for (std::size_t i = 0; i < deal.size(); ++i) {
        MahjongPiece* tile = mahjongPieceList_[i].get();
        if (!tile) continue;
        tile->SetTile(deal[i]);
        tile->SetStatus(MahjongPiece::Status::Normal);
    }
    removedPairs_.clear();
    ++revision_;
    // The hint button is on from the first move, long before the game runs its deadlock test after a removed
    // pair: the deal's own test gives it a pair to show.
    CheckDeadLock();
}

LayoutBoardManager::ReshuffleResult LayoutBoardManager::ReshuffleRemainingTiles() {
    FaceDeal deal = FaceDeal::Of(*this);
    if (!deal.CanFreeAPair()) return ReshuffleResult::NoPairPossible;
    // Deals are drawn until one gives two free tiles a matching pair. Where few tiles are free among many
    // (two free among a hundred with one pair: about one deal in five thousand), every draw may miss; the
    // last one is then mended by moving a matching pair onto two free tiles. So the reshuffle always ends,
    // and always frees a pair when any deal can.
    platform::Random& random = GetEngine().GetRandom();
    bool freed = false;
    for (int attempt = 0; attempt < kMaxReshuffleDeals && !freed; ++attempt) {
        ShuffleBySortKeys(deal.faces, random);
        freed = deal.FreesAPair();
    }
    if (!freed) {
        ShuffleBySortKeys(deal.freeSlots, random);
        deal.PutMatchingPairOnFreeTiles();
    }
    for (std::size_t i = 0; i < deal.tiles.size(); ++i)
        deal.tiles[i]->SetTile(deal.faces[i].type, deal.faces[i].value);
    for (const auto& ref : mahjongPieceList_)
        if (ref) ref->SetStatus(MahjongPiece::Status::Normal);
    // Undo starts afresh from the reshuffled board: the pairs taken before it came off a board whose faces
    // lay elsewhere, and putting them back would make a board that never lay so (and walk back past the
    // reward that freed the stuck one).
    removedPairs_.clear();
    ++revision_;
    // The deadlock test picks the new hint pair, and is the last word on whether the deal freed one.
    return CheckDeadLock() ? ReshuffleResult::Reshuffled : ReshuffleResult::NoPairPossible;
}

bool LayoutBoardManager::CanReshuffleFreeAPair() const { return FaceDeal::Of(*this).CanFreeAPair(); }

void LayoutBoardManager::ResumePlaying() {
    if (boardStatus_ != BoardStatusValues::Deadlocked) return;
    if (startTime_ >= 0) startTime_ = GetEngine().GetTime().RealTimeSinceStartup() - timeLapsed_;
    boardStatus_ = BoardStatusValues::Playing;
}

void LayoutBoardManager::RemoveMahjongPiece(MahjongPiece* tile) {
    if (!tile) return;
    auto it = std::find(mahjongPieceList_.begin(), mahjongPieceList_.end(), tile);
    if (it == mahjongPieceList_.end()) return;
    mahjongPieceList_.erase(it);
    ++revision_;
    // At once, so that ray casts later in this step no longer meet the tile.
    GetEngine().DestroyNow(tile->Owner());
}

void LayoutBoardManager::RemoveMatchedPair(MahjongPiece* one, MahjongPiece* two) {
    const auto removed = [this](MahjongPiece* tile) -> std::optional<RemovedTile> {
        const auto it = std::find(mahjongPieceList_.begin(), mahjongPieceList_.end(), tile);
        if (!tile || it == mahjongPieceList_.end()) return std::nullopt;
        return RemovedTile{tile->Owner().LocalPosition(), tile->GetFace(),
                           static_cast<std::size_t>(it - mahjongPieceList_.begin())};
    };
    const std::optional<RemovedTile> first = removed(one), second = removed(two);
    if (first && second && one != two) removedPairs_.emplace_back(*first, *second);
    RemoveMahjongPiece(one);
    RemoveMahjongPiece(two);
}

bool LayoutBoardManager::RestoreLastRemovedPair() {
    if (removedPairs_.empty() || !settings_.mahjongTempalte || !settings_.board) return false;
    auto [first, second] = removedPairs_.back();
    removedPairs_.pop_back();
    // Both places were taken from the same list: the lower one goes back first, so the higher one is again
    // counted with it in front.
    if (second.index < first.index) std::swap(first, second);
    MahjongPiece* tiles[2] = {CopyTemplateAt(first.position), CopyTemplateAt(second.position)};
    // The copies' colour and picture controllers show their first entries when they start: they start now,
    // before the faces and colours are set, as a deal waits for them.
    GetEngine().FlushStarts();
    const RemovedTile* places[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        if (!tiles[i]) continue;
        tiles[i]->SetTile(places[i]->face.type, places[i]->face.value);
        tiles[i]->SetStatus(MahjongPiece::Status::Normal);
        const std::size_t at = std::min(places[i]->index, mahjongPieceList_.size());
        mahjongPieceList_.insert(mahjongPieceList_.begin() + static_cast<std::ptrdiff_t>(at), *tiles[i]);
    }
    CheckDeadLock();
    return true;
}

std::int32_t LayoutBoardManager::FreePairsCount() const {
    // Matching is a likeness of kinds (the same suit and value, or a season with a flower of the same
    // number), so pairing each free tile with the first free unpaired partner finds the most pairs.
    std::vector<const MahjongPiece*> free;
    for (const auto& ref : mahjongPieceList_) {
        const MahjongPiece* tile = ref.get();
        if (tile && tile->GetStatus() != MahjongPiece::Status::Inactive && IsPieceAccessible(*tile))
            free.push_back(tile);
    }
    std::vector<bool> paired(free.size(), false);
    std::int32_t pairs = 0;
    for (std::size_t i = 0; i < free.size(); ++i) {
        if (paired[i]) continue;
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (!paired[j] && free[i]->CheckMatching(*free[j])) {
                paired[i] = paired[j] = true;
                ++pairs;
                break;
            }
    }
    return pairs;
}

void LayoutBoardManager::OnFrame() {
    if (startTime_ >= 0 &&
        (boardStatus_ == BoardStatusValues::Loaded || boardStatus_ == BoardStatusValues::Playing))
        timeLapsed_ = static_cast<float>(GetEngine().GetTime().RealTimeSinceStartup() - startTime_);
}

bool LayoutBoardManager::IsPieceAccessible(const MahjongPiece& tile) const {
    // Free exactly when the first collider on the line from the camera to the tile's pivot is the tile's own.
    constexpr float kMaxDistance = 500;
    platform::Engine& engine = GetEngine();
    const platform::Camera* camera = platform::Camera::Main(engine);
    if (!camera || !tile.IsAlive()) return false;
    const Vec3 origin = camera->Owner().WorldPosition();
    const Vec3 direction = tile.Owner().WorldPosition() - origin;
    const auto hit = engine.GetPhysics().Raycast({origin, direction}, kMaxDistance);
    return hit && hit->object == &tile.Owner();
}

bool LayoutBoardManager::CheckDeadLock() {
    std::vector<MahjongPiece*> candidates;
    candidates.reserve(mahjongPieceList_.size());
    for (const auto& ref : mahjongPieceList_) {
        MahjongPiece* tile = ref.get();
        if (tile && tile->GetStatus() == MahjongPiece::Status::Normal && IsPieceAccessible(*tile))
            candidates.push_back(tile);
    }
    // A fresh order each test, so which pair becomes the hint changes from test to test: the candidates in
    // the order of their shuffle keys. The hint is the first candidate in that order that matches one after
    // it, with the first of its matches after it. Rather than sorting them all, the candidates are taken out
    // in that order one at a time, each one's matches sought among those still in (which are the ones after
    // it): the same pair, found as soon as it is there, which on a full board is nearly always the first
    // candidate. (Without a pair there are fewer candidates than kinds of face, so few in all.)
    std::vector<KeyedPlace> left = DrawKeys(candidates.size(), GetEngine().GetRandom());
    while (!left.empty()) {
        const auto first = std::min_element(left.begin(), left.end());
        std::iter_swap(first, left.end() - 1);
        MahjongPiece* one = candidates[left.back().place];
        left.pop_back();
        const KeyedPlace* match = nullptr;
        for (const KeyedPlace& other : left)
            if ((!match || other < *match) && one->CheckMatching(*candidates[other.place])) match = &other;
        if (match) {
            SetHintPair(one, candidates[match->place]);
            return true;
        }
    }
    SetHintPair(nullptr, nullptr);
    return false;
}

void LayoutBoardManager::SetHintPair(MahjongPiece* one, MahjongPiece* two) {
    // One token at a time, the first slot's first.
    {
        std::lock_guard lock(matchOneToken_.Mutex());
        matchOne_ = one;
    }
    std::lock_guard lock(matchTwoToken_.Mutex());
    matchTwo_ = two;
}

MahjongPiece* LayoutBoardManager::GetHints(HintsOrder order) {
    switch (order) {
        case HintsOrder::First: {
            std::lock_guard lock(matchOneToken_.Mutex());
            return matchOne_.get();
        }
        case HintsOrder::Second: {
            std::lock_guard lock(matchTwoToken_.Mutex());
            return matchTwo_.get();
        }
    }
    return nullptr;
}

}  // namespace verdel
