#include "Engine.hpp"

#include <algorithm>
#include <cmath>

#include "PreferencesStore.hpp"

namespace verdel::platform {

namespace {}

Engine::Engine(std::optional<std::uint64_t> seed)
    : random_(seed ? Random(*seed) : Random()),
      routines_(*this),
      preferences_(std::make_unique<PreferencesStore>()) {
    audio_.SetClock([this] { return time_.RealTimeSinceStartup(); });
}

Engine::~Engine() {
    // Destroy the scene first, so components see a working engine in their destroyed step.
    while (!roots_.empty()) {
        // DestroyNow takes the root out of roots_, which moves the loop on; roots created by a
        // destroyed step are picked up as well.
        DestroyNow(*roots_.back());
    }
    graveyard_.clear();
    templates_.clear();
}

// A null store is ignored, because Frame and Preferences() use the store without a check.
void Engine::SetPreferences(std::unique_ptr<PreferencesStore> store) {
    if (store) preferences_ = std::move(store);
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    const bool inScene = parent ? parent->InScene() : true;
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name), inScene));
    SceneObject& created = *object;
    ++workDone_;
    ++sceneVersion_;
    object->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return created;
}

SceneObject& Engine::CreateTemplate(std::string name) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name), false));
    SceneObject& created = *object;
    ++sceneVersion_;
    templates_.push_back(std::move(object));
    return created;
}

// Copies the tree outside the scene, so no lifecycle step runs yet, and records each original with
// its copy in the remapper. Links are left alone here, since one may point to an object that is
// copied later.
std::unique_ptr<SceneObject> Engine::CopyTree(const SceneObject& original, LinkRemapper& remapper) {
    std::unique_ptr<SceneObject> copy(new SceneObject(*this, original.Name(), false));
    remapper.Add(&original, copy.get());
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    copy->activeSelf_ = original.activeSelf_;
    for (const auto& component : original.components_) {
        if (!component->IsAlive()) continue;
        std::unique_ptr<Component> clone = component->Clone();
        remapper.Add(component.get(), clone.get());
        clone->owner_ = copy.get();
        copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : original.children_) {
        if (!child->IsAlive()) continue;
        std::unique_ptr<SceneObject> childCopy = CopyTree(*child, remapper);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

namespace {
void VisitTree(SceneObject& object, LinkVisitor& visitor) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) object.ComponentAt(i).VisitLinks(visitor);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) VisitTree(object.Child(i), visitor);
}
}  // namespace

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld) {
    LinkRemapper remapper;
    std::unique_ptr<SceneObject> copy = CopyTree(original, remapper);
    VisitTree(*copy, remapper);
    SceneObject& result = *copy;
    ++workDone_;
    const bool inScene = parent ? parent->InScene() : true;
    const Quat worldRotation = original.WorldRotation();
    const Vec3 worldScale = original.WorldScale();
    const Vec3 worldPosition = original.WorldPosition();
    copy->parent_ = parent;
    ++sceneVersion_;
    (parent ? parent->children_ : (inScene ? roots_ : templates_)).push_back(std::move(copy));
    if (keepWorld) result.KeepWorld(parent, worldPosition, worldRotation, worldScale);
    if (inScene) EnterScene(result);
    return result;
}

std::size_t Engine::IndexOf(const Component& component) {
    const SceneObject& owner = component.Owner();
    for (std::size_t i = 0; i < owner.components_.size(); ++i)
        if (owner.components_[i].get() == &component) return i;
    // Also the index of the first component, so the result means something only for a component
    // that its owner still holds.
    return 0;
}

void Engine::EnterScene(SceneObject& object) {
    object.inScene_ = true;
    ++sceneVersion_;
    for (std::size_t i = 0; i < object.components_.size(); ++i) Register(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) EnterScene(*object.children_[i]);
}

void Engine::Register(Component& component) {
    component.inScene_ = true;
    ++sceneVersion_;
    component.registryIndex_ = registry_.size();
    registry_.push_back(&component);
    ++registryChanges_;
    component.OnEnterScene();
    if (deferCreation_) {
        deferred_.emplace_back(component);
    } else if (component.Owner().ActiveInHierarchy()) {
        Created(component);
    } else {
        dormant_.emplace_back(component);
    }
}

