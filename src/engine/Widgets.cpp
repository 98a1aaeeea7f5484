#include "engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace Engine {

// ---------------------------------------------------------------- groups

float EffectiveGroupAlpha(const Node* n) {
    // Multiplies the alphas of the enabled groups from this node up to the root: 0.5 inside 0.8
    // gives 0.4. A group with ignoreParentGroups still counts itself and the others on its node,
    // then the climb ends.
    float a = 1;
    for (const Node* p = n; p; p = p->Parent()) {
        bool stop = false;
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            a *= g->alpha;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

// A single enabled group that refuses is enough, unless a closer node with ignoreParentGroups has
// already ended the climb. With no groups at all the answer is yes.
bool GroupsAllowRaycast(const Node* n) {
    for (const Node* p = n; p; p = p->Parent()) {
        bool stop = false;
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->blocksRaycasts) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

bool GroupsAllowInteraction(const Node* n) {
    for (const Node* p = n; p; p = p->Parent()) {
        bool stop = false;
        for (auto* g : p->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// ---------------------------------------------------------------- graphics

bool Graphic::RaycastHit(Vector2 screen) const { return RectTransformUtility::RectangleContainsScreenPoint(GetNode(), screen); }

void Image::SetNativeSize() {
    if (!sprite) return;
    GetNode()->SetSize(sprite->Size());
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
}

// Best fit tries sizes from the largest down, laying the text out again for each, and takes the
// first that fits in both directions. The smallest size is returned without a test, so text may
// still overflow at that size.
int Text::EffectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Vector2 size = GetNode()->Size();
    auto runs = ParseRichText(text, richText);
    ITextMetrics& m = TextMetrics::Get();
    for (int s = resizeTextMaxSize; s > resizeTextMinSize; --s) {
        auto lines = LayoutTextLines(runs, s, bold, horizontalOverflow == HorizontalWrapMode::Wrap ? size.x : 0);
        float h = static_cast<float>(lines.size()) * m.LineHeight(s) * lineSpacing;
        float w = 0;
        for (auto& l : lines) w = std::max(w, l.width);
        if (h <= size.y + 0.01f && w <= size.x + 0.01f) return s;
    }
    return resizeTextMinSize;
}

std::vector<TextLine> Text::Lines() const {
    float width = horizontalOverflow == HorizontalWrapMode::Wrap ? GetNode()->Size().x : 0;
    return LayoutTextLines(ParseRichText(text, richText), EffectiveFontSize(), bold, width);
}

// Measured at fontSize, not at the best-fit size, which depends on the node's present size and so
// can't decide that size.
float Text::PreferredWidth() const {
    auto lines = LayoutTextLines(ParseRichText(text, richText), fontSize, bold, 0);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return w;
}

float Text::PreferredHeight() const {
    float width = horizontalOverflow == HorizontalWrapMode::Wrap ? GetNode()->Size().x : 0;
    auto lines = LayoutTextLines(ParseRichText(text, richText), fontSize, bold, width);
    if (text.empty()) return TextMetrics::Get().LineHeight(fontSize) * lineSpacing;
    return static_cast<float>(lines.size()) * TextMetrics::Get().LineHeight(fontSize) * lineSpacing;
}

void Canvas::UpdateRoot() {
    Node* n = GetNode();
    if (n->Parent()) return;
    if (scaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // The two ratios are blended in log space so that doubling and halving weigh the same:
        // width at 2 times the reference, height at 1 and a match of 0.5 give 2^0.5, about 1.41. A
        // match of 0 follows the width, 1 the height.
        float lw = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
        float lh = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
        scaleFactor = std::pow(2.f, lw + (lh - lw) * matchWidthOrHeight);
    }
    if (scaleFactor <= 0) scaleFactor = 1;
    n->localScale = {scaleFactor, scaleFactor, 1};
    n->pivot = {0.5f, 0.5f};
    // The canvas size in its own units is the screen divided by the scale, so a 1920-pixel width
    // at scale 2 is 960 units wide.
    n->sizeDelta = {static_cast<float>(Screen::width) / scaleFactor, static_cast<float>(Screen::height) / scaleFactor};
    n->anchoredPosition = {static_cast<float>(Screen::width) / 2, static_cast<float>(Screen::height) / 2};
}

// ---------------------------------------------------------------- selectable / button / toggle

void Selectable::SetInteractable(bool v) {
    if (interactable == v) return;
    interactable = v;
    // A press in progress is dropped, or the widget would show as pressed when made interactable
    // again.
    if (!v) pressed = false;
    DoStateTransition();
}

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(GetNode()); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetNode()->GetComponent<Graphic>();
}
void Selectable::OnEnable() { DoStateTransition(); }
void Selectable::OnDisable() {
    pressed = false;
    hovered = false;
    DoStateTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on an unusable widget is ignored, whereas hover is recorded regardless, so the
    // highlight is right once the widget can be used again.
    if (!IsInteractable()) return;
    pressed = true;
    DoStateTransition();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    DoStateTransition();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    DoStateTransition();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    DoStateTransition();
}

bool Selectable::IsSelected() const { return GetNode() && Scene::Current().Events().CurrentSelected() == GetNode(); }

// Works the look out from the flags each time, with no memory of the last state, so callers change
// a flag first and call this after.
void Selectable::DoStateTransition() {
    // Disabled, then pressed, then selected, then highlighted, as the toolkit the game was made for.
    bool usable = IsInteractable();
    bool selected = usable && !pressed && IsSelected();
    if (transition == Transition::ColorTint) {
        tint = !usable    ? colors.disabledColor
               : pressed  ? colors.pressedColor
               : selected ? colors.selectedColor
               : hovered  ? colors.highlightedColor
                          : colors.normalColor;
    } else {
        tint = Color::White();
    }
    if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(targetGraphic)) {
            SpritePtr s;
            if (!usable)
                s = spriteState.disabledSprite;
            else if (pressed)
                s = spriteState.pressedSprite;
            else if (selected)
                s = spriteState.selectedSprite;
            else if (hovered)
                s = spriteState.highlightedSprite;
            // In the normal state s is still empty, which removes the sprite set for an earlier
            // state.
            img->overrideSprite = s;
        }
    }
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::SetIsOn(bool value) {
    // Setting the same value again runs no listeners, which keeps two toggles that follow each
    // other from looping. The graphic is updated before the event, so listeners find the new state
    // in place.
    if (isOn == value) return;
    isOn = value;
    UpdateGraphic();
    onValueChanged.Invoke(isOn);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateGraphic();
}
void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}
void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}
void Toggle::UpdateGraphic() {
    if (graphic) graphic->alphaMultiplier = isOn ? 1.f : 0.f;
}

// ---------------------------------------------------------------- scroll view

namespace {
// The content's rectangle in the view's space as it would stand at anchored position (0, 0).
Rect ContentRectAtZero(Node* view, Node* content) {
    // Moves the content to 0 for the measurement and puts it back, so callers can add any trial
    // position to the result. Two corners describe the rectangle as long as the content isn't
    // rotated against the view.
    Vector2 saved = content->anchoredPosition;
    content->anchoredPosition = {0, 0};
    Rect cr = content->LocalRect();
    Vector2 a = view->InverseTransformPoint(content->TransformPoint(cr.Min()));
    Vector2 b = view->InverseTransformPoint(content->TransformPoint(cr.Max()));
    content->anchoredPosition = saved;
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}
}  // namespace

// Gives how far pos lies beyond its limits, signed so that pos minus the result is in bounds.
Vector2 ScrollRect::Overshoot(Vector2 pos) const {
    if (!content) return {};
    Rect vr = View()->LocalRect();
    Rect c = ContentRectAtZero(View(), content);
    c.x += pos.x;
    c.y += pos.y;
    // For a view from 0 to 100 and content 300 long, a start of 20 leaves a gap of 20, and a start
    // of -220 ends at 80, giving -20. Content that fits has one resting place instead of a range.
    auto axis = [](float vmin, float vsize, float cmin, float csize, bool hangFromEnd) {
        if (csize <= vsize) return hangFromEnd ? (cmin + csize) - (vmin + vsize) : cmin - vmin;
        if (cmin > vmin) return cmin - vmin;
        if (cmin + csize < vmin + vsize) return (cmin + csize) - (vmin + vsize);
        return 0.f;
    };
    Vector2 off{};
    if (horizontal) off.x = axis(vr.x, vr.width, c.x, c.width, false);
    // Vertical lists hang from the top: content shorter than the view sticks to the top.
    if (vertical) off.y = axis(vr.y, vr.height, c.y, c.height, true);
    return off;
}

// 0 is left and bottom, 1 is right and top. Content that fits keeps the defaults, left and top.
// With a view 100 wide and content 300 wide starting 50 to its left, x is 50 / 200 = 0.25.
Vector2 ScrollRect::NormalizedPosition() const {
    if (!content) return {};
    Rect vr = View()->LocalRect();
    Rect c0 = ContentRectAtZero(View(), content);
    Vector2 pos = content->anchoredPosition;
    Vector2 out{0, 1};
    if (c0.width > vr.width) out.x = Mathf::Clamp01((vr.x - (c0.x + pos.x)) / (c0.width - vr.width));
    if (c0.height > vr.height) out.y = Mathf::Clamp01((vr.y - (c0.y + pos.y)) / (c0.height - vr.height));
    return out;
}

// The inverse of NormalizedPosition: with those same sizes, an x of 0.25 puts the content's left
// edge 50 before the view's. An axis where the content fits is left as it is, but listeners are
// still told.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    if (!content) return;
    Rect vr = View()->LocalRect();
    Rect c0 = ContentRectAtZero(View(), content);
    if (horizontal && c0.width > vr.width)
        content->anchoredPosition.x = vr.x - c0.x - Mathf::Clamp01(p.x) * (c0.width - vr.width);
    if (vertical && c0.height > vr.height)
        content->anchoredPosition.y = vr.y - c0.y - Mathf::Clamp01(p.y) * (c0.height - vr.height);
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging = true;
    velocity = {};
    // OnDrag works from these fixed starting points instead of adding up small moves, so rounding
    // does not build up during a long drag.
    dragStartPointer = e.position;
    dragStartContent = content->anchoredPosition;
    lastPosition = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging || !content) return;
    Vector3 scale = GetNode()->LossyScale();
    Vector2 delta = e.position - dragStartPointer;
    // Pointer positions are in screen pixels, content positions in local units: at a scale of 2, a
    // move of 100 pixels is 50 units.
    delta = {scale.x != 0 ? delta.x / scale.x : 0, scale.y != 0 ? delta.y / scale.y : 0};
    Vector2 pos = dragStartContent;
    if (horizontal) pos.x += delta.x;
    if (vertical) pos.y += delta.y;
    if (movementType != MovementType::Unrestricted) {
        // Clamped takes back the whole distance beyond the edge. Elastic movement keeps half of
        // it, so a pull of 40 past the edge shows 20.
        Vector2 over = Overshoot(pos);
        if (movementType == MovementType::Clamped)
            pos -= over;
        else
            pos -= over * 0.5f;  // resist past the edge
    }
    content->anchoredPosition = pos;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::PlaceIndicator() {
    if (!verticalIndicator) return;
    Rect vr = View()->LocalRect();
    Rect c0 = content ? ContentRectAtZero(View(), content) : Rect{};
    // Half a unit of slack: a text exactly as tall as its view does not scroll.
    const bool more = content && vertical && c0.height > vr.height + 0.5f;
    if (verticalIndicator->ActiveSelf() != more) verticalIndicator->SetActive(more);
    if (!more || !verticalIndicator->Parent()) return;
    const float length = std::min(vr.height, std::max(indicatorMinLength, vr.height * vr.height / c0.height));
    const float top = vr.y + vr.height - (1 - NormalizedPosition().y) * (vr.height - length);
    verticalIndicator->pivot = {1, 1};
    verticalIndicator->anchorMin = verticalIndicator->anchorMax = {0.5f, 0.5f};
    verticalIndicator->sizeDelta.y = length;
    Vector2 at =
        verticalIndicator->Parent()->InverseTransformPoint(View()->TransformPoint({vr.x + vr.width + indicatorOffset, top}));
    verticalIndicator->SetLocalPosition({at.x, at.y, verticalIndicator->localZ});
}

