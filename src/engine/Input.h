#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace Engine {

class Node;
class Component;

enum class KeyCode { None, Escape, A, B, D, Return, Space, Left, Right, Up, Down, C, R, Q, Backspace, Tab, Shift };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;              // screen position of the pointer now
    Vector2 pressPosition;         // where it went down
    Vector2 delta;                 // movement since the last event
    Node* pointerPress = nullptr;  // node that got the pointer-down
    Node* pointerDrag = nullptr;   // node that receives the drag
    Node* pointerEnter = nullptr;  // topmost raycast hit now
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    int clickCount = 0;
};

struct IPointerDownHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
    virtual ~IPointerDownHandler() = default;
};
struct IPointerUpHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
    virtual ~IPointerUpHandler() = default;
};
struct IPointerClickHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
    virtual ~IPointerClickHandler() = default;
};
struct IPointerEnterHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
    virtual ~IPointerEnterHandler() = default;
};
struct IPointerExitHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
    virtual ~IPointerExitHandler() = default;
};
struct IBeginDragHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
    virtual ~IBeginDragHandler() = default;
};
struct IDragHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual ~IDragHandler() = default;
};
struct IEndDragHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
    virtual ~IEndDragHandler() = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Raw input state of the current frame, written by the platform layer (or a test) before the
// frame runs; read by components. Coordinates are screen units with y growing upwards.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool TouchSupported();
    // Text typed this frame (UTF-8, as the keyboard or its input method committed it).
    static const std::string& TypedText();

    // --- written by the platform layer / harness
    static void PressKey(KeyCode key);  // key went down this frame
    static void ReleaseKey(KeyCode key);
    static void TypeText(const std::string& utf8);
    static void PointerDown(Vector2 screen, int pointerId = 0);
    static void PointerMove(Vector2 screen, int pointerId = 0);
    static void PointerUp(Vector2 screen, int pointerId = 0);
    static void SetTouchSupported(bool value);
    // Clears the per-frame flags (called by the frame loop at the end of a frame).
    static void EndFrame();
    static void Reset();

    struct PointerEvent {
        enum class Kind { Down, Move, Up } kind;
        Vector2 position;
        int pointerId;
    };
    // Pointer events queued since the last frame, consumed by the event system.
    static std::vector<PointerEvent> TakePointerEvents();
};

// Routes pointer events to the topmost active raycast target under the pointer.
class EventSystem {
public:
    // Drag starts after the pointer moved this far (screen units).
    float dragThreshold = 10;
    void Process();
    // The node that would receive a tap at the point (after canvas groups and clipping).
    Node* RaycastTop(Vector2 screen) const;
    std::vector<Node*> RaycastAll(Vector2 screen) const;
    bool IsPointerOverUI(int pointerId = 0) const;
    // The control last pressed (it shows its "selected" look until something else is pressed).
    Node* CurrentSelected() const { return selected.Get(); }
    void SetSelected(Node* node);
    void Reset() {
        pointers.clear();
        selected = {};
    }

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
        // The raw pointers in data are only trusted while these say their nodes still exist.
        Ref<Node> pressRef, dragRef, enterRef;
        void Refresh();
        void Remember();
    };
    std::vector<std::pair<int, PointerState>> pointers;
    Ref<Node> selected;
    PointerState& StateFor(int id);
    void OnDown(PointerState& s, Vector2 p);
    void OnMove(PointerState& s, Vector2 p);
    void OnUp(PointerState& s, Vector2 p);
};

namespace RectTransformUtility {
// Converts a screen point into the local space of a node's rectangle (relative to its pivot).
// Returns false when the node's scale is zero.
bool ScreenPointToLocalPointInRectangle(const Node* rect, Vector2 screenPoint, Vector2& localPoint);
bool RectangleContainsScreenPoint(const Node* rect, Vector2 screenPoint);
}  // namespace RectTransformUtility

// Finds a handler of type T on the node or its nearest ancestor.
template <class T>
T* FindHandler(Node* n, Node** owner = nullptr);

}  // namespace Engine
