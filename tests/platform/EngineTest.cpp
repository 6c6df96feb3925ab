// Objects, components, links, template copies, destruction and the order of lifecycle calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"

namespace verdel::platform {
namespace {

// Records its lifecycle calls into a shared journal and holds links to check re-pointing.
class Probe : public ComponentOf<Probe> {
public:
    // Without a journal a probe records nothing, which suits tests that only need its links. The
    // journal is not owned and must outlive the probe, because destruction writes to it too.
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = {})
        : journal_(journal), tag_(std::move(tag)) {}
    Ref<SceneObject> objectLink;
    Ref<Probe> probeLink;
    std::vector<Ref<Probe>> probeList;
    int frames = 0;

    // Hands over each link field, the list as a whole. A link field added to this class belongs
    // here too, so that visitors get to see it.
    void VisitLinks(LinkVisitor& visit) override {
        visit(objectLink);
        visit(probeLink);
        visit(probeList);
    }

protected:
    void OnCreated() override { Note("created"); }
    void OnStart() override { Note("started"); }
    void OnFrame() override {
        ++frames;
        Note("frame");
    }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* what) {
        // Entries have the form tag:event, such as "a:created", so a single journal shows the
        // order across several probes.
        if (journal_) journal_->push_back(tag_ + ":" + what);
    }
    std::vector<std::string>* journal_;
    std::string tag_;
};

TEST(Engine, DestroyedTargetIsAbsentThroughEveryLink) {
    // Both ways of destroying must leave the links in the same state; they differ only in when
    // that happens.
    for (bool atEndOfFrame : {false, true}) {
        Engine engine(1);
        SceneObject& root = engine.CreateObject("root");
        SceneObject& child = root.CreateChild("child");
        Probe& probe = child.Add<Probe>();
        Ref<SceneObject> rootLink = root;
        Ref<SceneObject> childLink = child;
        Ref<Probe> probeLink = probe;
        // A link to the base kind, made from a link to the derived one, has to notice the
        // destruction as well.
        Ref<Component> baseLink = probeLink;
        engine.Frame(1.0 / 60);
        if (atEndOfFrame) {
            engine.Destroy(root);
            EXPECT_TRUE(rootLink) << "end-of-frame destruction waits for the frame's end";
            engine.Frame(1.0 / 60);
        } else {
            // Destroying the root takes its child and the child's probe along, so all four links
            // must turn absent at once, without a frame in between.
            engine.DestroyNow(root);
        }
        EXPECT_FALSE(rootLink);
        EXPECT_FALSE(childLink);
        EXPECT_FALSE(probeLink);
        EXPECT_FALSE(baseLink);
        EXPECT_EQ(probeLink.get(), nullptr);
        EXPECT_EQ(engine.FindRoot("root"), nullptr);
        engine.Frame(1.0 / 60);  // the memory is gone now; the links still answer safely
        EXPECT_FALSE(probeLink);
    }
}

TEST(Engine, TemplateCopyRepointsInnerLinksAndKeepsOuterOnes) {
    std::vector<std::string> journal;  // outlives the engine, whose end destroys the probes
    Engine engine(1);
    SceneObject& outside = engine.CreateObject("outside");
    Probe& outsideProbe = outside.Add<Probe>();

    SceneObject& tmpl = engine.CreateTemplate("tile");
    SceneObject& face = tmpl.CreateChild("Face");
    Probe& rootProbe = tmpl.Add<Probe>(&journal, "template");
    Probe& faceProbe = face.Add<Probe>();
    rootProbe.objectLink = face;
    rootProbe.probeLink = faceProbe;
    // The list mixes a target inside the template with one outside it, so each element has to be
    // decided on its own.
    rootProbe.probeList = {faceProbe, outsideProbe};
    faceProbe.objectLink = outside;
    faceProbe.probeLink = rootProbe;
    EXPECT_TRUE(journal.empty()) << "a template gets no lifecycle calls";

    // Links to objects within the template must lead to their counterparts in the copy, while
    // links to anything else keep their target. The copy goes under the outside object, which is
    // also a link target, so being the new parent must not change that.
    SceneObject& copy = engine.Instantiate(tmpl, &outside);
    Probe* copyRoot = copy.Get<Probe>();
    SceneObject* copyFace = copy.Find("Face");
    ASSERT_NE(copyRoot, nullptr);
    ASSERT_NE(copyFace, nullptr);
    Probe* copyFaceProbe = copyFace->Get<Probe>();
    EXPECT_EQ(copyRoot->objectLink.get(), copyFace);
    EXPECT_EQ(copyRoot->probeLink.get(), copyFaceProbe);
    EXPECT_EQ(copyRoot->probeList[0].get(), copyFaceProbe);
    EXPECT_EQ(copyRoot->probeList[1].get(), &outsideProbe);
    EXPECT_EQ(copyFaceProbe->objectLink.get(), &outside);
    EXPECT_EQ(copyFaceProbe->probeLink.get(), copyRoot);
    EXPECT_EQ(copy.Parent(), &outside);
    // The journal pointer and tag are copied with the root's probe, so the entry comes from the
    // copy although it reads "template". The probe on the face has no journal and stays silent.
    EXPECT_EQ(journal, std::vector<std::string>{"template:created"}) << "the copy is created at once";
    // The template itself is untouched.
    EXPECT_EQ(rootProbe.objectLink.get(), &face);
    engine.Frame(1.0 / 60);
    // Each event appears once, so the template's own probe was neither started nor given a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"template:created", "template:started", "template:frame"}));
}

