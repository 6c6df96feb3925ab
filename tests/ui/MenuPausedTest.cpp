// The pause menu in a small scene run through frames of the headless backend: the show delay on real time,
// the sub-panels that keep it open, the back key, the panels copied from templates, the switches stored in
// a real preferences database, the icons, the version line and the store link.
#include "ui/MenuPaused.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSystem.hpp"
#include "ads/SelfAdBanner.hpp"
#include "ads/ShowBannerAds.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/PreferencesStore.hpp"
#include "platform/RectLayout.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "ui/ScreenWidgets.hpp"
#include "ui/UISettings.hpp"

namespace verdel {
namespace {

namespace fs = std::filesystem;
using platform::PixelRect;

constexpr double kDt = 0.125;  // adds up exactly: the 0.5 s delay is four frames to the bit
// This is not handed to the menu: it has to equal the delay the menu uses by default, since the
// tests step up to it and one frame short of it.
constexpr float kDelay = 0.5f;
const platform::Color kIconColour{0.2f, 0.4f, 0.6f, 1};

// At 1000 samples a second the 60 s theme has 60000 samples. It is longer than any run here, so
// music that falls silent was stopped and did not simply reach its end.
platform::AudioClipPtr Tone(std::string name, double seconds) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.1f);
    return clip;
}

// Stands for the game controller's back-key handling: it opens the pause menu while the key is held.
class BackKeyOpener : public platform::ComponentOf<BackKeyOpener> {
public:
    // The opener keeps a reference that can turn empty, so it is tested before each use in the
    // frame step.
    explicit BackKeyOpener(MenuPaused& menu) : menu_(menu) {}

protected:
    void OnFrame() override {
        // It asks in every frame in which the key is down and the menu hidden, including those
        // within the delay, and leaves the refusing to the menu. It never hides the menu, so a
        // close seen in a test comes from the menu's own key handling.
        if (GetEngine().GetInput().GetKey(platform::Key::Escape) && menu_ && !menu_->IsShown())
            menu_->Show(true);
    }

private:
    platform::Ref<MenuPaused> menu_;
};