void Engine::Created(Component& component) {
    // Set before the call, so a component destroyed inside its own created step still gets its
    // destroyed step.
    component.created_ = true;
    component.OnCreated();
    if (!component.IsAlive() || component.startQueued_) return;
    component.startQueued_ = true;
    pendingStarts_.emplace_back(component);
}

void Engine::Activated(SceneObject&) {
    // Components waiting for their object to become active get their created and start steps now.
    std::vector<Ref<Component>> waiting = std::move(dormant_);
    dormant_.clear();
    // Created steps may add to dormant_ while this runs, hence the loop over the list taken from
    // it.
    for (auto& ref : waiting) {
        Component* component = ref.get();
        if (!component) continue;
        if (!component->Owner().ActiveInHierarchy()) {
            dormant_.push_back(ref);
        } else if (!component->created_) {
            Created(*component);
        } else if (!component->started_ && !component->startQueued_) {
            // This component was created earlier, but its object was inactive or it was disabled
            // when its start came up.
            component->startQueued_ = true;
            pendingStarts_.push_back(ref);
        }
    }
}

void Engine::FlushStarts() {
    if (flushing_) return;
    flushing_ = true;
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* component = ref.get();
            if (!component) continue;
            component->startQueued_ = false;
            if (!component->IsActiveAndEnabled()) {
                dormant_.push_back(ref);
                continue;
            }
            component->started_ = true;
            ++registryChanges_;
            ++workDone_;
            component->OnStart();
        }
    }
    flushing_ = false;
}

void Engine::NoteWidgetChanged(const SceneObject& object) {
    // Long enough for a burst of changes in a frame; past it, a reader works out every look once.
    constexpr std::size_t kLongest = 256;
    WidgetChangeLog& log = widgetChanges_;
    if (log.sceneVersion != sceneVersion_ || log.objects.size() >= kLongest) {
        ++log.generation;
        log.sceneVersion = sceneVersion_;
        log.objects.clear();
    }
    log.objects.push_back(&object);
}

double Engine::SecondsUntilNextWork() const {
    if (!pendingStarts_.empty() || pendingLoad_ || !destroyAtEnd_.empty()) return 0;
    if (WorkDone() != workAtFrameStart_) return 0;
    double soonest = routines_.SecondsUntilNextResume();
    const double scale = time_.TimeScale();
    if (scale > 0)
        for (const auto& invocation : invocations_)
            if (!invocation->cancelled && invocation->ownerLife->alive)
                soonest =
                    std::min(soonest, std::max(0.0, (NextWakingDue(*invocation) - time_.GameTime()) / scale));
    return soonest;
}

void Engine::NotifyBecameVisible(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // Components whose object has never been active have had no created step and are passed
        // over.
        if (component.IsAlive() && component.created_) component.OnBecameVisible();
    }
}

std::vector<std::unique_ptr<SceneObject>>& Engine::SiblingsOf(SceneObject& object) {
    if (object.parent_) return object.parent_->children_;
    return object.inScene_ ? roots_ : templates_;
}

std::unique_ptr<SceneObject> Engine::Detach(SceneObject& object) {
    auto& siblings = SiblingsOf(object);
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    // Returns null when the object is not in the list that should own it; otherwise ownership
    // passes to the caller.
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void Engine::Kill(SceneObject& object) {
    // Children first, by pointer snapshot: a destroyed step may destroy other objects.
    std::vector<SceneObject*> children;
    for (auto& child : object.children_) children.push_back(child.get());
    for (SceneObject* child : children)
        if (child->IsAlive()) Kill(*child);
    std::vector<Component*> components;
    for (auto& component : object.components_) components.push_back(component.get());
    for (Component* component : components) {
        if (!component->IsAlive()) continue;
        if (component->inScene_) {
            component->OnLeaveScene();
            if (component->created_) component->OnDestroyed();
            if (component->registryIndex_ != Component::kNotInRegistry) {
                registry_[component->registryIndex_] = nullptr;
                registryHasHoles_ = true;
                ++registryChanges_;
            }
            component->inScene_ = false;
        }
        routines_.StopAllOf(*component);
        component->MarkDestroyed();
    }
    object.MarkDestroyed();
    ++workDone_;
    ++sceneVersion_;
}

void Engine::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    Kill(object);
    // Only the top object is detached; its children stay in its child list and are freed with it.
    if (std::unique_ptr<SceneObject> owned = Detach(object)) graveyard_.push_back(std::move(owned));
}

