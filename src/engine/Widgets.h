#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TextMetrics.h"

namespace Engine {

// ---------------------------------------------------------------- drawing widgets

// Base of everything that draws: a colour and whether it catches taps.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Extra alpha set by controls (a toggle's check mark), multiplied into the colour.
    float alphaMultiplier = 1;
    virtual bool RaycastHit(Vector2 screen) const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0, Right 1, Top 2, Left 3.
class Image : public Graphic {
public:
    SpritePtr sprite;
    SpritePtr overrideSprite;  // shown instead of sprite while set (button sprite swap)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Corner radius in units for drawing a rounded box without a picture.
    float cornerRadius = 0;
    const SpritePtr& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
    void SetNativeSize();

private:
    float fillAmount = 1;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    int fontSize = 24;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1;
    // Shrinks the font (down to minSize) until the text fits, when set.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    // Width of the widest line without wrapping, and height of the text wrapped at the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The lines as they are drawn at the current size (rich-text runs resolved).
    std::vector<TextLine> Lines() const;
    int EffectiveFontSize() const;

private:
    std::string text;
};

// Alpha for a whole subtree and whether it takes input.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// A root of drawing: scales the UI from its reference resolution to the screen.
class Canvas : public Component {
public:
    float scaleFactor = 1;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // When set, the scale factor follows the screen (match 0 = width, 1 = height).
    bool scaleWithScreenSize = true;
    Vector2 referenceResolution = REFERENCE_SIZE;
    float matchWidthOrHeight = 0.5f;
    // Keeps a root canvas covering the screen (called by the layout pass).
    void UpdateRoot();
};

// Clips the drawing and the taps of its children to its rectangle.
class RectMask2D : public Component {};

// ---------------------------------------------------------------- controls

struct SpriteState {
    SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f);
    // White: on a touch screen a control should not stay tinted after it was tapped.
    Color selectedColor = Color::White();
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    Transition transition = Transition::ColorTint;
    Graphic* targetGraphic = nullptr;
    SpriteState spriteState;
    ColorBlock colors;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool v);
    // Interactable and not blocked by a canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    // The control the event system holds as selected (the last one pressed).
    bool IsSelected() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Re-applies the look of the current state.
    void DoStateTransition();
    // The tint the target graphic is drawn with (ColorTint transition).
    Color TintColor() const { return tint; }

protected:
    bool interactable = true;
    bool pressed = false;
    bool hovered = false;
    Color tint = Color::White();
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Runs the click as a tap would (when active and interactable).
    void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Graphic* graphic = nullptr;  // shown while on
    Event<bool> onValueChanged;
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void UpdateGraphic();
    bool isOn = true;
};

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerDownHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Node* content = nullptr;
    Node* viewport = nullptr;  // defaults to the scroll view's own node
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float elasticity = 0.1f;
    Event<Vector2> onValueChanged;
    // A thin bar beside the view that shows there is more to read, how much and where: sized and
    // placed here every frame, its right edge indicatorOffset right of the view's, hidden while
    // everything fits.
    Node* verticalIndicator = nullptr;
    float indicatorOffset = 0;
    float indicatorMinLength = 24;

    Vector2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {}; }
    bool Dragging() const { return dragging; }
    // 0..1 on each axis (0 = left / bottom).
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    Node* View() const { return viewport ? viewport : GetNode(); }
    // How far the content is outside the allowed range (0 when inside).
    Vector2 Overshoot(Vector2 contentPos) const;
    // This frame's clamping and inertia.
    void Move();
    void PlaceIndicator();
    bool dragging = false;
    Vector2 velocity;
    Vector2 dragStartPointer, dragStartContent;
    Vector2 lastPosition;
};

// ---------------------------------------------------------------- layout

class LayoutElement : public Component {
public:
    std::uint8_t LayoutRoleBits() const override { return Node::LayoutElementRole; }
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    std::uint8_t LayoutRoleBits() const override { return Node::LayoutGroupRole; }
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Arranges the children now (the layout pass calls it every frame).
    virtual void SetLayout() = 0;
    virtual Vector2 PreferredSize() = 0;

protected:
    std::vector<Node*> LayoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    void SetLayout() override;
    Vector2 PreferredSize() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}

private:
    bool isVertical;
};
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void SetLayout() override;
    Vector2 PreferredSize() override;

private:
    void GridShape(int count, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    std::uint8_t LayoutRoleBits() const override { return Node::LayoutFitter; }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace Layout {
// Preferred size of a node as a layout group sees it.
float PreferredWidth(Node* n);
float PreferredHeight(Node* n);
// Runs the whole layout pass over the scene (canvases, size fitters, layout groups).
void RebuildAll();
// Lays out one subtree at once (after changing texts, before reading sizes in the same frame).
void ForceRebuildLayoutImmediate(Node* root);
}  // namespace Layout

// The alpha a node is drawn with: canvas-group alphas multiplied down the tree.
float EffectiveGroupAlpha(const Node* n);
// True when taps reach the node (no canvas group above blocks them).
bool GroupsAllowRaycast(const Node* n);
bool GroupsAllowInteraction(const Node* n);

}  // namespace Engine
