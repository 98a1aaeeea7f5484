/*
 * Keeps one shared record of keys, mouse buttons, touches and queued pointer events, and turns
 * those events into UI callbacks on nodes. The pointer functions update the polled state and also
 * append to the queue, which EventSystem::Process later drains through OnDown, OnMove and OnUp.
 * Those find the topmost graphic under the point, search upwards from it for a handler, and send
 * the callbacks. One-frame flags last until EndFrame, so it must run after everything that polls
 * them in that frame.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace Engine {

namespace {
// The down, up and typed fields report changes since the last EndFrame, while held lasts until the
// release. No lock guards this state, so its callers belong on one thread.
struct InputState {
    std::array<bool, 24> down{}, held{};
    std::string typed;
    std::array<bool, 3> mouseDown{}, mouseHeld{}, mouseUp{};
    Vector2 mouse;
    std::vector<Input::PointerEvent> events;
    std::vector<Touch> touches;
    bool touchSupported = false;
};
InputState& S() {
    static InputState s;
    return s;
}
// Used as an array index without a range check: each KeyCode value must stay below the 24 slots of
// down and held.
std::size_t K(KeyCode k) { return static_cast<std::size_t>(k); }
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return S().down[K(key)]; }
bool Input::GetKey(KeyCode key) { return S().held[K(key)]; }
// A button outside 0..2 reads as not pressed. Only slot 0 is ever set here, by pointer 0.
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[static_cast<std::size_t>(b)]; }
Vector2 Input::MousePosition() { return S().mouse; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// An index outside 0..TouchCount()-1 throws std::out_of_range.
Touch Input::GetTouch(int i) { return S().touches.at(static_cast<std::size_t>(i)); }
bool Input::TouchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool v) { S().touchSupported = v; }

void Input::PressKey(KeyCode key) {
    S().down[K(key)] = true;
    S().held[K(key)] = true;
}
// Leaves the down flag alone, so a key pressed and released within one frame is still seen by
// GetKeyDown.
void Input::ReleaseKey(KeyCode key) { S().held[K(key)] = false; }
void Input::TypeText(const std::string& utf8) { S().typed += utf8; }
const std::string& Input::TypedText() { return S().typed; }

// Pointer 0 doubles as the left mouse button; every pointer, 0 included, is also listed as a
// touch.
void Input::PointerDown(Vector2 p, int id) {
    auto& s = S();
    s.events.push_back({PointerEvent::Kind::Down, p, id});
    if (id == 0) {
        s.mouseDown[0] = s.mouseHeld[0] = true;
        s.mouse = p;
    }
    // A finger id appears at most once: a second press without a release in between replaces the
    // old touch.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), [id](auto& t) { return t.fingerId == id; }),
                    s.touches.end());
    s.touches.push_back({id, p, {}, TouchPhase::Began});
}
void Input::PointerMove(Vector2 p, int id) {
    auto& s = S();
    s.events.push_back({PointerEvent::Kind::Move, p, id});
    if (id == 0) s.mouse = p;
    for (auto& t : s.touches)
        if (t.fingerId == id) {
            t.deltaPosition = p - t.position;
            t.position = p;
            // Began outlasts moves made in the same frame, otherwise code polling once per frame
            // could miss the start of the touch.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
}
void Input::PointerUp(Vector2 p, int id) {
    auto& s = S();
    s.events.push_back({PointerEvent::Kind::Up, p, id});
    if (id == 0) {
        s.mouseUp[0] = true;
        s.mouseHeld[0] = false;
        s.mouse = p;
    }
    for (auto& t : s.touches)
        if (t.fingerId == id) {
            t.position = p;
            // The touch stays listed as Ended until EndFrame, so pollers get one look at the
            // release.
            t.phase = TouchPhase::Ended;
        }
}

// Queued pointer events are not dropped here; they wait for TakePointerEvents.
void Input::EndFrame() {
    auto& s = S();
    s.down.fill(false);
    s.typed.clear();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](auto& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                    s.touches.end());
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::Reset() {
    bool touch = S().touchSupported;
    S() = InputState{};
    // Touch support describes the device rather than the current input, so it survives the reset.
    S().touchSupported = touch;
}

std::vector<Input::PointerEvent> Input::TakePointerEvents() {
    auto out = std::move(S().events);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    S().events.clear();
    return out;
}

// ---------------------------------------------------------------- raycasting

namespace RectTransformUtility {
bool ScreenPointToLocalPointInRectangle(const Node* rect, Vector2 screenPoint, Vector2& localPoint) {
    if (!rect) return false;
    Vector3 s = rect->LossyScale();
    // A rectangle flattened to zero width or height has no inverse mapping; localPoint is then
    // left untouched.
    if (s.x == 0 || s.y == 0) return false;
    localPoint = rect->InverseTransformPoint(screenPoint);
    return true;
}
bool RectangleContainsScreenPoint(const Node* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    return rect->LocalRect().Contains(local);
}
}  // namespace RectTransformUtility

namespace {
// The walk begins at the parent, so a mask clips what lies below its node but not a graphic on the
// node itself. One enabled mask that misses the point is enough.
bool ClippedAway(const Node* n, Vector2 p) {
    for (const Node* a = n->Parent(); a; a = a->Parent()) {
        auto* m = a->GetComponent<RectMask2D>();
        if (m && m->Enabled() && !RectTransformUtility::RectangleContainsScreenPoint(a, p)) return true;
    }
    return false;
}
}  // namespace

std::vector<Node*> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Node*> hits;
    Scene::Current().VisitInDrawOrder([&](Node* n) {
        if (n->IsDestroyed()) return false;
        for (auto* g : n->GetComponents<Graphic>()) {
            if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            if (!g->RaycastHit(screen)) continue;
            if (!GroupsAllowRaycast(n) || ClippedAway(n, screen)) continue;
            hits.push_back(n);
            // One hit is enough: a node with several graphics is listed once.
            break;
        }
        return true;
    });
    std::reverse(hits.begin(), hits.end());  // topmost first
    return hits;
}

Node* EventSystem::RaycastTop(Vector2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    for (auto& [id, s] : pointers)
        if (id == pointerId) return RaycastTop(s.data.position) != nullptr;
    // A pointer that has had no event yet is judged by the mouse position instead.
    return RaycastTop(Input::MousePosition()) != nullptr;
}

// Searches the node, then its ancestors, and stops at the first active component implementing T: a
// hit on a label inside a button can so reach the button. The owner, when asked for, is set to
// null if nothing is found.
template <class T>
T* FindHandler(Node* n, Node** owner) {
    for (Node* p = n; p; p = p->Parent()) {
        for (auto& c : p->Components()) {
            if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                if (owner) *owner = p;
                return h;
            }
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

namespace {
// Calls each active handler of type T on this node alone; unlike FindHandler it does not climb to
// the parents.
template <class T, class F>
void Send(Node* target, F&& call) {
    if (!target) return;
    for (auto* h : target->GetComponents<T>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && c->IsActiveAndEnabled()) call(*h);
    }
}
// Kind 0 looks for a press handler, 1 for a click handler and 2 for a drag handler; other values
// give null.
Node* HandlerNode(Node* hit, int kind) {
    Node* owner = nullptr;
    switch (kind) {
        case 0:
            FindHandler<IPointerDownHandler>(hit, &owner);
            break;
        case 1:
            FindHandler<IPointerClickHandler>(hit, &owner);
            break;
        case 2:
            FindHandler<IDragHandler>(hit, &owner);
            break;
        default:
            break;
    }
    return owner;
}
}  // namespace

EventSystem::PointerState& EventSystem::StateFor(int id) {
    for (auto& [pid, s] : pointers)
        if (pid == id) return s;
    pointers.push_back({id, PointerState{}});
    pointers.back().second.data.pointerId = id;
    return pointers.back().second;
}

// The raw pointers in data may outlive their nodes between events. Each one whose Ref tests false
// is cleared before any handler or lookup uses it.
void EventSystem::PointerState::Refresh() {
    if (!pressRef) data.pointerPress = nullptr;
    if (!dragRef) data.pointerDrag = nullptr;
    if (!enterRef) data.pointerEnter = nullptr;
}
void EventSystem::PointerState::Remember() {
    pressRef = data.pointerPress ? data.pointerPress->GetRef() : Ref<Node>();
    dragRef = data.pointerDrag ? data.pointerDrag->GetRef() : Ref<Node>();
    enterRef = data.pointerEnter ? data.pointerEnter->GetRef() : Ref<Node>();
}

// Works on a taken list, so events queued by a handler wait for the next call. Refresh has to come
// before the handling and Remember after it, as the handling changes the raw pointers.
void EventSystem::Process() {
    for (auto& e : Input::TakePointerEvents()) {
        PointerState& s = StateFor(e.pointerId);
        s.Refresh();
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down:
                OnDown(s, e.position);
                break;
            case Input::PointerEvent::Kind::Move:
                OnMove(s, e.position);
                break;
            case Input::PointerEvent::Kind::Up:
                OnUp(s, e.position);
                break;
        }
        s.Remember();
    }
}

void EventSystem::SetSelected(Node* node) {
    Node* old = selected.Get();
    if (old == node) return;
    // Stored before the transitions run, so both the old and the new control update against the
    // new selection.
    selected = node ? node->GetRef() : Ref<Node>();
    for (Node* n : {old, node})
        if (n)
            for (auto* sel : n->GetComponents<Selectable>()) sel->DoStateTransition();
}

void EventSystem::OnDown(PointerState& s, Vector2 p) {
    auto& d = s.data;
    d.delta = {};
    d.position = d.pressPosition = p;
    d.dragging = false;
    d.used = false;
    Node* hit = RaycastTop(p);
    // Hover is brought up to date on a press; OnMove leaves pointerEnter as it is.
    if (hit != d.pointerEnter) {
        Send<IPointerExitHandler>(d.pointerEnter, [&](auto& h) { h.OnPointerExit(d); });
        d.pointerEnter = hit;
        Send<IPointerEnterHandler>(hit, [&](auto& h) { h.OnPointerEnter(d); });
    }
    Node* press = HandlerNode(hit, 0);
    // A control that only handles clicks still becomes the pressed node, which OnUp needs to match
    // the click.
    if (!press) press = HandlerNode(hit, 1);
    d.pointerPress = press;
    d.eligibleForClick = true;
    // Pressing a usable control selects it; pressing anything else clears the selection.
    Selectable* pressedControl = press ? press->GetComponent<Selectable>() : nullptr;
    SetSelected(pressedControl && pressedControl->IsInteractable() ? press : nullptr);
    Send<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(d); });
    // Only a candidate: dragging begins in OnMove once the pointer has travelled far enough.
    d.pointerDrag = HandlerNode(hit, 2);
    s.down = true;
}

void EventSystem::OnMove(PointerState& s, Vector2 p) {
    auto& d = s.data;
    d.delta = p - d.position;
    d.position = p;
    if (!s.down) return;
    // Distance is measured from the press point, not per move: with a threshold of 10, two moves
    // of 6 in one direction start the drag on the second, at 12. That same move then also sends
    // OnDrag.
    if (d.pointerDrag && !d.dragging && Vector2::Distance(p, d.pressPosition) >= dragThreshold) {
        Send<IBeginDragHandler>(d.pointerDrag, [&](auto& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag handed to something other than the pressed control cancels the tap.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            Send<IPointerUpHandler>(d.pointerPress, [&](auto& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // Cleared so that OnUp does not send this control a second OnPointerUp.
            d.pointerPress = nullptr;
        }
    }
    if (d.dragging && d.pointerDrag) Send<IDragHandler>(d.pointerDrag, [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::OnUp(PointerState& s, Vector2 p) {
    auto& d = s.data;
    // A release away from the last known position counts as a move first, so a quick swipe with no
    // move events can still begin its drag before ending it.
    if (p != d.position) OnMove(s, p);
    d.position = p;
    Node* hit = RaycastTop(p);
    Send<IPointerUpHandler>(d.pointerPress, [&](auto& h) { h.OnPointerUp(d); });
    Node* clickUnder = HandlerNode(hit, 1);
    // A click needs the release over the node that was pressed: pressing one button and letting go
    // over another clicks neither.
    if (d.pointerPress && d.eligibleForClick && clickUnder == d.pointerPress) {
        ++d.clickCount;
        Send<IPointerClickHandler>(clickUnder, [&](auto& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && d.pointerDrag) Send<IEndDragHandler>(d.pointerDrag, [&](auto& h) { h.OnEndDrag(d); });
    // Reset only after the callbacks, which may still read the press and drag nodes from the event
    // data.
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    s.down = false;
    if (d.pointerId != 0) {
        // Fingers leave the screen: nothing stays hovered.
        Send<IPointerExitHandler>(d.pointerEnter, [&](auto& h) { h.OnPointerExit(d); });
        d.pointerEnter = nullptr;
    }
}

// The template body lives in this source file, so other files can link only against the handler
// types instantiated here; a new type needs its own line.
template IPointerDownHandler* FindHandler<IPointerDownHandler>(Node*, Node**);
template IPointerClickHandler* FindHandler<IPointerClickHandler>(Node*, Node**);
template IDragHandler* FindHandler<IDragHandler>(Node*, Node**);

}  // namespace Engine