// The scene: the pause menu with its panel (hidden) holding icons, the version line and the buttons; the
// QR-code panel; the music player; the about and privacy templates (active or not); a real preferences
// database in a temporary folder. Links left unset in `settings` are filled in; the menu starts in a first
// frame.
struct PauseScene {
    // Button actions and the link opener capture this scene's address, so a scene must stay where
    // it was built and not be copied or moved. The order matters: the store and the linked objects
    // exist before the menu is added, and the menu before the frame that starts it.
    explicit PauseScene(MenuPaused::Settings settings = {}, bool templatesActive = false) {
        // The counter tells apart several scenes of one test, as in the loops over cases. The
        // test's name and the process id in the folder name keep tests running side by side from
        // sharing a database.
        static int count = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("verdel-menus-") + info->name() + "-" +
                                              std::to_string(getpid()) + "-" + std::to_string(count++));
        // A process id can come round again, so a folder left by a killed run is cleared. Stored
        // switches from it would otherwise change the defaults the tests expect.
        fs::remove_all(folder);
        engine.SetPreferences(std::make_unique<platform::PreferencesStore>(Database()));
        // A store that keeps values in memory alone would make OnDisk find nothing, so that is
        // reported here and not as a puzzling failure later.
        EXPECT_TRUE(engine.Preferences().IsPersistent());
        // Links are recorded in the order they were opened and reported as opened, so nothing
        // leaves the test program.
        engine.GetApplication().urlOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };

        platform::SceneObject& musicObject = engine.CreateObject("Music");
        source = &musicObject.Add<platform::AudioSource>();
        // The check period of 1 s sets how long the music may take to start or resume; the time
        // limits in the music test depend on it.
        player = &musicObject.Add<MusicListPlayer>(MusicListPlayer::Settings{
            .musicClips = {Tone("theme", 60)}, .mode = MusicListPlayer::Mode::Sequential, .checkPeriod = 1});

        platform::SceneObject& qrObject = engine.CreateObject("QRCode");
        // The QR menu switches its child and not its own object, so the component stays active
        // while its picture is hidden.
        qrCode = &qrObject.Add<MenuBase>(MenuBase::Settings{.panelMain = qrObject.CreateChild("Picture")});
        qrCode->Show(false);

        // Only the title is linked, which is enough to tell the two panels apart. Whether the
        // templates are active decides whether a copy is visible from the moment it is made.
        auto makeTemplate = [&](const char* name, std::string title) -> MenuAbout& {
            platform::SceneObject& root = engine.CreateTemplate(name);
            root.SetActive(templatesActive);
            platform::Text& label = root.CreateChild("Title").Add<platform::Text>();
            return root.Add<MenuAbout>(MenuAbout::Settings{.title = std::move(title), .txtTitle = label});
        };

        platform::SceneObject& menuObject = engine.CreateObject("PauseMenu");
        panel = &menuObject.CreateChild("Panel");
        // The menu's shown state is its panel's own flag, so the panel is hidden before the menu
        // is added and each test begins with a closed menu.
        panel->SetActive(false);
        const platform::Image::Settings icon{.sprite = nullptr, .color = kIconColour, .takesTouches = false};
        musicIcon = &panel->CreateChild("MusicIcon").Add<platform::Image>(icon);
        soundIcon = &panel->CreateChild("SoundIcon").Add<platform::Image>(icon);
        version = &panel->CreateChild("Version").Add<platform::Text>();

        // Each link is filled in only where the caller left it empty, so a test can replace one
        // and keep the rest. The templates too are made only when needed, which keeps unused ones
        // out of the engine.
        if (!settings.base.panelMain) settings.base.panelMain = *panel;
        if (!settings.txtVersion) settings.txtVersion = version;
        if (!settings.imgMusic) settings.imgMusic = musicIcon;
        if (!settings.imgSound) settings.imgSound = soundIcon;
        if (!settings.pnlQRCode) settings.pnlQRCode = qrCode;
        if (!settings.menuAboutTemplate) settings.menuAboutTemplate = makeTemplate("About", "ABOUT");
        if (!settings.menuPrivacyPolicyTemplate)
            settings.menuPrivacyPolicyTemplate = makeTemplate("Privacy", "PRIVACY");
        if (!settings.musicListPlayer) settings.musicListPlayer = player;
        menu = &menuObject.Add<MenuPaused>(std::move(settings));

        // The actions read the menu pointer when a button is pressed, not when they are stored.
        const std::pair<const char*, std::function<void()>> actions[] = {
            {"Music", [this] { menu->ToggleMusic(); }}, {"Sound", [this] { menu->ToggleAllSound(); }},
            {"About", [this] { menu->About(); }},       {"Privacy", [this] { menu->Privacy(); }},
            {"Store", [this] { menu->GotoStore(); }},   {"QR", [this] { qrCode->Show(true); }}};
        // Rectangles start at 10, 95, 180 and so on: 80 wide in steps of 85, which leaves a gap of
        // 5. None overlap, so the centre of one button never hits its neighbour.
        float x = 10;
        for (const auto& [name, action] : actions) {
            buttonRects[name] = {x, 300, 80, 60};
            // Being children of the panel, the buttons are out of reach while the menu is closed.
            testing::PlacedButton(engine, name, buttonRects[name], panel).OnClick().Add(action);
            x += 85;
        }
        Frames(1);
    }
    ~PauseScene() { fs::remove_all(folder); }
    fs::path Database() const { return folder / "preferences.sqlite"; }

    void Frames(int count) { backend.RunFrames(engine, count, kDt); }
    // The division is cut down to whole frames: 0.375 s gives 3, but 0.6 s gives 4.8 and so runs 4
    // frames, or 0.5 s.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kDt)); }
    // Runs frames until the music plays, for at most `seconds`; false if it never did.
    bool RunUntilPlaying(double seconds) {
        return backend.RunUntil(
            engine, [this] { return source->IsPlaying(); }, static_cast<int>(seconds / kDt), kDt);
    }
    // A name without a rectangle makes the lookup throw, so a misspelt button cannot pass as a tap
    // without effect. A tap takes two frames, which is 0.25 s of the menu's delay.
    void Tap(const std::string& button) {
        backend.TouchAt(testing::Centre(buttonRects.at(button)));
        Frames(2);
    }
    // What the database file holds under `key` after the last frame's commit.
    std::optional<int> OnDisk(std::string_view key) const {
        // A second store opened on the same file sees only what was written there, not what the
        // engine's store holds in memory. A missing key is told apart from a stored 0, and the
        // fallback of -100 can match neither switch value.
        const platform::PreferencesStore reopened(Database());
        if (!reopened.HasKey(key)) return std::nullopt;
        return reopened.GetInt(key, -100);
    }
    // The panel copied last from a template: the newest scene root.
    MenuAbout* NewestPanel() { return engine.Root(engine.RootCount() - 1).Get<MenuAbout>(); }
    double Now() { return engine.GetTime().RealTimeSinceStartup(); }

    platform::Engine engine{3};
    platform::HeadlessBackend backend;
    fs::path folder;
    std::vector<std::string> opened;
    std::map<std::string, PixelRect> buttonRects;
    // The engine's scene owns what these point to. They are null until the constructor sets them
    // and must not be used after their object is destroyed.
    platform::AudioSource* source = nullptr;
    MusicListPlayer* player = nullptr;
    MenuBase* qrCode = nullptr;
    platform::SceneObject* panel = nullptr;
    platform::Image* musicIcon = nullptr;
    platform::Image* soundIcon = nullptr;
    platform::Text* version = nullptr;
    MenuPaused* menu = nullptr;
};

