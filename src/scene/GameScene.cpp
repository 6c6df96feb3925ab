#include "GameScene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/AudioSource.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Renderer.hpp"
#include "presentation/AssignColorController.hpp"
#include "presentation/AssignTextureController.hpp"
#include "presentation/PeriodicAction.hpp"
#include "presentation/RandomizedTexture.hpp"
#include "scene/AdHub.hpp"
#include "scene/DeveloperKeys.hpp"
#include "scene/FirstStartHelp.hpp"
#include "scene/ScreenFitter.hpp"
#include "scene/TileFeedback.hpp"
#include "scene/Widgets.hpp"

namespace verdel::scene {

using platform::Color;
using platform::Material;
using platform::MeshShape;
using platform::Renderer;
using platform::SceneObject;
using platform::Vec3;

namespace {

Material ColoredMaterial(const char* name, Color color, bool emission = false) {
    Material material(name);
    material.WithColor("_Color", color);
    if (emission) material.WithColor("_EmissionColor", {0, 0, 0, 1}).WithKeyword("_EMISSION");
    return material;
}

// The tile template: the body (a bone-white back and a dark front, the base, whose glow tells the layer),
// the face plate, the highlight frame, the face picture and the veil for the board's cues.
MahjongPiece& BuildTileTemplate(platform::Engine& engine, const GameSceneOptions& options) {
    SceneObject& tile = engine.CreateTemplate("Tile");
    tile.Add<platform::BoxCollider>(platform::BoxCollider::Settings{.center = {}, .size = kTileBody});

    // The face side is the one towards the camera (negative z); the layers above are on that side too. The
    // back comes first: of two boxes of one tile, the one drawn later covers the other.
    const float front = -kTileBody.z / 2;
    const float backDepth = kTileBody.z - kTileFrontDepth;
    // The shadow the tile casts, away from the light, on what lies under it: the tiles of the layer below
    // or the table. It takes its own place in the drawing order, over that layer and under this one.
    SceneObject& shadow = tile.CreateChild("Shadow");
    shadow.SetLocalPosition(
        {kShadowOffset.x, kShadowOffset.y, -front + (LayoutBoardManager::kLayerStep - kTileBody.z) - 0.01f});
    shadow.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                            .size = {kTileBody.x, kTileBody.y, 0},
                                            .material = ColoredMaterial("TileShadow", options.look.shadow),
                                            .visible = true,
                                            .ownDepth = true});
    SceneObject& back = tile.CreateChild("Back");
    back.SetLocalPosition({0, 0, front + kTileFrontDepth + backDepth / 2});
    back.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Box,
                                          .size = {kTileBody.x, kTileBody.y, backDepth},
                                          .material = ColoredMaterial("TileBack", options.look.back[0])});
    SceneObject& base = tile.CreateChild("Base");
    base.SetLocalPosition({0, 0, front + kTileFrontDepth / 2});
    base.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Box,
                           .size = {kTileBody.x, kTileBody.y, kTileFrontDepth},
                           .material = ColoredMaterial("TileBase", options.look.base[0], true)});
    SceneObject& frame = tile.CreateChild("Frame");
    frame.SetLocalPosition({0, 0, front - 0.004f});
    frame.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                           .size = {kTileBody.x, kTileBody.y, 0},
                                           .material = ColoredMaterial("TileFrame", options.look.frame[0])});
    // Clear until the pointer is over the tile (TileFeedback): the face plate hides all of it but the rim.
    SceneObject& rim = tile.CreateChild("Rim");
    rim.SetLocalPosition({0, 0, front - 0.006f});
    rim.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                         .size = {kTileBody.x, kTileBody.y, 0},
                                         .material = ColoredMaterial("TileRim", {0, 0, 0, 0})});
    SceneObject& face = tile.CreateChild("Face");
    face.SetLocalPosition({0, 0, front - 0.008f});
    face.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Quad,
                           .size = {kTileBody.x - kFacePlateInset, kTileBody.y - kFacePlateInset, 0},
                           .material = ColoredMaterial("TileFace", options.look.face[0], true)});
    SceneObject& engraving = face.CreateChild("Engraving");
    engraving.SetLocalPosition({0, 0, -0.004f});
    engraving.Add<Renderer>(
        Renderer::Settings{.shape = MeshShape::Quad,
                           .size = {kTileBody.x - kFacePictureInset, kTileBody.y - kFacePictureInset, 0},
                           .material = ColoredMaterial("Engraving", {1, 1, 1, 1})});
    engraving.Add<AssignTextureController>(AssignTextureController::Settings{.textureObject = engraving,
                                                                             .textureObjectPath = {},
                                                                             .textureImages = options.faces,
                                                                             .loopAround = false});
    // Clear until a cue shows (TileFeedback): over the whole front, in front of the picture.
    SceneObject& veil = tile.CreateChild("Veil");
    veil.SetLocalPosition({0, 0, front - 0.016f});
    veil.Add<Renderer>(Renderer::Settings{.shape = MeshShape::Quad,
                                          .size = {kTileBody.x, kTileBody.y, 0},
                                          .material = ColoredMaterial("TileVeil", {0, 0, 0, 0})});

    auto& baseColors =
        tile.Add<AssignColorController>(AssignColorController::Settings{.materialObject = {},
                                                                        .materialObjectPath = "Base",
                                                                        .colors = options.look.base,
                                                                        .emissionColors = {}});
    auto& backColors =
        tile.Add<AssignColorController>(AssignColorController::Settings{.materialObject = {},
                                                                        .materialObjectPath = "Back",
                                                                        .colors = options.look.back,
                                                                        .emissionColors = {}});
    auto& faceColors = tile.Add<AssignColorController>(
        AssignColorController::Settings{.materialObject = {},
                                        .materialObjectPath = "Face",
                                        .colors = options.look.face,
                                        .emissionColors = options.look.faceGlow});
    auto& frameColors =
        tile.Add<AssignColorController>(AssignColorController::Settings{.materialObject = {},
                                                                        .materialObjectPath = "Frame",
                                                                        .colors = options.look.frame,
                                                                        .emissionColors = {}});

    return tile.Add<MahjongPiece>(MahjongPiece::Settings{
        .faceColorControllers = {faceColors, frameColors},
        .baseColorControllers = {baseColors, backColors},
        .faceEngraving = engraving,
        .baseEngraving = {},
        .tenThousandImageOffset = FaceOffsets::TenThousand,
        .chainImageOffset = FaceOffsets::Chain,
        .coinImageOffset = FaceOffsets::Coin,
        .gradeImageOffset = FaceOffsets::Grade,
        .seasonImageOffset = FaceOffsets::Season,
        .flowerImageOffset = FaceOffsets::Flower,
    });
}