void ScrollRect::LateUpdate() {
    Move();
    PlaceIndicator();
}

void ScrollRect::Move() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    Vector2 pos = content->anchoredPosition;
    if (dragging) {
        if (inertia) velocity = Vector2::Lerp(velocity, (pos - lastPosition) / dt, std::min(1.f, dt * 10));
        lastPosition = pos;
        return;
    }
    Vector2 over = movementType == MovementType::Unrestricted ? Vector2{} : Overshoot(pos);
    bool moved = false;
    if (over.x != 0 || over.y != 0) {
        if (movementType == MovementType::Clamped)
            pos -= over;
        else
            pos -= over * std::min(1.f, dt / std::max(0.0001f, elasticity));
        velocity = {};
        moved = true;
    } else if (inertia && (std::fabs(velocity.x) > 1 || std::fabs(velocity.y) > 1)) {
        velocity = velocity * std::pow(decelerationRate, dt);
        Vector2 step = velocity * dt;
        if (!horizontal) step.x = 0;
        if (!vertical) step.y = 0;
        pos += step;
        moved = true;
    } else {
        velocity = {};
    }
    if (moved) {
        content->anchoredPosition = pos;
        onValueChanged.Invoke(NormalizedPosition());
    }
    lastPosition = pos;
}

// ---------------------------------------------------------------- layout