TEST(MenuPaused, ShowsTheApplicationsVersion) {
    PauseScene scene;
    // With an empty version the comparison below would pass on a bare prefix.
    ASSERT_FALSE(scene.engine.GetApplication().Version().empty());
    EXPECT_EQ(scene.version->GetText(), "Version " + scene.engine.GetApplication().Version());
}

// Counted from the first show, the requests come at 0, 0.375, 0.5 and 1.0 s. The hides at 0 and
// 0.375 s are refused and do not restart the delay, or the one at 0.5 s would fail too. At time
// scale 0 a delay counted in game time would never end.
TEST(MenuPaused, RequestsWithinTheDelayAreIgnoredAndTheDelayRunsOnRealTime) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << timeScale);
        PauseScene scene;
        MenuPaused& menu = *scene.menu;
        scene.engine.GetTime().SetTimeScale(timeScale);
        const double gameTime = scene.engine.GetTime().GameTime();
        // The first request is accepted after a single frame: the delay runs from an accepted
        // request, not from the start of the scene.
        menu.Show(true);
        EXPECT_TRUE(menu.IsShown());
        menu.Show(false);
        scene.RunFor(kDelay - kDt);
        menu.Show(false);
        EXPECT_TRUE(menu.IsShown()) << "both hides came within the delay";
        scene.RunFor(kDt);
        menu.Show(false);
        EXPECT_FALSE(menu.IsShown());
        menu.Show(true);
        EXPECT_FALSE(menu.IsShown()) << "the accepted hide restarted the delay";
        scene.RunFor(kDelay);
        menu.Show(true);
        EXPECT_TRUE(menu.IsShown());
        // Three, one and four frames make 8 × 0.125 = 1.0 s of real time, so game time grows by
        // exactly 1 or by nothing.
        EXPECT_EQ(scene.engine.GetTime().GameTime(), gameTime + timeScale * 1.0);
        EXPECT_EQ(scene.engine.GetTime().TimeScale(), timeScale)
            << "the pause menu leaves the time scale alone";
    }
}