TEST(Engine, CopyKeepsWorldRotationAndScaleUnderItsNewParent) {
    Engine engine(1);
    SceneObject& board = engine.CreateObject("board");
    board.SetLocalScale({2, 2, 2});
    board.SetLocalPosition({10, 0, 0});
    SceneObject& tmpl = engine.CreateTemplate("tile");
    tmpl.SetLocalScale({1, 1, 1});
    // The flag asks for the world rotation and scale to be kept. Under a parent scaled by 2, the
    // copy needs a local scale of 0.5 to stay at world scale 1.
    SceneObject& copy = engine.Instantiate(tmpl, &board, true);
    copy.SetLocalPosition({1.5f, 2, -1});
    EXPECT_EQ(copy.WorldScale(), (Vec3{1, 1, 1}));
    // The local position is still scaled and shifted by the parent: 1.5 * 2 + 10 = 13, 2 * 2 = 4
    // and -1 * 2 = -2.
    EXPECT_EQ(copy.WorldPosition(), (Vec3{13, 4, -2}));
}

TEST(Engine, WorldPositionsFollowEveryChangeAboveThem) {
    Engine engine(1);
    SceneObject& root = engine.CreateObject("root");
    SceneObject& mid = root.CreateChild("mid");
    SceneObject& leaf = mid.CreateChild("leaf");
    root.SetLocalPosition({1, 0, 0});
    mid.SetLocalPosition({0, 2, 0});
    leaf.SetLocalPosition({0, 0, 3});
    struct Step {
        const char* change;
        std::function<void()> apply;
        Vec3 world;
    };
    // clang-format off
    const Step steps[] = {
        {"as laid", [] {}, {1, 2, 3}},
        {"root moved", [&] { root.SetLocalPosition({5, 0, 0}); }, {5, 2, 3}},
        {"mid turned", [&] { mid.SetLocalRotation(Quat::FromAxisAngle({1, 0, 0}, 90)); }, {5, -1, 0}},
        {"root scaled", [&] { root.SetLocalScale({2, 2, 2}); }, {5, -2, 0}},
        {"moved to the root, kept in place", [&] { leaf.SetParent(&root); }, {5, -2, 0}},
        {"moved under mid, kept local", [&] { leaf.SetParent(&mid, false); }, {5, 4, -2}},
        {"set in the world", [&] { leaf.SetWorldPosition({7, 7, 7}); }, {7, 7, 7}},
        {"a root, kept local", [&] { leaf.SetParent(nullptr, false); }, {1, 3.5f, -1.5f}},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        EXPECT_LT(Length(leaf.WorldPosition() - step.world), 1e-4f);
        EXPECT_LT(Length(mid.WorldPosition() - root.TransformPoint(mid.LocalPosition())), 1e-4f);
    }
}