// Holds a link, so an object queued twice, or destroyed earlier by other means, is handled only
// once.
void Engine::Destroy(SceneObject& object) { destroyAtEnd_.emplace_back(object); }

void Engine::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    // LoadScene reads this flag on roots only, so keeping one object keeps its whole tree.
    root->keptAcrossLoads_ = true;
}

void Engine::LoadScene(std::function<void(Engine&)> build) {
    if (inFrame_) {
        // There is room for one waiting load: a later request in the same frame replaces the
        // earlier one.
        pendingLoad_ = std::move(build);
        return;
    }
    // DestroyNow changes roots_, hence the snapshot. A root already destroyed by another's
    // destroyed step is still held in graveyard_, and DestroyNow skips it.
    std::vector<SceneObject*> old;
    for (auto& root : roots_)
        if (!root->keptAcrossLoads_) old.push_back(root.get());
    for (SceneObject* root : old) DestroyNow(*root);
    ++workDone_;
    // Like a scene file: every object and component exists before any of them gets its created step.
    deferCreation_ = true;
    if (build) build(*this);
    // Switched off before the created steps run, so components they add on active objects are
    // created at once.
    deferCreation_ = false;
    std::vector<Ref<Component>> created = std::move(deferred_);
    deferred_.clear();
    for (auto& ref : created) {
        Component* component = ref.get();
        if (!component) continue;
        if (component->Owner().ActiveInHierarchy())
            Created(*component);
        else
            dormant_.push_back(ref);
    }
}

SceneObject* Engine::FindRoot(std::string_view name) const {
    for (const auto& root : roots_)
        if (root->IsAlive() && root->Name() == name) return root.get();
    return nullptr;
}

double Engine::NextWakingDue(const Invocation& invocation) const {
    const double quiet = invocation.quietUntil - time_.RealTimeSinceStartup();
    if (!(quiet > 0) || invocation.interval <= 0) return invocation.due;
    // The first time on the call's grid at which it may find something to do (real time runs at the time
    // scale's pace against game time).
    const double quietGameTime = time_.GameTime() + quiet * time_.TimeScale();
    const double steps = std::ceil((quietGameTime - invocation.due) / invocation.interval - kClockTolerance);
    return invocation.due + std::max(0.0, steps) * invocation.interval;
}

void Engine::RunRepeatingCalls() {
    if (time_.TimeScale() <= 0) return;
    const std::size_t count = invocations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Invocation* invocation = invocations_[i].get();
        if (invocation->cancelled || !invocation->ownerLife->alive) {
            invocation->cancelled = true;
            continue;
        }
        if (time_.GameTime() + kClockTolerance < invocation->due) continue;
        const bool quiet = time_.RealTimeSinceStartup() < invocation->quietUntil;
        if (invocation->interval > 0) {
            // A quiet call's times that passed without a frame had nothing to do: it fires once for all.
            if (quiet)
                invocation->due += std::floor((time_.GameTime() - invocation->due) / invocation->interval) *
                                   invocation->interval;
            invocation->due += invocation->interval;
        } else {
            invocation->cancelled = true;
        }
        std::function<void()> call = invocation->call;  // the call may cancel (and so replace) itself
        if (!quiet) ++workDone_;
        call();
        FlushStarts();
    }
    std::erase_if(invocations_, [](const auto& invocation) { return invocation->cancelled; });
}

