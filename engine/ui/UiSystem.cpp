// The interface's turns in the frame: touches against the canvases at input time, the draw list at render time.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"

namespace eng {

namespace {

// A disabled component counts as absent, so callers test one pointer. Whether the object is active
// is a separate question, which the tree walks ask through IsActiveInHierarchy.
template <class T>
T* EnabledComponent(const SceneObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->IsEnabled() ? c : nullptr;
}

// Images and labels take touches when their raycastTarget is set; an enabled joystick does so
// without any image. A button is not tested here: it is reached by climbing from a hit image or
// label on it or below it, see NearestUp.
bool IsRaycastTarget(const SceneObject& o) {
    if (const UiImage* image = EnabledComponent<UiImage>(o); image && image->raycastTarget) return true;
    if (const Label* label = EnabledComponent<Label>(o); label && label->raycastTarget) return true;
    return EnabledComponent<Joystick>(o) != nullptr;
}

// Takes the point into the rectangle's own space instead of moving the rectangle to the screen, so
// the test holds under whatever transform toScreen carries. Edges count as inside, so on a shared
// edge both rectangles match and draw order decides.
bool Inside(const UiPlacement& p, Vec2 screenPoint) {
    const Vec2 local = p.toScreen.Inverse().Apply(screenPoint);
    return local.x >= p.min.x && local.y >= p.min.y && local.x <= p.max.x && local.y <= p.max.y;
}

// The topmost raycast target in a subtree: later in draw order wins.
void HitWalk(const SceneObject& o, const UiPlacement& placement, bool interactable, Vec2 point, SceneObject*& best,
             bool& bestInteractable) {
    if (!o.IsActiveInHierarchy()) return;
    if (const CanvasGroup* group = EnabledComponent<CanvasGroup>(o)) {
        // Leaves out the whole subtree, whatever groups further down say.
        if (!group->blocksRaycasts) return;
        // Once a group turns this off, no group below can turn it on again.
        interactable = interactable && group->interactable;
    }
    if (IsRaycastTarget(o) && Inside(placement, point)) {
        // Later hits overwrite earlier ones: parent before children, siblings by index, the same
        // order DrawWalk draws in. The cast is needed because the touch code goes on to press what
        // was found.
        best = const_cast<SceneObject*>(&o);
        bestInteractable = interactable;
    }
    // Children are tested even when the point lies outside their parent, since a child's rectangle
    // may reach beyond it.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        const SceneObject& child = o.Child(i);
        if (child.IsActiveInHierarchy()) HitWalk(child, UiLayout::Child(placement, child), interactable, point, best, bestInteractable);
    }
}

// Group alphas multiply on the way down: a group at 0.5 inside another at 0.5 draws its content at
// 0.25. At zero the subtree adds nothing to the list, but HitWalk does not look at alpha, so it
// can still take touches; blocksRaycasts decides that.
void DrawWalk(UiDrawList& list, const SceneObject& o, const UiPlacement& placement, float alpha) {
    if (const CanvasGroup* group = EnabledComponent<CanvasGroup>(o)) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    // Image before label, and both before the children, so an object's text lies over its own
    // image and children lie over both.
    if (const UiImage* image = EnabledComponent<UiImage>(o)) UiMesh::AppendImage(list, *image, placement, alpha);
    if (const Label* label = EnabledComponent<Label>(o)) UiMesh::AppendLabel(list, *label, placement, alpha);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        const SceneObject& child = o.Child(i);
        if (child.IsActiveInHierarchy()) DrawWalk(list, child, UiLayout::Child(placement, child), alpha);
    }
}