// What a key that stands for a button does: what a click on it does, while it can be clicked.
std::function<void()> ClickOf(const platform::Ref<platform::Button>& button) {
    return [button] {
        if (button) button->Click();
    };
}

// The z of the tile faces nearest the camera in either style (the top of the pyramid).
float FrontmostFace() {
    float front = 0;
    for (const auto style :
         {LayoutBoardManager::BoardTilingStyle::Flat, LayoutBoardManager::BoardTilingStyle::Pyramid})
        for (const Vec3& slot : LayoutBoardManager::SlotPositions(style)) front = std::min(front, slot.z);
    return front - kTileBody.z / 2;
}

// Playing by keys: the focus ring, Enter over the dialogs (the promotions first, as they show over the
// panels) and the keys of the game's commands.
platform::Ref<KeyboardPlay> BuildKeyboardPlay(platform::Engine& engine, const GameSceneHandles& handles,
                                              const PanelCommands& commands, bool helpAtFirstStart) {
    using platform::Key;
    std::vector<platform::Ref<platform::Button>> dialogButtons = PromotionCloseButtons(handles.ads);
    dialogButtons.push_back(handles.scores.newGame);
    dialogButtons.push_back(handles.panels.newGame);
    const platform::Ref<MenuAbout> help = handles.panels.help;
    SceneObject& keys = engine.CreateObject("Keys");
    if (helpAtFirstStart) keys.Add<FirstStartHelp>(FirstStartHelp::Settings{.help = help});
    return keys.Add<KeyboardPlay>(KeyboardPlay::Settings{
        .game = handles.game,
        .board = handles.board,
        .camera = handles.camera,
        .pauseMenu = handles.panels.pause,
        .help = help,
        .ring = BuildFocusRing(engine, kTileBody),
        .faceLift = kTileBody.z / 2,
        .ringPlaneZ = FrontmostFace() - 0.5f,
        .dialogButtons = std::move(dialogButtons),
        .bindings =
            {
                {.key = Key::H, .action = ClickOf(handles.hud.hint)},
                {.key = Key::U, .action = ClickOf(handles.hud.undo)},
                {.key = Key::Z, .ctrl = true, .action = ClickOf(handles.hud.undo)},
                {.key = Key::N, .action = ClickOf(handles.hud.newGame)},
                {.key = Key::Q, .ctrl = true, .action = commands.quit},
                {.key = Key::F1,
                 .action =
                     [help] {
                         if (help) help->ShowMenu(true);
                     }},
            },
    });
}