void Engine::DestroyPending() {
    std::vector<Ref<SceneObject>> pending = std::move(destroyAtEnd_);
    destroyAtEnd_.clear();
    for (auto& ref : pending)
        if (SceneObject* object = ref.get()) DestroyNow(*object);
    if (pendingLoad_) {
        auto build = std::move(pendingLoad_);
        pendingLoad_ = nullptr;
        inFrame_ = false;
        LoadScene(std::move(build));
        inFrame_ = true;
    }
    graveyard_.clear();
    if (registryHasHoles_) {
        std::erase(registry_, nullptr);
        for (std::size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = i;
        registryHasHoles_ = false;
        ++registryChanges_;
    }
}

void Engine::Frame(double realDeltaSeconds) {
    inFrame_ = true;
    workAtFrameStart_ = WorkDone();
    time_.BeginFrame(realDeltaSeconds);
    // 1. input
    input_.BeginFrame();
    if (inputSource_) inputSource_->Poll(*this);
    if (input_.Active()) ++workDone_;
    if (!input_.Touches().empty()) {
        std::vector<Touch> forScene;
        for (const Touch& touch : input_.Touches())
            if (!widgetInput_.HandleTouch(*this, touch)) forScene.push_back(touch);
        if (forScene.size() != input_.Touches().size()) input_.SetTouches(std::move(forScene));
    }
    widgetInput_.UpdatePointer(*this);
    // 2. starts
    FlushStarts();
    // 3. frame calls (components added during this step get their first frame call next frame)
    RunFrameCalls();
    // 4. routines
    routines_.RunPass();
    // 5. repeating calls, then the services' own frame work
    RunRepeatingCalls();
    if (!audio_.DeviceDriven()) audio_.Advance(realDeltaSeconds);
    for (auto& service : frameServices_) service(*this);
    // 6. end-of-frame destruction and scene loads
    DestroyPending();
    // 7. preferences
    preferences_->Commit();
    inFrame_ = false;
    // 8. the pointer's shape, then draw
    SettleCursor();
    if (presenter_) presenter_->Present(*this);
}

bool Engine::GetsFrameCall(const Component* component) {
    return component && component->wantsFrame_ && component->started_ && component->IsActiveAndEnabled();
}

void Engine::CallFrame(std::size_t place) {
    Component* component = registry_[place];
    component->OnFrame();
    if (!component->wantsFrame_ && registry_[place] == component) {
        // It keeps no frame step: out of the list, so idle frames walk only the components that have one.
        registry_[place] = nullptr;
        component->registryIndex_ = Component::kNotInRegistry;
        registryHasHoles_ = true;
        ++registryChanges_;
    }
    FlushStarts();
}

void Engine::RunFrameCalls() {
    const auto unchanged = [this] {
        return callsScene_ == sceneVersion_ && callsRegistry_ == registryChanges_;
    };
    if (!unchanged()) {
        calls_.clear();
        for (std::size_t i = 0; i < registry_.size(); ++i)
            if (GetsFrameCall(registry_[i])) calls_.push_back(i);
        callsScene_ = sceneVersion_;
        callsRegistry_ = registryChanges_;
    }
    // Walked in the registry's order, each looked at when its turn comes: once a call changed anything, the
    // rest of the registry is looked at as it is now (a panel a call showed gets its frame calls this frame).
    const std::size_t count = registry_.size();
    std::size_t next = 0;
    for (const std::size_t place : calls_) {
        if (!unchanged()) break;
        CallFrame(place);
        next = place + 1;
    }
    if (unchanged()) return;
    for (std::size_t i = next; i < count; ++i)
        if (GetsFrameCall(registry_[i])) CallFrame(i);
}

void Engine::SettleCursor() {
    const Cursor scene = application_.TakeCursorRequest();
    if (!widgetInput_.PointerOnWidget()) {
        application_.SetCursor(scene);
        return;
    }
    // What lies under a widget is not the scene's to point at.
    const Button* button = widgetInput_.HoveredButton();
    application_.SetCursor(
        button && button->IsActiveAndEnabled() && button->IsInteractable() ? Cursor::Hand : Cursor::Arrow);
}

}  // namespace verdel::platform