namespace {
bool IgnoresLayout(Node* n) {
    if (!(n->layoutRoles & Node::LayoutElementRole)) return false;
    auto* le = n->GetComponent<LayoutElement>();
    return le && le->Enabled() && le->ignoreLayout;
}
// Horizontal share 0 / 0.5 / 1 and vertical share (0 top, 1 bottom) of an alignment.
float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) / 2.f; }
float AlignYFromTop(TextAnchor a) {
    const int row = static_cast<int>(a) / 3;  // upper, middle, lower
    return static_cast<float>(row) / 2.f;
}
// Length of n cells of the given size with gaps between them.
float CellSpan(int n, float cell, float gap) {
    // 3 cells of 100 with gaps of 10 span 320; no cells span 0, not a negative gap.
    return static_cast<float>(n) * cell + static_cast<float>(std::max(0, n - 1)) * gap;
}

// Places a child by its top-left corner inside the parent (distances from the parent's top-left).
void PlaceChild(Node* child, float left, float top, float w, float h, bool setW, bool setH) {
    child->anchorMin = {0, 1};
    child->anchorMax = {0, 1};
    Vector2 s = child->sizeDelta;
    if (setW) s.x = w;
    if (setH) s.y = h;
    child->sizeDelta = s;
    Vector3 sc = child->localScale;
    // The y axis points up, hence the minus signs, and the position is that of the pivot: left 10,
    // top 20, size 100 by 40, pivot in the middle and scale 1 give (60, -40).
    child->anchoredPosition = {left + child->pivot.x * s.x * sc.x, -top - (1 - child->pivot.y) * s.y * sc.y};
}
}  // namespace