// The button or joystick a touch on target reaches: the nearest one at or above it, within its canvas.
template <class T>
T* NearestUp(SceneObject* target) {
    for (SceneObject* o = target; o; o = o->Parent()) {
        if (T* c = EnabledComponent<T>(*o)) return c;
        // Tested after the component, so one on the canvas object itself is still found. A nested
        // canvas ends the climb too.
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    canvases_.reserve(16);
    // Asked before AddSubsystem, as afterwards the lookup could find this very object.
    if (engine.Find<UiSystem>()) Log::Line("UiSystem: a second interface for one engine replaces the first");
    engine_.AddSubsystem(*this);   // engine.Find<UiSystem>() and Find<ScreenOverlay>() find it
    // Canvases enabled before the interface existed.
    std::vector<Canvas*> existing;
    engine_.FindObjectsOfType(existing);
    for (Canvas* c : existing)
        if (c->IsActiveAndEnabled()) AddCanvas(*c);
}

UiSystem::~UiSystem() {
    // Uses the engine reference, so the engine must outlive this object.
    engine_.RemoveSubsystem(*this);
}

// Adding a canvas twice changes nothing. A new one lands after those of equal sortOrder, so it
// draws over them and is hit first.
void UiSystem::AddCanvas(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.Get() == &canvas) return;
    canvases_.push_back(Ref<Canvas>(canvas));
    SortCanvases();
}

// Also drops references whose canvas is gone. The rest keep their order, so no sort is needed.
void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; }),
                    canvases_.end());
}

void UiSystem::SortCanvases() {
    // Drop destroyed canvases, then an insertion sort: stable, in place, linear when already sorted.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }),
                    canvases_.end());
    // Reads sortOrder through the references, so the dead ones must be gone by now. The strict
    // comparison keeps equal canvases in place: orders 0, 2, 1 need one swap, and 0, 1, 1 none.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

// The callback must not enable or disable canvases: AddCanvas and RemoveCanvas change the vector
// being walked.
void UiSystem::VisitRootCanvases(const std::function<void(const Canvas&)>& visit) const {
    for (const Ref<Canvas>& ref : canvases_)
        if (const Canvas* canvas = ref.Get(); canvas && IsRootCanvas(*canvas)) visit(*canvas);
}

Vec2 UiSystem::ScreenSize() const { return engine_.Input().screenSize; }

bool UiSystem::IsRootCanvas(const Canvas& canvas) const {
    // A canvas inside another is drawn as part of the outer one.
    const SceneObject* parent = canvas.Owner().Parent();
    return canvas.IsActiveAndEnabled() && (!parent || !UiLayout::CanvasOf(*parent));
}

// --- Touches

UiSystem::Hit UiSystem::HitTestDetailed(Vec2 point) const {
    const Vec2 screen = engine_.Input().screenSize;
    // Runs from the last drawn canvas to the first. The test comes before the decrement, so the
    // unsigned index stops at 0 without wrapping.
    for (std::size_t i = canvases_.size(); i-- > 0;) {
        const Canvas* canvas = canvases_[i].Get();
        if (!canvas || !IsRootCanvas(*canvas)) continue;
        SceneObject* best = nullptr;
        bool interactable = true;
        HitWalk(canvas->Owner(), UiLayout::CanvasRoot(*canvas, screen), true, point, best, interactable);
        // The first canvas with a target ends the search, interactable or not, so a
        // non-interactable panel still shields the canvases beneath it.
        if (best) return {best, interactable};
    }
    return {};
}

SceneObject* UiSystem::HitTest(Vec2 screenPoint) const { return HitTestDetailed(screenPoint).target; }

// Looks for the touch's own slot before a free one; a single pass could give a touch a second
// slot. Returns null when all slots are taken, and HandleTouch then ignores the touch.
UiSystem::TouchSlot* UiSystem::SlotFor(int32_t id) {
    for (TouchSlot& s : slots_)
        if (s.id == id) return &s;
    for (TouchSlot& s : slots_)
        if (s.id < 0) {
            s = TouchSlot{};
            s.id = id;
            return &s;
        }
    return nullptr;
}

const UiSystem::TouchSlot* UiSystem::FindSlot(int32_t id) const {
    // Free slots hold -1, and so does primaryId_ when there is no primary touch, so a negative id
    // must match nothing.
    for (const TouchSlot& s : slots_)
        if (s.id == id && id >= 0) return &s;
    return nullptr;
}

