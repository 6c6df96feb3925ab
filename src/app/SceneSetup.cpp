#include "SceneSetup.hpp"

#include "assets/QrCodePicture.hpp"
#include "scene/Levels.hpp"

namespace verdel::app {

scene::GameSceneOptions SceneOptionsFor(const CommandLine& options, const assets::GameAssets& made) {
    scene::GameSceneOptions scene;
    const scene::Level level = scene::FindLevel(options.level).value_or(scene::Levels().front());
    scene.levelCode = level.code;
    scene.levelName = level.name;
    scene.style = options.styleGiven ? options.style : level.style;
    scene.hintsDisplayDuration = level.hintsDisplayDuration;
    scene.tileCreateInterval = options.fast ? 0.0f : LayoutBoardManager::kDefaultTileCreateInterval;
    scene.faces = made.faces;
    scene.sndLaidPiece = made.sounds.tileLaid;
    scene.sndBoardReady = made.sounds.boardReady;
    scene.sndSelected = made.sounds.selected;
    scene.sndDeselect = made.sounds.deselected;
    scene.sndMatching = made.sounds.matched;
    scene.sndMismatched = made.sounds.mismatched;
    scene.sndCompleted = made.sounds.completed;
    scene.sndDeadLocked = made.sounds.deadlocked;
    scene.music = made.sounds.music;
    scene.pictures = PicturesFor(made, scene.storeUrl);
    scene.promo = PromoFor(made);
    // A player's first game in the window; not a demo, a picture or a measured run.
    scene.helpAtFirstStart =
        !options.headless && !options.autoplay && options.screenshot.empty() && options.timingLog.empty();
#ifdef VERDEL_DEVELOPER_BUILD
    scene.developerKeys = true;
#endif
    return scene;
}

scene::PromoPictures PromoFor(const assets::GameAssets& made) {
    const assets::PromoArt& promo = made.promo;
    // Designated initializers must keep the order in which the struct declares its fields.
    return {.banners = promo.banners,
            .interstitialPortrait = promo.interstitial.portrait,
            .interstitialLandscape = promo.interstitial.landscape,
            .rewardedPortrait = promo.rewarded.portrait,
            .rewardedLandscape = promo.rewarded.landscape};
}

scene::ScreenPictures PicturesFor(const assets::GameAssets& made, const std::string& storeUrl) {
    const assets::ScreenArt& art = made.art;
    scene::ScreenPictures pictures{
        .heads = art.heads,
        .music = art.icons.music,
        .sound = art.icons.sound,
        .pause = art.icons.pause,
        .newGame = art.icons.newGame,
        .title = art.icons.home,
        .about = art.icons.about,
        .privacy = art.icons.privacy,
        .qr = art.icons.qr,
        .store = art.icons.store,
        .failed = art.failed,
        .logo = art.logo,
        .qrCode = {},
    };
    // Without a link, qrCode stays the empty picture set above.
    if (!storeUrl.empty()) pictures.qrCode = assets::QrCodePicture::Make(storeUrl).Picture();
    return pictures;
}

}  // namespace verdel::app
