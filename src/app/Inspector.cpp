/*
 * Answers what a player could see and tap right now by reading the live scene tree, the screen and
 * popup managers and the save. Walk gathers active nodes in scene order, Tappable narrows them to
 * controls a finger would reach, and DumpLines joins the answers into lines of text. Nothing is
 * cached, so each call reflects the scene at that moment. The node pointers handed out still
 * belong to the scene tree.
 */
#include "app/Inspector.h"

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/Popup.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"

namespace Gridverse::Inspector {

using namespace Engine;
using Quillhaven::GameScreens::GameScreen;
using Quillhaven::GameScreens::ScreenMgr;
using Quillhaven::Popups::PopupMgr;

namespace {

// Drawn at all: every group above lets some alpha through and the text's colour is not clear.
bool Visible(const Node* node, const Graphic* graphic) {
    // The two alphas multiply: a colour alpha of 0.5 with a multiplier of 0.01 gives 0.005, which
    // counts as not drawn.
    if (!node->ActiveInHierarchy() || graphic->color.a * graphic->alphaMultiplier <= 0.01f) return false;
    for (const Node* n = node; n; n = n->Parent()) {
        const auto* group = n->GetComponent<CanvasGroup>();
        if (group && group->alpha <= 0.01f) return false;
        // The group's own alpha was tested just above, so a group that ignores its parents can
        // still hide the node; only the groups above it stop counting.
        if (group && group->ignoreParentGroups) break;
    }
    return true;
}

// Something of the control is drawn: its box, or its icon or label (a ghost button has no box).
bool ShowsSomething(const Node* node) {
    if (!node->ActiveInHierarchy()) return false;
    if (auto* g = node->GetComponent<Graphic>(); g && Visible(node, g)) return true;
    for (auto& child : node->Children())
        if (ShowsSomething(child.get())) return true;
    return false;
}

// Starts at the node itself, so a text sitting on the same node as the control counts as inside.
// DumpLines uses this to keep labels out of the text lines.
bool InsideControl(const Node* node) {
    for (const Node* n = node; n; n = n->Parent())
        if (n->GetComponent<Selectable>()) return true;
    return false;
}

}  // namespace

bool InMovingPopup(const Node* node) {
    // Goes on past a settled popup, since one further up may still be moving and carry this one
    // along.
    for (const Node* n = node; n; n = n->Parent()) {
        auto* popup = n->GetComponent<Quillhaven::Popups::Popup>();
        if (popup && popup->PopupAnimation() && !popup->PopupAnimation()->Settled()) return true;
    }
    return false;
}

namespace {

// Shown (not shrunk or faded away, as a used letter button is), at rest, and a tap at its centre
// would reach it (nothing above covers it).
bool Tappable(Node* node, const Selectable* control, bool atRest = true) {
    if (!node->ActiveInHierarchy() || !control->IsInteractable()) return false;
    bool moving = InMovingPopup(node);
    if (moving && atRest) return false;
    Rect r = node->WorldRect();
    // Under 2 units on either side counts as shrunk away: 40 x 1.5 is refused.
    if (r.width < 2 || r.height < 2) return false;
    if (!ShowsSomething(node)) return false;
    if (moving) return true;  // where it will be at rest is not known yet
    Node* top = Scene::Current().Events().RaycastTop(node->WorldRect().Center());
    // The topmost hit may be a part of the control, such as a label drawn over its box, so
    // anything belonging to the node is accepted.
    return top && top->IsChildOf(node);
}

void Walk(Node* node, std::vector<Node*>& out) {
    // An inactive or destroyed node cuts off its whole subtree; parents come before their children
    // in out.
    if (!node->ActiveInHierarchy() || node->IsDestroyed()) return;
    out.push_back(node);
    for (auto& child : node->Children()) Walk(child.get(), out);
}

std::vector<Node*> ActiveNodes() {
    std::vector<Node*> nodes;
    for (auto& root : Scene::Current().Roots()) Walk(root.get(), nodes);
    return nodes;
}

}  // namespace

std::string CurrentScreen() {
    if (!ScreenMgr::Instantiated()) return "none";
    GameScreen* screen = ScreenMgr::Instance()->GetCurrentScreen();
    return screen ? GameScreen::ScreenIDName(screen->ID()) : "none";
}

std::vector<std::string> OpenPopups() {
    std::vector<std::string> names;
    if (!PopupMgr::Instantiated()) return names;
    auto* machine = PopupMgr::Instance()->StateMachine();
    if (!machine) return names;
    for (auto* popup : machine->ActiveStates()) names.push_back(popup->Name());
    return names;
}

std::optional<int> Coins() {
    auto& save = Quillhaven::Crossword::Save::SaveMgr::Instance();
    // No value is not the same as zero coins: it means the balance is not known yet.
    if (!save.Loaded()) return std::nullopt;
    return save.GetCoin();
}

std::optional<std::string> TextOf(const Node* node) {
    if (!node) return std::nullopt;
    // The node's own text wins even when it is empty; the children are then not searched.
    if (auto* text = node->GetComponent<Text>()) return text->GetText();
    for (auto& child : node->Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (auto t = TextOf(child.get())) return t;
    }
    return std::nullopt;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The three characters A, line break, B become A\nB on one line, and carriage returns
        // vanish. Backslashes already in the text are not doubled, so this cannot be reversed.
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::vector<Node*> TappableControls(Node* under, bool atRest) {
    std::vector<Node*> nodes, controls;
    if (under)
        Walk(under, nodes);
    else
        nodes = ActiveNodes();
    for (Node* n : nodes) {
        auto* control = n->GetComponent<Selectable>();
        if (control && Tappable(n, control, atRest)) controls.push_back(n);
    }
    return controls;
}

Node* FindControl(const std::string& path, const std::string& label, bool atRest) {
    Node* under = Scene::Current().Find(path);
    if (!under) return nullptr;
    // A control without any text has the label "", so an empty label finds the first such control.
    for (Node* n : TappableControls(under, atRest))
        if (Escaped(TextOf(n).value_or("")) == label) return n;
    return nullptr;
}

std::vector<std::string> DumpLines() {
    std::vector<std::string> lines;
    lines.push_back("screen: " + CurrentScreen());
    std::string popups;
    for (const auto& name : OpenPopups()) popups += (popups.empty() ? "" : " ") + name;
    lines.push_back("popups: " + (popups.empty() ? std::string("none") : popups));
    auto coins = Coins();
    lines.push_back("coins: " + (coins ? std::to_string(*coins) : std::string("none")));
    for (Node* n : TappableControls(nullptr)) lines.push_back("control: " + n->Path() + " | " + Escaped(TextOf(n).value_or("")));
    std::vector<Node*> nodes = ActiveNodes();
    for (Node* n : nodes) {
        auto* text = n->GetComponent<Text>();
        // Text inside a control is left out even when that control cannot be tapped now, so a
        // disabled button's label appears on neither kind of line.
        if (!text || text->GetText().empty() || !Visible(n, text) || InsideControl(n)) continue;
        lines.push_back("text: " + n->Path() + " | " + Escaped(text->GetText()));
    }
    return lines;
}

}  // namespace Gridverse::Inspector
