// Playing by keys. The arrows move a focus ring over the free tiles, to the nearest free tile within 45° of
// the arrow on the screen; Enter or Space takes the ringed tile as a touch would, or, while a dialog is up
// (a promotion, the score board, the failed panel), presses that dialog's main button. The other keys are
// a table of bindings the scene gives. While the pause menu or the help is shown the keys rest, but for
// Enter, Space, Escape and F1, which close the help. A touch hides the ring; when the ringed tile goes, the
// ring moves to the free tile nearest to where it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/LayoutBoardManager.hpp"
#include "board/MahjongPiece.hpp"
#include "game/TileGameManager.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"
#include "ui/MenuBase.hpp"
#include "ui/MenuUserInterface.hpp"

namespace verdel::scene {

class KeyboardPlay : public platform::ComponentOf<KeyboardPlay> {
public:
    enum class Direction { Left, Right, Up, Down };

    // A key and what it does. It fires when the key goes down with a control key held exactly when `ctrl`
    // says (so Z and Ctrl+Z can do different things).
    struct Binding {
        platform::Key key = platform::Key::Count;
        bool ctrl = false;
        std::function<void()> action{};
    };

    struct Settings {
        platform::Ref<TileGameManager> game{};
        platform::Ref<LayoutBoardManager> board{};
        platform::Ref<platform::Camera> camera{};
        platform::Ref<MenuBase> pauseMenu{};
        platform::Ref<MenuUserInterface> help{};
        // The focus ring, shown where the focused tile's face is seen (`faceLift` in front of its pivot) but
        // drawn nearer the camera, at the plane z = `ringPlaneZ` in front of every tile, so no tile of a
        // higher layer hides part of it.
        platform::Ref<platform::SceneObject> ring{};
        float faceLift = 0.5f;
        float ringPlaneZ = -10;
        // The main buttons of the dialogs, the topmost first: Enter presses the first one that shows.
        std::vector<platform::Ref<platform::Button>> dialogButtons{};
        std::vector<Binding> bindings{};
    };

    // A free tile and where the player sees its pivot on the screen.
    struct ScreenTile {
        MahjongPiece* tile = nullptr;
        platform::Vec2 point{};
    };

    KeyboardPlay() = default;
    explicit KeyboardPlay(Settings settings) : settings_(std::move(settings)) {}

    // The tile the ring is on; absent while the ring is hidden.
    MahjongPiece* Focused() const { return ringShown_ ? focus_.get() : nullptr; }
    // The free tiles of the board with their screen points, in the board's order.
    std::vector<ScreenTile> FreeTilesOnScreen() const;
    // The tile an arrow moves to from `from`: the nearest of `tiles` within 45° of the arrow's direction on
    // the screen (the nearer to the arrow's line on a tie); none when no tile lies that way.
    static MahjongPiece* NearestInDirection(const std::vector<ScreenTile>& tiles, platform::Vec2 from,
                                            Direction direction);

    void VisitLinks(platform::LinkVisitor& visit) override;

protected:
    void OnFrame() override;

private:
    bool PlayInProgress() const;
    bool HelpShown() const;
    // Enter or Space: a dialog's main button, else the ringed tile; the ring first shows when it was hidden.
    void Select();
    void Move(Direction direction);
    // Shows the ring on the remembered tile while it is free, else on the free tile nearest the board's
    // middle on the screen.
    void ShowRing(const std::vector<ScreenTile>& tiles);
    // The ringed tile was removed (or covered): the ring goes to the free tile nearest to where it was.
    void FollowLostFocus();
    void PlaceRing();
    std::optional<platform::Vec2> ScreenPointOf(const MahjongPiece& tile) const;

    Settings settings_;
    platform::Ref<MahjongPiece> focus_;
    bool ringShown_ = false;
    platform::Vec2 lastPoint_{};                       // where the ringed tile showed, for when it goes
    std::uint64_t freeCheckedAt_ = ~std::uint64_t{0};  // the board's revision the ringed tile was free in
    platform::Vec3 ringFace_{};  // the face the ring was last placed around, so an unmoved ring is left alone
};

// Builds the focus ring for tiles of `tileSize` (hidden): a light band between two dark ones around the
// tile's outline, so it reads on light and dark faces alike and without colour vision.
platform::SceneObject& BuildFocusRing(platform::Engine& engine, platform::Vec3 tileSize);

}  // namespace verdel::scene