// A gentle cue on a button: a lighter face for half of every 1.6 s.
void AddPulse(platform::Button& button) {
    auto& pulse = button.Owner().Add<PeriodicAction>(
        PeriodicAction::Settings{.period = 1.6f, .runRatio = 0.5f, .autoStart = true});
    pulse.ActionStart.Add([target = platform::Ref<platform::Button>(button)] {
        if (target) target->SetColors(kButtonPulseColors);
    });
    pulse.ActionEnd.Add([target = platform::Ref<platform::Button>(button)] {
        if (target) target->SetColors(kButtonColors);
    });
}

}  // namespace

void FitCameraToBoard(platform::Camera& camera, LayoutBoardManager::BoardTilingStyle style, float aspect,
                      const HudLayout::Insets& insets) {
    // Half extents of the board (the farthest slot from its centre, plus half a tile) with a margin, and a
    // little more for the tilt below.
    float farthestX = 0, farthestY = 0;
    for (const Vec3& slot : LayoutBoardManager::SlotPositions(style)) {
        farthestX = std::max(farthestX, std::abs(slot.x));
        farthestY = std::max(farthestY, std::abs(slot.y));
    }
    const float halfWidth = (farthestX + kTileBody.x / 2 + 0.6f) * 1.06f;
    const float halfHeight = (farthestY + kTileBody.y / 2 + 0.6f) * 1.06f;
    const float heightShare = std::clamp(1 - insets.top - insets.bottom, 0.2f, 1.0f);
    const float widthShare = std::clamp(1 - insets.left - insets.right, 0.2f, 1.0f);
    const float wide = std::max(aspect, 0.05f) * widthShare;
    // The distance at which the widest lens frames the board; but never nearer than the portrait layout
    // brings it, where the lens narrows instead.
    const float lens = std::tan(platform::DegreesToRadians(kCameraFieldOfViewDeg) / 2);
    const float framed = std::max(halfHeight / (lens * heightShare), halfWidth / (lens * wide));
    const float distance = std::max(framed, halfHeight / (lens * HudLayout::kPortraitBoardShare));
    const float tanHalf = std::max(halfHeight / (distance * heightShare), halfWidth / (distance * wide));
    camera.SetFieldOfView(2 * std::atan(tanHalf) * 180 / std::numbers::pi_v<float>);
    // The camera sits a little below and to the right of the board's centre and looks straight along the
    // board's axis, its image shifted back onto the board: every stack shows its thickness and the higher
    // layers stand out up and to the left, as on a real table, while rows stay level. The offset is small
    // enough that a tile still hides exactly the pivot of the tile beneath it.
    const float depth = distance + kTileBody.z / 2;
    const float offsetX = depth * std::tan(platform::DegreesToRadians(kCameraYawDeg));
    const float offsetY = -depth * std::tan(platform::DegreesToRadians(kCameraPitchDeg));
    camera.Owner().SetLocalRotation({});
    camera.Owner().SetLocalPosition({offsetX, offsetY, -depth});
    // The shift also moves the board's image from the screen's centre to the centre of its part of the
    // screen.
    camera.SetLensShift({offsetX / (depth * tanHalf * std::max(aspect, 0.05f)) + (insets.left - insets.right),
                         offsetY / (depth * tanHalf) + (insets.bottom - insets.top)});
    camera.SetClipPlanes(1.0f, distance + 50.0f);
}