std::vector<Node*> LayoutGroup::LayoutChildren() const {
    std::vector<Node*> out;
    for (auto& c : GetNode()->Children())
        if (c->ActiveSelf() && !c->IsDestroyed() && !IgnoresLayout(c.get())) out.push_back(c.get());
    return out;
}

namespace Layout {
// The first enabled source with an answer wins: the LayoutElement, then a layout group, the text,
// the image's sprite. A negative preferred size means not set and falls through to the next.
float PreferredWidth(Node* n) {
    if (auto* le = n->GetComponent<LayoutElement>(); le && le->Enabled() && le->preferredWidth >= 0) return le->preferredWidth;
    if (auto* g = n->GetComponent<LayoutGroup>(); g && g->Enabled()) return g->PreferredSize().x;
    if (auto* t = n->GetComponent<Text>(); t && t->Enabled()) return t->PreferredWidth();
    if (auto* i = n->GetComponent<Image>(); i && i->Enabled() && i->sprite) return i->sprite->Size().x;
    return 0;
}
float PreferredHeight(Node* n) {
    if (auto* le = n->GetComponent<LayoutElement>(); le && le->Enabled() && le->preferredHeight >= 0) return le->preferredHeight;
    if (auto* g = n->GetComponent<LayoutGroup>(); g && g->Enabled()) return g->PreferredSize().y;
    if (auto* t = n->GetComponent<Text>(); t && t->Enabled()) return t->PreferredHeight();
    if (auto* i = n->GetComponent<Image>(); i && i->Enabled() && i->sprite) return i->sprite->Size().y;
    return 0;
}
}  // namespace Layout

