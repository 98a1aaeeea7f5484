/*
 * Stands in for an ad service on the desktop, with timers instead of a network. LoadAd starts a
 * slot's timer, IsReady compares it with the clock, and Show uses up the slot and builds a
 * full-screen overlay that counts down. The overlay reports back through OnOverlayClosed, which
 * starts the next load and raises the matching event. Banners skip the slots and are simply a
 * strip that exists or does not. Environment variables set the delays and simulate missing ads or
 * a missing connection.
 */
#include "platform/local/LocalAds.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Widgets.h"

namespace Engine::Local {

namespace {

// An unset or empty variable gives the fallback silently, while bad text also logs a warning. The
// whole string must be a finite number of at least 0: "2.5" is accepted, but "2.5s" is refused
// because parsing stops at the "s".
float EnvFloat(const char* name, float fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    float f = std::strtof(v, &end);
    if (end == v || *end != '\0' || !std::isfinite(f) || f < 0) {
        Log::Warning(std::string(name) + "=\"" + v + "\" is not a number of seconds; using " + std::to_string(fallback));
        return fallback;
    }
    return f;
}

// The match is exact and case-sensitive, so "TRUE" or "1 " counts as off.
bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return false;
    std::string s(v);
    return s == "1" || s == "true" || s == "yes" || s == "on";
}

// Any kind but Rewarded is named "interstitial"; Show has dealt with banners before it calls this.
const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

Node* MakeTopRoot(const std::string& name, int sortingOrder) {
    Node* root = Scene::Current().CreateRoot(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->overrideSorting = true;
    canvas->UpdateRoot();
    return root;
}

Text* AddText(Node* parent, const std::string& name, const std::string& text, int fontSize, Vector2 pos, Vector2 size) {
    Node* n = parent->CreateChild(name);
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    auto* t = n->AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::White();
    t->SetText(text);
    return t;
}

// The full-screen ad: counts down in real time, then reports that it finished.
class LocalAdOverlay : public Component {
public:
    // Held weakly so that an open overlay does not keep the ad service alive; if the service is
    // gone, closing just removes the node.
    std::weak_ptr<LocalAds> owner;
    AdKind kind = AdKind::Interstitial;
    float remaining = 0;
    Text* countdown = nullptr;
    bool closed = false;

    void Update() override {
        if (closed) return;
        // Unscaled time keeps the ad running while the game's time scale is 0.
        remaining -= Time::unscaledDeltaTime;
        if (remaining <= 0) {
            Close(true);
            return;
        }
        ShowRemaining();
    }
    void ShowRemaining() {
        // Rounding up shows 4.2 seconds as 5 and keeps "1" on screen until the time is over.
        if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
    }
    void Close(bool finished) {
        // The countdown and the close button can both end the ad; the flag lets only the first one
        // report, so a reward cannot be followed by a skip.
        if (closed) return;
        closed = true;
        GetNode()->Destroy();
        if (auto o = owner.lock()) o->OnOverlayClosed(kind, finished);
    }
};

// Keeps the banner strip 50 dp high whatever the canvas scale.
class LocalAdBanner : public Component {
public:
    Node* strip = nullptr;
    void LateUpdate() override {
        auto* canvas = GetNode()->GetComponent<Canvas>();
        // A missing canvas or a scale of 0 falls back to 1, which avoids dividing by zero.
        float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
        // Converts dp to pixels (160 dpi is 1 pixel per dp) and then to canvas units: at 320 dpi
        // with scale 2, 50 dp is 100 pixels, or 50 units. The width of 0 adds nothing to the
        // anchors, which already span the parent.
        if (strip) strip->sizeDelta = {0, LocalAds::BANNER_HEIGHT_DP * Screen::dpi / 160.f / scale};
    }
};

}  // namespace

// Each field's own default serves as the fallback for its variable.
LocalAdsSettings LocalAdsSettings::FromEnvironment() {
    LocalAdsSettings s;
    s.loadSeconds = EnvFloat("GV_ADS_LOAD_SECONDS", s.loadSeconds);
    s.showSeconds = EnvFloat("GV_ADS_SHOW_SECONDS", s.showSeconds);
    s.notReady = EnvFlag("GV_ADS_NOT_READY");
    s.noInternet = EnvFlag("GV_NO_INTERNET");
    return s;
}

LocalAds::LocalAds(LocalAdsSettings s) : settings(s) {}

LocalAds::~LocalAds() {
    // The scene may already be gone at exit; nodes of a live scene are cleaned up.
    if (Node* n = overlay.Get()) n->Destroy();
    if (Node* n = banner.Get()) n->Destroy();
}

// The object has to be owned by a shared_ptr, because Show passes weak_from_this() to the overlay.
// A null device leaves the platform's current one in place.
std::shared_ptr<LocalAds> LocalAds::Install(LocalAdsSettings s, std::shared_ptr<IDevice> device) {
    auto ads = std::make_shared<LocalAds>(s);
    Platform::SetAds(ads);
    if (device) Platform::SetDevice(s.noInternet ? std::make_shared<NoInternetDevice>(std::move(device)) : std::move(device));
    return ads;
}

double LocalAds::Now() { return Time::realtimeSinceStartup; }

void LocalAds::Initialize() {
    LoadAd(AdKind::Interstitial);
    LoadAd(AdKind::Rewarded);
}

void LocalAds::LoadAd(AdKind kind) {
    if (kind == AdKind::Banner) return;
    Slot& slot = SlotFor(kind);
    // The flag stays set after the ad has become ready and is cleared only by Show, so repeated
    // calls neither restart the timer nor discard a waiting ad. With loadSeconds 2, a call at 10 s
    // makes the ad ready from 12 s on.
    if (slot.loading) return;
    slot.loading = true;
    slot.readyAt = Now() + settings.loadSeconds;
}

bool LocalAds::IsReady(AdKind kind) {
    if (kind == AdKind::Banner) return !settings.noInternet;
    // An open overlay blocks both kinds, so two full-screen ads cannot overlap. The banner above
    // depends on the connection setting alone.
    if (settings.notReady || settings.noInternet || overlay.Valid()) return false;
    Slot& slot = SlotFor(kind);
    return slot.loading && Now() >= slot.readyAt;
}

void LocalAds::Show(AdKind kind) {
    if (kind == AdKind::Banner) {
        ShowBanner(true);
        return;
    }
    if (!IsReady(kind)) {
        Log::Warning(std::string("Desktop ads: no ") + KindName(kind) + " ad is ready");
        return;
    }
    // Without this reset the LoadAd call after closing would return early, and the same ad would
    // count as ready again at once.
    SlotFor(kind).loading = false;  // this ad is used up; the next loads after it closes

    Node* root = MakeTopRoot("Local Ad Overlay", OVERLAY_SORTING_ORDER);
    Node* shade = root->CreateChild("Shade");
    shade->StretchToParent();
    auto* shadeImage = shade->AddComponent<Image>();
    shadeImage->color = Color(0.05f, 0.05f, 0.08f, 0.96f);  // catches every tap under the ad

    AddText(root, "Title", kind == AdKind::Rewarded ? "보상형 광고 (데스크톱)" : "전면 광고 (데스크톱)", 36, {0, 160}, {520, 60});
    auto* overlayComp = root->AddComponent<LocalAdOverlay>();
    overlayComp->owner = weak_from_this();
    overlayComp->kind = kind;
    overlayComp->remaining = settings.showSeconds;
    overlayComp->countdown = AddText(root, "Countdown", "", 96, {0, 0}, {300, 140});
    // Fills in the number now, so the label is not blank until the overlay's first Update.
    overlayComp->ShowRemaining();

    Node* close = root->CreateChild("Close");
    close->anchorMin = close->anchorMax = {1, 1};
    close->pivot = {1, 1};
    close->anchoredPosition = {-20, -20};
    close->sizeDelta = {80, 80};
    auto* closeImage = close->AddComponent<Image>();
    closeImage->color = Color(1, 1, 1, 0.25f);
    closeImage->cornerRadius = 40;
    auto* closeButton = close->AddComponent<Button>();
    closeButton->targetGraphic = closeImage;
    AddText(close, "Label", "X", 40, {0, 0}, {80, 80});
    // The handler keeps a checked reference instead of a raw pointer, so a click after the overlay
    // is gone does nothing.
    Ref<Component> comp(overlayComp, overlayComp->AliveToken());
    closeButton->onClick.Add([comp] {
        if (auto* o = static_cast<LocalAdOverlay*>(comp.Get())) o->Close(false);
    });
    overlay = root->GetRef();
}

void LocalAds::OnOverlayClosed(AdKind kind, bool finished) {
    // The reference is cleared and the next load started before the events, so a subscriber that
    // calls IsReady or Show is not held back by the overlay that just closed. An interstitial
    // counts as completed even when closed early; a rewarded ad closed early raises the skipped
    // event instead.
    overlay = {};
    LoadAd(kind);
    if (kind == AdKind::Interstitial)
        onInterstitialCompleted.Invoke();
    else if (finished)
        onRewardedCompleted.Invoke();
    else
        onRewardedSkipped.Invoke();
}

void LocalAds::ShowBanner(bool visible) {
    // Without a connection, a request to show acts as a request to hide and removes an existing
    // strip.
    bannerVisible = visible && !settings.noInternet;
    if (!bannerVisible) {
        if (Node* n = banner.Get()) n->Destroy();
        banner = {};
        return;
    }
    // Showing the banner again keeps the existing strip instead of stacking a second one.
    if (banner.Valid()) return;
    // One sorting step below the overlay, so a full-screen ad covers the banner.
    Node* root = MakeTopRoot("Local Ad Banner", OVERLAY_SORTING_ORDER - 1);
    Node* strip = root->CreateChild("Strip");
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    strip->anchoredPosition = {0, 0};
    auto* image = strip->AddComponent<Image>();
    image->color = Color(0.93f, 0.93f, 0.88f);
    Text* label = AddText(strip, "Label", "광고 배너 (데스크톱)", 20, {0, 0}, {0, 0});
    label->color = Color(0.3f, 0.3f, 0.3f);
    label->GetNode()->StretchToParent();
    root->AddComponent<LocalAdBanner>()->strip = strip;
    // Called directly once so that the strip has its height at once instead of after the next
    // LateUpdate.
    root->GetComponent<LocalAdBanner>()->LateUpdate();
    banner = root->GetRef();
}

// The result is in screen pixels, not canvas units: 100 at 320 dpi, whatever the canvas scale, and
// 0 while no banner exists.
float LocalAds::BannerHeight() { return banner.Valid() ? BANNER_HEIGHT_DP * Screen::dpi / 160.f : 0.f; }

}  // namespace Engine::Local