// Counted from the first show, the hide at 0.5 s is refused because of the sub-panel, the one at
// 0.875 s because only 0.375 s have passed since, and the one at 1.0 s is accepted.
TEST(MenuPaused, AHideRefusedWhileASubPanelIsShownStillRestartsTheDelay) {
    struct Case {
        const char* subPanel;
        std::function<void(PauseScene&)> open, close;
    };
    // About and privacy panels are copies added as the newest scene root, so one closing action
    // serves both. The QR panel was made with the scene and needs its own.
    const auto closeNewest = [](PauseScene& s) { s.NewestPanel()->ShowMenu(false); };
    const Case cases[] = {
        {"about", [](PauseScene& s) { s.menu->About(); }, closeNewest},
        {"privacy", [](PauseScene& s) { s.menu->Privacy(); }, closeNewest},
        {"QR code", [](PauseScene& s) { s.qrCode->Show(true); },
         [](PauseScene& s) { s.qrCode->Show(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subPanel);
        PauseScene scene;
        MenuPaused& menu = *scene.menu;
        menu.Show(true);
        // The delay is over before the sub-panel opens, so the sub-panel alone can be the reason
        // for the refusal that follows.
        scene.RunFor(kDelay);
        c.open(scene);
        menu.Show(false);
        EXPECT_TRUE(menu.IsShown()) << "open while a sub-panel is shown";
        scene.RunFor(kDelay - kDt);
        // The sub-panel is closed before the next request, which leaves the restarted delay as the
        // only thing that can refuse it.
        c.close(scene);
        menu.Show(false);
        EXPECT_TRUE(menu.IsShown()) << "the refused hide restarted the delay";
        scene.RunFor(kDt);
        menu.Show(false);
        EXPECT_FALSE(menu.IsShown());
    }
}

// Changes may lie four or five frames apart. Over 24 frames even the slower pace, with changes in
// frames 1, 6, 11, 16 and 21, gives the five asked for below. Opening requests refused in between
// must not restart the delay, or the upper limit would be broken.
TEST(MenuPaused, HoldingTheBackKeyOpensAndClosesTheMenuAtMostOncePerDelay) {
    PauseScene scene;
    MenuPaused& menu = *scene.menu;
    scene.engine.CreateObject("GameController").Add<BackKeyOpener>(menu);
    scene.backend.PressKey(platform::Key::Escape);
    std::vector<double> toggles;  // real time of each change of the menu's state
    bool shown = menu.IsShown();
    for (int frame = 0; frame < 24; ++frame) {
        scene.Frames(1);
        if (menu.IsShown() == shown) continue;
        shown = menu.IsShown();
        toggles.push_back(scene.Now());
    }
    ASSERT_GE(toggles.size(), 5u) << "the menu opens and closes while the key is held";
    for (std::size_t i = 1; i < toggles.size(); ++i) {
        EXPECT_GE(toggles[i] - toggles[i - 1], kDelay) << i;
        EXPECT_LE(toggles[i] - toggles[i - 1], kDelay + kDt) << i << ": as soon as the delay allows";
    }
    // Released, the key toggles nothing more.
    scene.backend.ReleaseKey(platform::Key::Escape);
    // One frame lets the release take effect before the state to compare with is noted. The two
    // seconds after it are four times the delay, enough for a toggle that was merely held back.
    scene.Frames(1);
    const bool released = menu.IsShown();
    scene.RunFor(2);
    EXPECT_EQ(menu.IsShown(), released);
}

TEST(MenuPaused, AboutAndPrivacyPanelsAreCopiedOnceAndReusedAndFreezeGameTimeWhileShown) {
    struct Case {
        const char* what;
        bool templatesActive;
        float scaleWhileShown;
    };
    // A copy of an active template is visible already: showing it changes nothing, game time runs on.
    const Case cases[] = {{"hidden templates", false, 0.0f}, {"active templates", true, 1.0f}};
    using Action = void (MenuPaused::*)();
    const std::pair<Action, const char*> panels[] = {{&MenuPaused::About, "ABOUT"},
                                                     {&MenuPaused::Privacy, "PRIVACY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PauseScene scene({}, c.templatesActive);
        MenuPaused& menu = *scene.menu;
        menu.Show(true);
        // Counted once the menu is open and before any panel is asked for, so that only the copies
        // add to it.
        const std::size_t roots = scene.engine.RootCount();
        std::vector<MenuAbout*> made;
        for (const auto& [open, title] : panels) {
            SCOPED_TRACE(title);
            (menu.*open)();
            MenuAbout* copy = scene.NewestPanel();
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->IsShown());
            EXPECT_EQ(scene.engine.GetTime().TimeScale(), c.scaleWhileShown);
            // A copy writes its title when it starts, so it needs a frame before the text can be
            // read.
            scene.Frames(1);
            EXPECT_EQ(copy->Owner().Find("Title")->Get<platform::Text>()->GetText(), title);
            copy->ShowMenu(false);  // what the panel's own button does
            EXPECT_EQ(scene.engine.GetTime().TimeScale(), 1.0f);
            (menu.*open)();
            // Roots are added at the end, so a second copy would now be the newest one and the
            // pointers would differ.
            EXPECT_EQ(scene.NewestPanel(), copy) << "the same panel again";
            EXPECT_TRUE(copy->IsShown());
            copy->ShowMenu(false);
            made.push_back(copy);
        }
        // Four openings, two for each panel, may add only two roots.
        EXPECT_EQ(scene.engine.RootCount(), roots + 2);
        EXPECT_NE(made[0], made[1]);
    }
}

// Each switch is judged by its effect, the idle player or the paused audio, as well as by the
// stored number and the icon. A switch that only wrote its key would fail.
TEST(MenuPaused, TheSwitchesAreStoredAsOneAndZeroAndTheirIconsDimWhileOff) {
    struct Case {
        const char* what;
        void (MenuPaused::*toggle)();
        std::function<bool(PauseScene&)> on;
        std::string_view key;
        // A pointer to a member and not to an icon, because each case builds a scene of its own.
        platform::Image* PauseScene::*icon;
    };
    const Case cases[] = {
        {"music", &MenuPaused::ToggleMusic, [](PauseScene& s) { return !s.player->IsIdle(); },
         UISettings::KEY_MUSICLISTPLAYER, &PauseScene::musicIcon},
        {"sound", &MenuPaused::ToggleAllSound, [](PauseScene& s) { return !s.engine.GetAudio().Paused(); },
         UISettings::KEY_AUDIOENABLE, &PauseScene::soundIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PauseScene scene;
        platform::Image& icon = *(scene.*c.icon);
        // The database is new and holds neither key, so this also checks that both switches are on
        // by default.
        EXPECT_TRUE(c.on(scene));
        EXPECT_EQ(icon.GetColor(), kIconColour);
        for (const bool on : {false, true}) {
            (scene.menu->*c.toggle)();
            EXPECT_EQ(c.on(scene), on);
            // The stored value reaches the file with the frame's commit, so reading it straight
            // after the toggle would be too early.
            scene.Frames(1);
            EXPECT_EQ(scene.OnDisk(c.key), on ? 1 : 0);
            // Only the alpha changes, from 1 to 0.25 and back to 1. Switching on must bring back
            // the full value, and the other channels keep the icon's own colour.
            const platform::Color expected{kIconColour.r, kIconColour.g, kIconColour.b, on ? 1 : 0.25f};
            EXPECT_EQ(icon.GetColor(), expected);
        }
    }
}

TEST(MenuPaused, MusicSwitchedOffStopsAtOnceAndSwitchedOnResumesWithinOneCheck) {
    PauseScene scene;
    ASSERT_TRUE(scene.RunUntilPlaying(2)) << "the music starts at the player's first check";
    scene.menu->ToggleMusic();
    // No frame runs between the toggle and this check: the music must stop within the call, not at
    // the player's next check.
    EXPECT_FALSE(scene.source->IsPlaying());
    // Three seconds span several of the player's 1 s checks, none of which may start the music
    // again.
    scene.RunFor(3);
    EXPECT_FALSE(scene.source->IsPlaying()) << "music stays off";
    scene.menu->ToggleMusic();
    const double on = scene.Now();
    ASSERT_TRUE(scene.RunUntilPlaying(2)) << "still silent at " << scene.Now() << " s";
    // The limit is one check period plus one frame, 1.125 s, since the check is only made when a
    // frame runs.
    EXPECT_LE(scene.Now() - on, 1.0 + kDt);
}

TEST(MenuPaused, ButtonsActOnlyWhileTheMenuIsShownAndInteractable) {
    PauseScene scene;
    const std::size_t roots = scene.engine.RootCount();
    // All six are tapped with the panel hidden, and the checks below look for the trace each would
    // leave: an idle player, paused audio, a new root, an opened link or a visible QR panel.
    for (const char* button : {"Music", "Sound", "About", "Privacy", "Store", "QR"}) scene.Tap(button);
    EXPECT_FALSE(scene.player->IsIdle());
    EXPECT_FALSE(scene.engine.GetAudio().Paused());
    EXPECT_EQ(scene.engine.RootCount(), roots) << "no panel copied";
    EXPECT_TRUE(scene.opened.empty());
    EXPECT_FALSE(scene.qrCode->IsShown());

    scene.menu->Show(true);
    scene.Tap("Music");
    EXPECT_TRUE(scene.player->IsIdle());
    scene.Tap("Sound");
    EXPECT_TRUE(scene.engine.GetAudio().Paused());
    scene.Tap("Store");
    EXPECT_EQ(scene.opened, std::vector<std::string>{"market://details?id=com.verdel.mahjongtile"});
    // The menu stays open, so this flag is the only thing that can stop the second tap. The list
    // of links must keep its single entry.
    scene.panel->Find("Store")->Get<platform::Button>()->SetInteractable(false);
    scene.Tap("Store");
    EXPECT_EQ(scene.opened.size(), 1u) << "a button that is not interactable does nothing";
    scene.Tap("QR");
    EXPECT_TRUE(scene.qrCode->IsShown());
}

// A package id is put behind the store prefix, while a link set whole is used as it stands, even
// though the default id is still there. The action is called directly, so the menu need not be
// open.
TEST(MenuPaused, TheStoreLinkFollowsThePackageIdUnlessTheLinkIsSetWhole) {
    struct Case {
        MenuPaused::Settings settings;
        const char* url;
    };
    const Case cases[] = {
        {{}, "market://details?id=com.verdel.mahjongtile"},
        {{.storePackageId = "org.example.tiles"}, "market://details?id=org.example.tiles"},
        {{.urlStore = "market://details?id=com.example.other"}, "market://details?id=com.example.other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        PauseScene scene(c.settings);
        scene.menu->GotoStore();
        EXPECT_EQ(scene.opened, std::vector<std::string>{c.url});
    }
}

TEST(MenuPaused, WithoutItsLinksTheMenuDoesNothing) {
    PauseScene scene;
    // The bare menu stands in a complete scene, so using the scene's panels or player in place of
    // its own missing links would show in the checks below.
    MenuPaused& bare = scene.engine.CreateObject("Bare").Add<MenuPaused>();
    scene.Frames(1);
    // The bare menu's own object is a root too, so it has to exist before the count.
    const std::size_t roots = scene.engine.RootCount();
    bare.Show(true);
    bare.About();
    bare.Privacy();
    bare.ToggleMusic();
    scene.Frames(1);
    EXPECT_FALSE(bare.IsShown());
    EXPECT_EQ(scene.engine.RootCount(), roots);
    // The key must be absent, not 0: without a player the toggle stores nothing, and the scene has
    // not written a default either.
    EXPECT_EQ(scene.OnDisk(UISettings::KEY_MUSICLISTPLAYER), std::nullopt);
}

// The game-pause banner: asked for when the menu opens, taken down when it closes; a request the menu refuses
// (within its delay) leaves the banner alone.
TEST(MenuPaused, ItsGamePauseBannerShowsWhileTheMenuIsOpen) {
    PauseScene scene;
    // The hub with its banner view, and the menu's banner placement, paused until the menu opens.
    platform::SceneObject& hubObject = scene.engine.CreateObject("Ad Hub");
    platform::SceneObject& holder = hubObject.CreateChild("Banner");
    holder.Add<platform::RectLayout>(platform::RectLayout::Settings{.sizeDelta = {640, 100}});
    platform::Image& image = holder.Add<platform::Image>();
    platform::Button& button = holder.Add<platform::Button>();
    hubObject.Add<SelfAdBanner>(SelfAdBanner::Settings{
        .bannerImageList = {{.sprite = std::make_shared<platform::Texture>("promo", 1, 1, 0u),
                             .prodName = "x"}},
        .imageHolder = image,
        .btnBanner = button});
    AdSystem* hub = &hubObject.Add<AdSystem>();
    ShowBannerAds* placement =
        &scene.engine.CreateObject("Game Pause Banner")
             .Add<ShowBannerAds>(ShowBannerAds::Settings{.adUnitName = "Game Playing", .pauseOnStart = true});
    // The test makes a second menu because the placement must exist before it can be linked in the
    // settings, and the scene's own menu is already built.
    MenuPaused& menu =
        scene.engine.CreateObject("Menu With Banner")
            .Add<MenuPaused>(MenuPaused::Settings{.base = {.panelMain = scene.engine.CreateObject("P")},
                                                  .bannerGamePause = *placement});
    PauseScene& probe = scene;
    probe.Frames(2);
    // Start-up alone must not ask for the banner: the placement stays paused until the menu gets a
    // show request.
    EXPECT_FALSE(hub->BannerShowing("Game Playing"));
    menu.Show(true);
    probe.Frames(1);
    EXPECT_TRUE(hub->BannerShowing("Game Playing"));
    // This runs 4 whole frames, and with the one before it 0.625 s have passed since the show, so
    // the hide is past the 0.5 s delay.
    probe.RunFor(0.6);
    menu.Show(false);
    probe.Frames(1);
    EXPECT_FALSE(hub->BannerShowing("Game Playing"));
    EXPECT_TRUE(placement->IsPaused());
    menu.Show(true);  // within the delay of the hide: refused, the banner left alone
    probe.Frames(1);
    // Only 0.125 s have passed since the hide, so the show was refused. The menu must decide that
    // before it touches the placement, or the banner would appear over a closed menu.
    EXPECT_FALSE(hub->BannerShowing("Game Playing"));
    EXPECT_TRUE(placement->IsPaused());
}

}  // namespace
}  // namespace verdel