// Sums along the main direction and takes the largest across it: vertical children of 40 and 60
// with spacing 10 and padding of 5 at both ends need 120. Children whose size isn't controlled
// count with their scaled size.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    auto kids = LayoutChildren();
    float main = 0, cross = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Node* k = kids[i];
        Vector2 size = k->Size();
        float w = childControlWidth ? Layout::PreferredWidth(k) : size.x * k->localScale.x;
        float h = childControlHeight ? Layout::PreferredHeight(k) : size.y * k->localScale.y;
        if (isVertical) {
            main += h;
            cross = std::max(cross, w);
        } else {
            main += w;
            cross = std::max(cross, h);
        }
        if (i + 1 < kids.size()) main += spacing;
    }
    float padMain =
        isVertical ? static_cast<float>(padding.top + padding.bottom) : static_cast<float>(padding.left + padding.right);
    float padCross =
        isVertical ? static_cast<float>(padding.left + padding.right) : static_cast<float>(padding.top + padding.bottom);
    return isVertical ? Vector2{cross + padCross, main + padMain} : Vector2{main + padMain, cross + padCross};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Vector2 size = GetNode()->Size();
    float innerW = size.x - static_cast<float>(padding.left + padding.right);
    float innerH = size.y - static_cast<float>(padding.top + padding.bottom);
    std::vector<float> mains, crosses;
    float total = 0;
    for (Node* k : kids) {
        Vector2 ks = k->Size();
        float w = childControlWidth ? Layout::PreferredWidth(k) : ks.x * k->localScale.x;
        float h = childControlHeight ? Layout::PreferredHeight(k) : ks.y * k->localScale.y;
        // Filling the cross direction needs control over the child's size; otherwise the child
        // keeps its own and is aligned.
        if (isVertical && childControlWidth && childForceExpandWidth) w = innerW;
        if (!isVertical && childControlHeight && childForceExpandHeight) h = innerH;
        mains.push_back(isVertical ? h : w);
        crosses.push_back(isVertical ? w : h);
        total += isVertical ? h : w;
    }
    float avail = isVertical ? innerH : innerW;
    float gaps = kids.empty() ? 0 : spacing * static_cast<float>(kids.size() - 1);
    bool expandMain = isVertical ? childForceExpandHeight : childForceExpandWidth;
    bool controlMain = isVertical ? childControlHeight : childControlWidth;
    float extra = avail - total - gaps;
    float perChildExtra = 0, slack = 0;
    if (extra > 0 && expandMain && !kids.empty()) {
        // Controlled children grow, others just get a longer slot: 300 of room for two of 100 with
        // no spacing gives sizes of 150, or slots of 150 around the old size. Without expansion
        // the rest becomes slack, and alignment shifts the children as one block.
        if (controlMain) {
            for (auto& m : mains) m += extra / static_cast<float>(kids.size());
        } else {
            perChildExtra = extra / static_cast<float>(kids.size());
        }
    } else if (extra > 0) {
        slack = extra;
    }
    float alignMain = isVertical ? AlignYFromTop(childAlignment) : AlignX(childAlignment);
    float alignCross = isVertical ? AlignX(childAlignment) : AlignYFromTop(childAlignment);
    float cursor = slack * alignMain;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Node* k = kids[i];
        float m = mains[i], c = crosses[i];
        float slot = m + perChildExtra;
        float offsetInSlot = (slot - m) * alignMain;
        float crossAvail = isVertical ? innerW : innerH;
        float crossOff = (crossAvail - c) * alignCross;
        Vector3 sc = k->localScale;
        // The sizes in m and c are as seen in the parent, while sizeDelta is before scaling, so a
        // controlled child at scale 0.5 that should fill 50 gets a size of 100.
        if (isVertical) {
            PlaceChild(k, static_cast<float>(padding.left) + crossOff, static_cast<float>(padding.top) + cursor + offsetInSlot,
                       c / (sc.x != 0 ? sc.x : 1), m / (sc.y != 0 ? sc.y : 1), childControlWidth, childControlHeight);
        } else {
            PlaceChild(k, static_cast<float>(padding.left) + cursor + offsetInSlot, static_cast<float>(padding.top) + crossOff,
                       m / (sc.x != 0 ? sc.x : 1), c / (sc.y != 0 ? sc.y : 1), childControlWidth, childControlHeight);
        }
        cursor += slot + spacing;
    }
}

void GridLayoutGroup::GridShape(int count, int& cols, int& rows) const {
    Vector2 size = GetNode()->Size();
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = (count + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (count + rows - 1) / rows;
    } else {
        // As many as fit along the start axis; a non-positive pitch fits everything in one line.
        auto fit = [count](float inner, float cell, float gap) {
            float most = static_cast<float>(std::max(1, count));
            if (cell + gap <= 0) return static_cast<int>(most);
            // n cells need n - 1 gaps, so one gap is added to the room: (320 + 10) / (100 + 10) =
            // 3. The 0.001 absorbs rounding, and the lower bound of 1 keeps the divisions below
            // from dividing by zero.
            return static_cast<int>(std::clamp(std::floor((inner + gap + 0.001f) / (cell + gap)), 1.f, most));
        };
        if (startAxis == Axis::Vertical) {
            rows = fit(size.y - static_cast<float>(padding.top + padding.bottom), cellSize.y, spacing.y);
            cols = (count + rows - 1) / rows;
        } else {
            cols = fit(size.x - static_cast<float>(padding.left + padding.right), cellSize.x, spacing.x);
            rows = (count + cols - 1) / cols;
        }
    }
    rows = std::max(rows, count > 0 ? 1 : 0);
}

