// Builds the game scene in code: the camera, the board with its manager and the tile template (a tile with
// its face picture, status colours and collider), ready for Engine::LoadScene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/ShowInterstitialAds.hpp"
#include "ads/ShowRewardBasedVideoAds.hpp"
#include "assets/TileFaceArt.hpp"
#include "board/LayoutBoardManager.hpp"
#include "game/TileGameManager.hpp"
#include "platform/AudioClip.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Texture.hpp"
#include "scene/AdHub.hpp"
#include "scene/GamePanels.hpp"
#include "scene/Hud.hpp"
#include "scene/HudLayout.hpp"
#include "scene/KeyboardPlay.hpp"
#include "scene/ScoreBoardPanel.hpp"
#include "scene/TileLook.hpp"
#include "ui/MusicListPlayer.hpp"

namespace verdel::scene {

// Tile dimensions in board units: slots are 1.5 apart in x, 2.0 in y and layers 1.0 apart in z.
inline constexpr platform::Vec3 kTileBody{1.44f, 1.94f, 0.92f};
// How deep the body's dark front is; the bone-white back takes the rest.
inline constexpr float kTileFrontDepth = 0.5f;
// How far a tile's shadow falls from it, on the layer below: right and down, away from the light.
inline constexpr platform::Vec2 kShadowOffset{0.2f, -0.26f};
// The face plate and the picture on it are this much narrower and shorter than the tile's front: the rim
// left around the plate is where the highlight frame shows.
inline constexpr float kFacePlateInset = 0.28f, kFacePictureInset = 0.38f;
// The angle, seen from the board's centre, at which the camera sits below and right of the board's axis.
inline constexpr float kCameraPitchDeg = 7, kCameraYawDeg = 5;
// The camera's widest lens. The camera comes no nearer to the board than this lens frames it in the portrait
// layout's share of the height: nearer, the lines from the camera to the tiles slant so much that a tall
// stack hides tiles at its foot that nothing lies on (the free-tile rule is what the camera sees). Where the
// board is to fill more of the height (a landscape window gives it all of it), the lens narrows instead.
inline constexpr float kCameraFieldOfViewDeg = 30;

// The colour behind the board.
inline constexpr platform::Color kTableColor{0.05f, 0.16f, 0.13f, 1};

struct GameSceneOptions {
    std::int32_t levelCode = 101;  // the score tables the game's results go to
    std::string levelName = "Pyramid";
    LayoutBoardManager::BoardTilingStyle style = LayoutBoardManager::BoardTilingStyle::Pyramid;
    float tileCreateInterval = LayoutBoardManager::kDefaultTileCreateInterval;
    std::vector<platform::TexturePtr> faces;  // the 42 tile faces, in the order of the image offsets below
    TileLook look;
    platform::AudioClipPtr sndLaidPiece;
    platform::AudioClipPtr sndBoardReady;
    platform::AudioClipPtr sndSelected;
    platform::AudioClipPtr sndDeselect;
    platform::AudioClipPtr sndMatching;
    platform::AudioClipPtr sndMismatched;
    platform::AudioClipPtr sndCompleted;
    platform::AudioClipPtr sndDeadLocked;
    std::vector<platform::AudioClipPtr> music;  // the playlist; none, no music player
    ScreenPictures pictures;                    // icons, head pictures, the QR code
    PromoPictures promo;                        // the game's own promotions
    std::string storeUrl = std::string("market://details?id=") + kStorePackageId;
    std::function<void()> backToTitle;  // the title screen, from the pause menu
    bool developerKeys = false;         // F9 runs the score board's self-test (developer builds)
    float hintsDisplayDuration = 1.0f;
    bool helpAtFirstStart = false;  // the help shows the first time a player opens the game screen
};

// Image offsets of each tile type in the face list: characters are the ten-thousand suit, bamboo the chain
// suit, dots the coin suit, and the winds and dragons the grade tiles.
struct FaceOffsets {
    static constexpr int TenThousand = assets::kCharacterFacesOffset, Chain = assets::kBambooFacesOffset,
                         Coin = assets::kDotFacesOffset, Grade = assets::kHonourFacesOffset,
                         Season = assets::kSeasonFacesOffset, Flower = assets::kFlowerFacesOffset,
                         Count = assets::kTileFaceCount;
};

struct GameSceneHandles {
    platform::Ref<LayoutBoardManager> board;
    platform::Ref<platform::Camera> camera;
    platform::Ref<MahjongPiece> tileTemplate;
    platform::Ref<TileGameManager> game;
    platform::Ref<MusicListPlayer> music;
    HudHandles hud;
    ScoreBoardPanelHandles scores;
    GamePanelHandles panels;
    platform::Ref<AdSystem> ads;  // this scene's hub; absent when an earlier scene's lives on
    platform::Ref<ShowBannerAds> pauseBanner;
    platform::Ref<ShowInterstitialAds> breakPromotion;
    platform::Ref<ShowRewardBasedVideoAds> reshufflePromotion;
    platform::Ref<KeyboardPlay> keyboard;
};

// The screen as it shows before the game scene is ready: the table and the empty HUD bars.
void BuildWaitingScene(platform::Engine& engine);

// Builds the scene into `engine` (call it inside Engine::LoadScene) and returns links to its parts.
GameSceneHandles BuildGameScene(platform::Engine& engine, const GameSceneOptions& options);

// Places the camera on the board's near side (negative z) so the whole board fits, with a margin, into the
// part of the screen that the HUD's `insets` leave.
void FitCameraToBoard(platform::Camera& camera, LayoutBoardManager::BoardTilingStyle style, float aspect,
                      const HudLayout::Insets& insets = {});

}  // namespace verdel::scene