void BuildWaitingScene(platform::Engine& engine) {
    engine.CreateObject("Main Camera")
        .Add<platform::Camera>(platform::Camera::Settings{.background = kTableColor, .isMain = true});
    BuildHudBars(engine);
}

GameSceneHandles BuildGameScene(platform::Engine& engine, const GameSceneOptions& options) {
    GameSceneHandles handles;
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    platform::Camera& camera =
        cameraObject.Add<platform::Camera>(platform::Camera::Settings{.fieldOfViewDeg = kCameraFieldOfViewDeg,
                                                                      .nearClip = 1,
                                                                      .farClip = 200,
                                                                      .background = kTableColor,
                                                                      .isMain = true});
    handles.camera = camera;

    MahjongPiece& tileTemplate = BuildTileTemplate(engine, options);
    handles.tileTemplate = tileTemplate;

    SceneObject& boardObject = engine.CreateObject("Board");
    SceneObject& tiles = boardObject.CreateChild("Tiles");
    boardObject.Add<platform::AudioSource>();
    handles.board = boardObject.Add<LayoutBoardManager>(LayoutBoardManager::Settings{
        .board = tiles,
        .mahjongTempalte = tileTemplate,
        .autoLoad = true,
        .tileCreateInterval = options.tileCreateInterval,
        .boardStyle = options.style,
        .sndLaidPiece = options.sndLaidPiece,
        .sndBoardReady = options.sndBoardReady,
    });

    // The head picture: a strip under the top bar, behind the board's plane, a new one for each game.
    platform::Ref<RandomizedTexture> head;
    if (!options.pictures.heads.empty()) {
        SceneObject& strip = engine.CreateObject("Head");
        strip.Add<Renderer>(Renderer::Settings{
            .shape = MeshShape::Quad, .size = {1, 1, 0}, .material = ColoredMaterial("Head", {1, 1, 1, 1})});
        // In list order, so that every new game shows another picture.
        head = strip.Add<RandomizedTexture>(
            RandomizedTexture::Settings{.textureList = options.pictures.heads, .sequential = true});
    }

    // The promotions: the hub (the first scene's lives on), the pause menu's banner, a full-screen promotion
    // between a finished game and the next, and the failed panel's rewarded reshuffle. None shows over the
    // board during play: a banner left up by the title screen goes now.
    handles.ads = BuildAdHub(engine, options.promo);
    if (AdSystem* hub = AdSystem::Instance()) hub->DestroyBannerAd(kTitleBannerName);
    SceneObject& placements = engine.CreateObject("Promotions");
    handles.pauseBanner =
        placements.CreateChild("Game Pause Banner")
            .Add<ShowBannerAds>(ShowBannerAds::Settings{.adUnitName = "Game Playing", .pauseOnStart = true});
    handles.breakPromotion =
        placements.CreateChild("Between Games")
            .Add<ShowInterstitialAds>(ShowInterstitialAds::Settings{.adUnitName = "Game Ended"});
    handles.reshufflePromotion =
        placements.CreateChild("Reshuffle")
            .Add<ShowRewardBasedVideoAds>(ShowRewardBasedVideoAds::Settings{.adUnitName = "Reshuffle"});

    // The commands of the buttons reach the controller, made after the panels it links to.
    auto game = std::make_shared<platform::Ref<TileGameManager>>();
    const auto reload = [game] {
        if (*game) (*game)->ReloadLevel();
    };
    handles.breakPromotion->InterstitialAds_Completed.Add(reload);
    handles.reshufflePromotion->RewardBasedVideo_Rewarded.Add([game] {
        if (*game) (*game)->ReshuffleBoard();
    });
    const PanelCommands commands{
        // After a finished game the next one comes after a full-screen promotion; in the middle of one, at
        // once.
        .newGame =
            [game, promotion = handles.breakPromotion, reload] {
                if (*game && (*game)->GameEnded() && promotion)
                    promotion->Show();
                else
                    reload();
            },
        .backToTitle = options.backToTitle,
        .quit =
            [game] {
                if (*game) (*game)->QuitGame();
            },
        .reshuffle =
            [game, promotion = handles.reshufflePromotion] {
                if (*game && (*game)->CanReshuffle() && promotion) promotion->Show();
            },
        .canReshuffle = [game] { return *game && (*game)->CanReshuffle(); },
        .undo =
            [game] {
                if (*game) (*game)->Undo();
            },
    };
    handles.hud = BuildHud(engine, options.pictures.pause);
    handles.scores = BuildScoreBoardPanel(engine, options.levelCode, options.levelName, commands.newGame);
    if (!options.music.empty()) {
        SceneObject& music = engine.CreateObject("Music");
        music.Add<platform::AudioSource>();
        handles.music = music.Add<MusicListPlayer>(
            MusicListPlayer::Settings{.musicClips = options.music, .mode = MusicListPlayer::Mode::Idle});
    }
    handles.panels = BuildGamePanels(engine, options.pictures, handles.music, options.storeUrl, commands,
                                     handles.pauseBanner);
    SceneObject& controller = engine.CreateObject("Game");
    controller.Add<platform::AudioSource>();
    handles.game = controller.Add<TileGameManager>(TileGameManager::Settings{
        .levelCode = options.levelCode,
        .layoutBoardManager = handles.board,
        .scoreBoardManager = handles.scores.manager,
        .hintsDisplayDuration = options.hintsDisplayDuration,
        .imgHead = head,
        .musicPlayer = handles.music,
        .sndSelected = options.sndSelected,
        .sndMatching = options.sndMatching,
        .sndMismatched = options.sndMismatched,
        .sndDeselect = options.sndDeselect,
        .sndCompleted = options.sndCompleted,
        .sndDeadLocked = options.sndDeadLocked,
        .btnNewGame = handles.hud.newGame,
        .btnRandomize = handles.hud.redeal,
        .btnHints = handles.hud.hint,
        .btnUndo = handles.hud.undo,
        .txtRemaining = handles.hud.remaining,
        .txtDuration = handles.hud.duration,
        .txtAttempts = handles.hud.moves,
        .txtPairs = handles.hud.pairs,
        .mnuFailed = handles.panels.failed,
        .mnuScoreBoard = handles.scores.menu,
        .menuPaused = handles.panels.pause,
    });
    *game = handles.game;
    controller.Add<TileFeedback>(TileFeedback::Settings{.board = handles.board, .game = handles.game});
    if (options.developerKeys)
        controller.Add<DeveloperKeys>(DeveloperKeys::Settings{.scoreBoard = handles.scores.manager});
    // Closing the window quits the way the game's own Quit does (the screen's sleep goes back to the system).
    engine.GetApplication().closeHandler = [game = handles.game, &application = engine.GetApplication()] {
        if (game)
            game->QuitGame();
        else
            application.Quit();
    };
    // The buttons' click callbacks, as a scene would configure them.
    handles.hud.hint->OnClick().Add([game = handles.game] {
        if (game) game->ShowHints();
    });
    handles.hud.redeal->OnClick().Add([board = handles.board] {
        if (board) board->RandomizeBoard();
    });
    handles.hud.undo->OnClick().Add(commands.undo);
    handles.hud.newGame->OnClick().Add(commands.newGame);
    // The end-of-game panels' new-game buttons pulse gently: a lighter face for half of every cycle. They
    // start with their panel's first showing, so a board in play wakes nothing for them.
    for (const platform::Ref<platform::Button>& button : {handles.scores.newGame, handles.panels.newGame})
        if (button) AddPulse(*button);
    handles.hud.pause->OnClick().Add([game = handles.game] {
        if (game) game->ShowPauseMenu();
    });
    handles.keyboard = BuildKeyboardPlay(engine, handles, commands, options.helpAtFirstStart);
    cameraObject.Add<ScreenFitter>(ScreenFitter::Settings{.camera = camera,
                                                          .board = handles.board,
                                                          .head = head ? &head->Owner() : nullptr,
                                                          .hud = handles.hud});
    return handles;
}

}  // namespace verdel::scene