void UiSystem::InputSampled(InputState& input) {
    SortCanvases();
    for (TouchSlot& s : slots_) {
        // Slots that ended last frame are freed before new touches arrive, so their room and the
        // primary role are open to a touch that begins now.
        if (s.ended) {
            if (s.id == primaryId_) primaryId_ = -1;
            s = TouchSlot{};
        }
        // HandleTouch sets this again for touches still reported; what stays false has vanished.
        s.seen = false;
    }
    for (int i = 0; i < input.touchCount; ++i) HandleTouch(input.GetTouch(i));
    // A touch that vanished without ending (lost focus, a host reset) lets go without a press.
    for (TouchSlot& s : slots_)
        if (s.id >= 0 && !s.seen) {
            EndTouch(s, Hit{}, false);
            s = TouchSlot{};
        }
    if (primaryId_ >= 0 && !FindSlot(primaryId_)) primaryId_ = -1;
    // The buttons' colours follow these touches when the interface is next drawn.
}

void UiSystem::HandleTouch(const Touch& touch) {
    TouchSlot* slot = SlotFor(touch.id);
    if (!slot) return;
    slot->seen = true;
    // Tested again in every phase, so the hovered button follows the finger while pressed stays as
    // it was at the start.
    const Hit hit = HitTestDetailed(touch.position);
    Button* hovered = hit.target ? NearestUp<Button>(hit.target) : nullptr;
    slot->overInterface = hit.target != nullptr;
    slot->hovered = hovered;

    switch (touch.phase) {
    case TouchPhase::Began: {
        // A second finger does not take over while the first is primary.
        if (primaryId_ < 0) primaryId_ = touch.id;
        // Set before the interactable test, so a touch on a disabled panel is owned as well,
        // though it presses nothing.
        slot->owned = hit.target != nullptr;
        slot->pressed = nullptr;
        slot->joystick = nullptr;
        if (!hit.target || !hit.interactable) break;
        // The nearest of a button or a joystick at or above the target takes the touch.
        for (SceneObject* o = hit.target; o; o = o->Parent()) {
            if (Button* b = EnabledComponent<Button>(*o)) {
                // A button that cannot be used still ends the climb, so the press does not pass to
                // a button or joystick above it.
                if (b->IsInteractableInHierarchy()) slot->pressed = b;
                break;
            }
            if (Joystick* j = EnabledComponent<Joystick>(*o)) {
                // A joystick stays with the finger already holding it; a second finger gets no
                // control.
                if (!j->IsHeld()) {
                    slot->joystick = j;
                    j->Press(touch.id, touch.position);
                }
                break;
            }
            if (o->GetComponent<Canvas>()) break;
        }
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // No hit test is involved, so the stick keeps following a finger that has left its area.
        if (Joystick* j = slot->joystick.Get()) j->Drag(touch.position);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        EndTouch(*slot, hit, touch.phase == TouchPhase::Ended);
        slot->ended = true;
        break;
    }
}

void UiSystem::EndTouch(TouchSlot& slot, const Hit& hit, bool completed) {
    if (Joystick* j = slot.joystick.Get()) {
        // Lets go only if this touch is still the one steering.
        if (j->touchId_ == slot.id) j->Release();
    }
    slot.joystick = nullptr;
    Button* pressed = slot.pressed.Get();
    // Cleared before onClick runs, so a handler asking InputStateOf no longer finds the button
    // held by this touch.
    slot.pressed = nullptr;
    slot.hovered = nullptr;
    // A press completes only when released over the button it started on, still interactable.
    if (!completed || !pressed || !hit.target || !hit.interactable) return;
    // Compares only the start and the release, so a finger may slide off the button and back and
    // still click.
    if (NearestUp<Button>(hit.target) != pressed || !pressed->IsActiveAndEnabled() || !pressed->IsInteractableInHierarchy())
        return;
    pressed->onClick.Invoke();
}

bool UiSystem::IsTouchOverInterface(int32_t touchId) const {
    const TouchSlot* s = FindSlot(touchId);
    return s && s->overInterface;
}

bool UiSystem::IsTouchOwnedByInterface(int32_t touchId) const {
    const TouchSlot* s = FindSlot(touchId);
    return s && s->owned;
}

bool UiSystem::IsPointerOverInterface() const {
    const TouchSlot* s = FindSlot(primaryId_);
    // Ownership counts too, so a drag begun on the interface still answers true after sliding off
    // it.
    return s && (s->overInterface || s->owned);
}

// --- Buttons and drawing

ButtonState UiSystem::InputStateOf(const Button& button) const {
    ButtonState state = ButtonState::Normal;
    for (const TouchSlot& s : slots_) {
        if (s.id < 0 || s.ended) continue;
        // Pressed from one finger wins over the rest. A finger that pressed the button and slid
        // off leaves it Highlighted, as does one that merely passes over it.
        if (s.pressed.Get() == &button) state = s.hovered.Get() == &button ? ButtonState::Pressed : ButtonState::Highlighted;
        else if (s.hovered.Get() == &button && state == ButtonState::Normal) state = ButtonState::Highlighted;
        if (state == ButtonState::Pressed) break;
    }
    return state;
}

void UiSystem::ApplyButtonStates() {
    for (const Ref<Canvas>& ref : canvases_) {
        const Canvas* canvas = ref.Get();
        if (!canvas || !IsRootCanvas(*canvas)) continue;
        struct Walker {
            const UiSystem& ui;
            void Visit(SceneObject& o) const {
                if (Button* b = o.GetComponent<Button>()) {
                    b->inputState_ = ui.InputStateOf(*b);
                    UiImage* target = b->targetImage ? b->targetImage.Get() : o.GetComponent<UiImage>();
                    if (target && b->IsEnabled()) {
                        // Disabled is chosen for the colour alone; inputState_ keeps what the
                        // touches say.
                        switch (b->IsInteractableInHierarchy() ? b->inputState_ : ButtonState::Disabled) {
                        case ButtonState::Normal: target->color = b->colors.normal; break;
                        case ButtonState::Highlighted: target->color = b->colors.highlighted; break;
                        case ButtonState::Pressed: target->color = b->colors.pressed; break;
                        case ButtonState::Disabled: target->color = b->colors.disabled; break;
                        }
                    }
                }
                for (std::size_t i = 0; i < o.ChildCount(); ++i)
                    if (o.Child(i).IsActiveInHierarchy()) Visit(o.Child(i));
            }
        };
        Walker{*this}.Visit(canvas->Owner());
    }
}

void UiSystem::SettleButtons() {
    const uint64_t frame = engine_.Time().frameCount;
    // settledFrame_ starts at 0, which may be a real frame count, so settled_ marks whether any
    // frame was settled.
    if (settled_ && settledFrame_ == frame) return;
    SortCanvases();
    ApplyButtonStates();
    settled_ = true;
    settledFrame_ = frame;
}

void UiSystem::Build() {
    const Vec2 screen = engine_.Input().screenSize;
    drawList_.Begin(screen, engine_.Time().frameCount);
    built_ = true;
    // Must come before the walk, which reads the canvas order and the image colours set here.
    SettleButtons();
    for (const Ref<Canvas>& ref : canvases_) {
        const Canvas* canvas = ref.Get();
        if (!canvas || !IsRootCanvas(*canvas)) continue;
        DrawWalk(drawList_, canvas->Owner(), UiLayout::CanvasRoot(*canvas, screen), 1.0f);
    }
}

const UiDrawList& UiSystem::DrawList() {
    // Later calls in the same frame get the same list, so changes made after the first call show
    // in the next frame's list.
    if (!built_ || drawList_.Frame() != engine_.Time().frameCount) Build();
    return drawList_;
}

// The draw list waits for a renderer to ask: a headless frame that is never drawn lays out no
// text, builds no quads and colours no buttons. What the game reads back (rectangles, hit
// tests, a label's layout, a button's state) is computed on demand, so it does not depend on this.
void UiSystem::Render() {}

// Drops touches without clicking. A finger still down gets a fresh slot at the next input, unowned
// and with nothing pressed, since those are set when a touch begins; lifting it cannot click a
// button in the new scene.
void UiSystem::SceneUnloading() {
    for (TouchSlot& s : slots_) {
        if (Joystick* j = s.joystick.Get()) j->Release();
        s = TouchSlot{};
    }
    primaryId_ = -1;
}

}  // namespace eng