// Components without a frame step get one call and leave the frame list; those that have one carry on as
// the others come and go around them.
TEST(Engine, FrameStepsCarryOnAsComponentsWithoutOneComeAndGo) {
    class Still : public ComponentOf<Still> {};
    Engine engine(1);
    SceneObject& quietFirst = engine.CreateObject("quietFirst");
    quietFirst.Add<Still>();
    Probe& b = engine.CreateObject("b").Add<Probe>();
    SceneObject& quietThird = engine.CreateObject("quietThird");
    quietThird.Add<Still>();
    Probe& d = engine.CreateObject("d").Add<Probe>();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(b.frames, 2);
    EXPECT_EQ(d.frames, 2);
    engine.DestroyNow(quietFirst);
    engine.DestroyNow(quietThird);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(b.frames, 3);
    EXPECT_EQ(d.frames, 3);
    engine.DestroyNow(b.Owner());
    SceneObject& later = engine.CreateObject("later");
    later.SetActive(false);
    Probe& e = later.Add<Probe>();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(d.frames, 4);
    EXPECT_EQ(e.frames, 0);
    later.SetActive(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(d.frames, 5);
    EXPECT_EQ(e.frames, 1);
}

TEST(Engine, FrameCallsFollowWhatAnEarlierCallSwitchesOnAndOffInTheSameFrame) {
    // Its frame call comes first (it was added first) and does what the step says.
    class Switcher : public ComponentOf<Switcher> {
    public:
        std::function<void()> step;

    protected:
        void OnFrame() override {
            if (step) step();
        }
    };
    Engine engine(1);
    Switcher& switcher = engine.CreateObject("switcher").Add<Switcher>();
    SceneObject& panel = engine.CreateObject("panel");
    Probe& onPanel = panel.CreateChild("label").Add<Probe>();
    Probe& last = engine.CreateObject("last").Add<Probe>();
    struct Step {
        const char* what;
        std::function<void()> step;
        int panelFrames, lastFrames;  // the calls each gets in that frame
    };
    const std::vector<Step> steps = {
        {"all shown", nullptr, 1, 1},
        {"the panel hidden", [&] { panel.SetActive(false); }, 0, 1},
        {"nothing changes", nullptr, 0, 1},
        {"the panel shown again", [&] { panel.SetActive(true); }, 1, 1},
        {"the last one switched off", [&] { last.SetEnabled(false); }, 1, 0},
        {"nothing changes", nullptr, 1, 0},
        {"the last one switched on", [&] { last.SetEnabled(true); }, 1, 1},
    };
    engine.Frame(1.0 / 60);  // the starts
    for (const Step& s : steps) {
        const int panelBefore = onPanel.frames, lastBefore = last.frames;
        switcher.step = s.step;
        engine.Frame(1.0 / 60);
        EXPECT_EQ(onPanel.frames - panelBefore, s.panelFrames) << s.what;
        EXPECT_EQ(last.frames - lastBefore, s.lastFrames) << s.what;
    }
    // Hidden between frames, for several, and shown again between frames.
    panel.SetActive(false);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    const int hiddenFrames = onPanel.frames;
    panel.SetActive(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(onPanel.frames, hiddenFrames + 1);
}

TEST(Engine, LifecycleOrderWithinFrames) {
    std::vector<std::string> journal;  // outlives the engine, whose end destroys the probes
    Engine engine(1);
    engine.LoadScene([&](Engine& e) {
        e.CreateObject("a").Add<Probe>(&journal, "a");
        e.CreateObject("b").Add<Probe>(&journal, "b");
    });
    // Creation happens while the scene is being built, before any frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "b:created"}));
    engine.Frame(1.0 / 60);
    // All starts come before the first frame call, so a component's frame code can count on its
    // neighbours from the same load having started.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "b:created", "a:started", "b:started",
                                                 "a:frame", "b:frame"}));
}

TEST(Engine, InactiveObjectWaitsForActivation) {
    std::vector<std::string> journal;  // outlives the engine, whose end destroys the probes
    Engine engine(1);
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    // The probe's own object is not switched off; an inactive parent is enough to hold back even
    // the created call.
    parent.CreateChild("child").Add<Probe>(&journal, "p");
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    engine.Frame(1.0 / 60);
    // Nothing was lost by waiting: after activation the calls come in the usual order, and all
    // within one frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:created", "p:started", "p:frame"}));
}

TEST(Engine, ObjectsKeptAcrossLoadsSurviveASceneLoad) {
    std::vector<std::string> journal;  // outlives the engine, whose end destroys the probes
    Engine engine(1);
    engine.LoadScene([&](Engine& e) {
        SceneObject& kept = e.CreateObject("kept");
        kept.Add<Probe>(&journal, "kept");
        e.KeepAcrossLoads(kept);
        e.CreateObject("old").Add<Probe>(&journal, "old");
    });
    engine.Frame(1.0 / 60);
    // Clearing the journal leaves only what the second load causes.
    journal.clear();
    engine.LoadScene([](Engine& e) { e.CreateObject("new"); });
    EXPECT_NE(engine.FindRoot("kept"), nullptr);
    EXPECT_NE(engine.FindRoot("new"), nullptr);
    EXPECT_EQ(engine.FindRoot("old"), nullptr);
    // The old probe is destroyed within the load itself, as no frame follows. The kept probe gets
    // no call, neither destroyed nor a second created.
    EXPECT_EQ(journal, std::vector<std::string>{"old:destroyed"});
}

TEST(Engine, FindsDescendantsAndComponentsOfDerivedKinds) {
    Engine engine(1);
    SceneObject& tile = engine.CreateObject("tile");
    SceneObject& engraving = tile.CreateChild("Face").CreateChild("Engraving");
    Probe& probe = engraving.Add<Probe>();
    EXPECT_EQ(tile.Find("Face/Engraving"), &engraving);
    EXPECT_EQ(tile.Find("Face/Nothing"), nullptr);
    // An empty path finds nothing; it does not stand for the object itself.
    EXPECT_EQ(tile.Find(""), nullptr);
    // Asking for the base kind returns the derived component.
    EXPECT_EQ(engraving.Get<Component>(), &probe);
    // The probe sits two levels down, so the search must go beyond direct children.
    EXPECT_EQ(tile.GetInChildren<Probe>(), &probe);
}

TEST(Engine, SameSeedGivesSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 20; ++i) {
        sa.push_back(a.Range(0, 1000));
        sb.push_back(b.Range(0, 1000));
        sc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    // The seeds are fixed, so this comparison has the same outcome on each run.
    EXPECT_NE(sa, sc);
    for (int i = 0; i < 1000; ++i) {
        // The lower bound is included and the upper one is not, so the possible results are -3 to
        // 3.
        const int v = a.Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace verdel::platform