Vector2 GridLayoutGroup::PreferredSize() {
    int count = static_cast<int>(LayoutChildren().size()), cols = 1, rows = 1;
    GridShape(count, cols, rows);
    return {static_cast<float>(padding.left + padding.right) + CellSpan(cols, cellSize.x, spacing.x),
            static_cast<float>(padding.top + padding.bottom) + CellSpan(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    int count = static_cast<int>(kids.size()), cols = 1, rows = 1;
    GridShape(count, cols, rows);
    Vector2 size = GetNode()->Size();
    float usedW = CellSpan(cols, cellSize.x, spacing.x);
    float usedH = CellSpan(rows, cellSize.y, spacing.y);
    float innerW = size.x - static_cast<float>(padding.left + padding.right);
    float innerH = size.y - static_cast<float>(padding.top + padding.bottom);
    // The grid is aligned as one block, so a part-filled last line is not centred by itself.
    float startX = static_cast<float>(padding.left) + (innerW - usedW) * AlignX(childAlignment);
    float startY = static_cast<float>(padding.top) + (innerH - usedH) * AlignYFromTop(childAlignment);
    for (int i = 0; i < count; ++i) {
        int cx, cy;
        // With 3 cells to a line, child 3 lands at column 0, row 1 when filling rows, and at
        // column 1, row 0 when filling columns. The start corner then mirrors the cell: with 2
        // rows and a lower corner, row 0 becomes row 1.
        if (startAxis == Axis::Horizontal) {
            cx = i % cols;
            cy = i / cols;
        } else {
            cx = i / rows;
            cy = i % rows;
        }
        if (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight) cx = cols - 1 - cx;
        if (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight) cy = rows - 1 - cy;
        PlaceChild(kids[static_cast<std::size_t>(i)], startX + static_cast<float>(cx) * (cellSize.x + spacing.x),
                   startY + static_cast<float>(cy) * (cellSize.y + spacing.y), cellSize.x, cellSize.y, true, true);
    }
}

namespace Layout {
namespace {
void LayoutNode(Node* n) {
    if (!n->ActiveInHierarchy()) return;
    if ((n->layoutRoles & (Node::LayoutFitter | Node::LayoutGroupRole)) == 0) {
        for (std::size_t i = 0; i < n->Children().size(); ++i) LayoutNode(n->Children()[i].get());
        return;
    }
    // The fit comes before the group, since SetLayout divides up the size just set, and the
    // children follow because their own groups need the size they were given.
    if (auto* f = (n->layoutRoles & Node::LayoutFitter) ? n->GetComponent<ContentSizeFitter>() : nullptr; f && f->Enabled()) {
        using FM = ContentSizeFitter::FitMode;
        Vector2 s = n->Size();
        if (f->horizontalFit == FM::PreferredSize) s.x = PreferredWidth(n);
        if (f->verticalFit == FM::PreferredSize) s.y = PreferredHeight(n);
        if (s != n->Size()) n->SetSize(s);
    }
    if (auto* g = (n->layoutRoles & Node::LayoutGroupRole) ? n->GetComponent<LayoutGroup>() : nullptr; g && g->Enabled())
        g->SetLayout();
    for (std::size_t i = 0; i < n->Children().size(); ++i) LayoutNode(n->Children()[i].get());
}
}  // namespace

void RebuildAll() {
    auto& roots = Scene::Current().Roots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Node* r = roots[i].get();
        if (!r->ActiveInHierarchy()) continue;
        // The canvas goes first, as the layout below it depends on its size.
        if (auto* c = r->GetComponent<Canvas>()) c->UpdateRoot();
        LayoutNode(r);
    }
}

// Lays out this branch at once, for code that needs sizes before the next full pass. Parents and
// the root canvas are not updated.
void ForceRebuildLayoutImmediate(Node* root) {
    if (root) LayoutNode(root);
}
}  // namespace Layout

}  // namespace Engine
