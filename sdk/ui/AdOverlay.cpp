/*
 * Draws the local ad service's state on a canvas: a strip for each drawn banner, an input blocker
 * and a full-screen card with countdown and buttons. Awake builds the fixed objects, and each
 * LateUpdate copies the service's current state into them, so the ad's timing stays with the
 * service. Clicks go the other way, from the buttons into the service, and their effect appears on
 * a later refresh. Banner strips are made on demand and kept by ad unit id. The service is reached
 * through Service(), which gives null once its lifetime token has expired.
 */
#include "sdk/ui/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"
#include "sdk/ads/LocalAdService.h"

#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace sdk {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::UiImage;
using engine::UiRect;
using engine::Vector2;

// Reference units of the 1080x1920 portrait canvas. A banner is the usual 320x50 creative at about
// 2.7 pixels a point, on a strip across the screen that shows the unit's background colour.
constexpr Vector2 kBannerCreative{864.0f, 135.0f};
constexpr float kBannerStripHeight = 150.0f;
constexpr Vector2 kCard{920.0f, 1300.0f};

const Color kBlocker{0.02f, 0.02f, 0.04f, 0.85f};
const Color kCardColor{0.97f, 0.97f, 0.98f, 1.0f};
const Color kBadge{1.0f, 0.80f, 0.10f, 1.0f};
const Color kInk{0.12f, 0.12f, 0.15f, 1.0f};
const Color kMuted{0.42f, 0.42f, 0.46f, 1.0f};
const Color kCounting{0.95f, 0.55f, 0.10f, 1.0f};
const Color kDone{0.15f, 0.68f, 0.30f, 1.0f};
const Color kTrack{0.85f, 0.85f, 0.88f, 1.0f};
const Color kLink{0.16f, 0.45f, 0.95f, 1.0f};
const Color kCreative{0.92f, 0.92f, 0.94f, 1.0f};

GameObject* Child(const std::string& name, Transform& parent) { return GameObject::Create(name, &parent); }

// Reuses a UiRect already on the object and adds one only when there is none. Size and position
// are both overwritten.
UiRect& Place(GameObject& object, Vector2 size, Vector2 anchored) {
    UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) rect = object.AddComponent<UiRect>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(anchored);
    return *rect;
}

UiImage* Image(const std::string& name, Transform& parent, Vector2 size, Vector2 anchored, const Color& color,
               const std::shared_ptr<engine::Sprite>& sprite = nullptr) {
    GameObject* o = Child(name, parent);
    auto* image = o->AddComponent<UiImage>();
    Place(*o, size, anchored);
    image->color = color;
    // Sliced drawing keeps the sprite's rounded corners at their own size while the middle
    // stretches; without a sprite the image stays a plain rectangle.
    if (sprite) {
        image->SetSprite(sprite);
        image->type = engine::ImageType::Sliced;
    }
    return image;
}

engine::Text* Label(const std::string& name, Transform& parent, Vector2 size, Vector2 anchored, float fontSize,
                    const Color& color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* o = Child(name, parent);
    auto* text = o->AddComponent<engine::Text>();
    Place(*o, size, anchored);
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = alignment;
    // Labels do not take the pointer, so a caption lying over a button leaves the click to the
    // button.
    text->raycastTarget = false;
    return text;
}

// A label filling its parent.
engine::Text* Caption(Transform& parent, const std::string& text, float fontSize, const Color& color) {
    // Size and position are left at zero because Stretch on the next line fits the label to its
    // parent.
    engine::Text* label = Label("Label", parent, {}, {}, fontSize, color);
    label->GetUiRect().Stretch();
    label->text = text;
    return label;
}

void Fill(GameObject& object) {
    UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) rect = object.AddComponent<UiRect>();
    rect->Stretch();
}

// Refresh runs every frame, so the active state is touched only when it really changes.
void Show(GameObject& object, bool shown) {
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}

// Where in the banner area a position puts its strip (vertically) and its creative (across).
Vector2 AnchorOf(BannerPosition position) {
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. A value
    // outside the enumerators falls through to bottom centre.
    switch (position) {
        case BannerPosition::TopLeft: return {0.0f, 1.0f};
        case BannerPosition::TopCenter: return {0.5f, 1.0f};
        case BannerPosition::TopRight: return {1.0f, 1.0f};
        case BannerPosition::CenterLeft: return {0.0f, 0.5f};
        case BannerPosition::Centered: return {0.5f, 0.5f};
        case BannerPosition::CenterRight: return {1.0f, 0.5f};
        case BannerPosition::BottomLeft: return {0.0f, 0.0f};
        case BannerPosition::BottomCenter: return {0.5f, 0.0f};
        case BannerPosition::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

std::string WholeSeconds(double seconds) {
    // Rounds up, so 2.3 shows as 3 and the number drops only when a full second has gone. The tiny
    // subtraction keeps 3.0000000001 from showing as 4, and negative times show as 0.
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, seconds) - 1e-9)));
}

}  // namespace

AdOverlay* AdOverlay::Create(LocalAdService& ads) {
    GameObject* root = GameObject::Create("Ad Overlay");
    // The overlay outlives scene changes, so it may also outlive the service; SetService takes a
    // lifetime token for that case.
    root->MarkPersistent();
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->SetService(&ads);
    return overlay;
}

void AdOverlay::SetService(LocalAdService* ads) {
    _ads = ads;
    // Holds only a weak reference, so the overlay does not keep the service alive. Without a
    // service the token is empty and counts as expired.
    _adsLifetime = ads ? ads->Lifetime() : std::weak_ptr<const void>{};
    // Works before Awake too: the object references are still empty, so the refresh finds no panel
    // to fill and no area to put banners in, and a later one catches up.
    Refresh();
}

// The raw pointer may dangle after the service ends, so other methods go through this check
// instead of using _ads directly.
LocalAdService* AdOverlay::Service() const { return _adsLifetime.expired() ? nullptr : _ads; }

void AdOverlay::Awake() {
    GameObject& root = GetGameObject();
    auto* canvas = root.GetComponent<engine::Canvas>();
    if (!canvas) canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    if (!root.GetComponent<engine::UiRaycaster>()) root.AddComponent<engine::UiRaycaster>();
    // Needed before Build, which passes this sprite to the card, badges and buttons. MakeBanner
    // uses it later as well.
    _rounded = engine::Sprite::RoundedRect(64, 20);
    Build();
    Refresh();
}

void AdOverlay::LateUpdate() { Refresh(); }

// Creates the fixed objects once and keeps references to those that change. Texts, colours and
// visibility that depend on the ad are left to RefreshFullScreen. The order of creation is the
// drawing order: banners, blocker, panel.
void AdOverlay::Build() {
    Transform& root = GetTransform();

    // Drawn first: a full-screen ad covers the banners, as it does on a phone.
    GameObject* banners = Child("Banners", root);
    banners->AddComponent<engine::SafeArea>();
    Fill(*banners);
    _bannerArea = banners;

    GameObject* blocker = Child("Blocker", root);
    // Hangs directly under the root, not in a safe area, so it dims and blocks the whole screen,
    // including the edges around a notch.
    _blocker = blocker->AddComponent<UiImage>();
    _blocker->color = kBlocker;
    _blocker->raycastTarget = true;
    Fill(*blocker);

    GameObject* panel = Child("Full-Screen Ad", root);
    panel->AddComponent<engine::SafeArea>();
    Fill(*panel);
    _panel = panel;

    UiImage* card = Image("Card", panel->GetTransform(), kCard, {0.0f, -20.0f}, kCardColor, _rounded);
    Transform& c = card->GetTransform();
    // Positions on the card count from its centre, so its upper edge is at 1300 / 2 = 650. The
    // badge at top - 80 sits at 570 and the title at top - 230 at 420.
    float top = kCard.y * 0.5f;
    UiImage* badge = Image("Ad Badge", c, {130.0f, 72.0f}, {-kCard.x * 0.5f + 110.0f, top - 80.0f}, kBadge, _rounded);
    Caption(badge->GetTransform(), "Ad", 48.0f, kInk);
    _format = Label("Format", c, {600.0f, 72.0f}, {60.0f, top - 80.0f}, 44.0f, kMuted, TextAnchor::MiddleLeft);
    Label("Title", c, {840.0f, 130.0f}, {0.0f, top - 230.0f}, 92.0f, kInk)->text = "Placeholder ad";
    Label("Note", c, {800.0f, 150.0f}, {0.0f, top - 380.0f}, 40.0f, kMuted)->text =
        "The local ad service shows this in place of a real ad. Nothing comes from the network.";
    _countdown = Label("Countdown", c, {500.0f, 260.0f}, {0.0f, 10.0f}, 220.0f, kCounting);
    _status = Label("Status", c, {880.0f, 130.0f}, {0.0f, -170.0f}, 42.0f, kInk);
    UiImage* track = Image("Progress", c, {760.0f, 24.0f}, {0.0f, -275.0f}, kTrack);
    track->raycastTarget = false;
    // The bar fills its track completely; progress is shown by the fill amount, which cuts it
    // horizontally, and not by changing its width.
    _progress = Image("Fill", track->GetTransform(), {}, {}, kCounting);
    _progress->GetUiRect().Stretch();
    _progress->type = engine::ImageType::Filled;
    _progress->fillMethod = engine::FillMethod::Horizontal;
    _progress->raycastTarget = false;

    UiImage* learn = Image("Learn More", c, {560.0f, 130.0f}, {0.0f, -430.0f}, kLink, _rounded);
    Caption(learn->GetTransform(), "Learn more", 52.0f, Color::white);
    _learnMore = learn->GetGameObject().AddComponent<engine::Button>();
    _learnMore->onClick.AddListener(
        [this] {
            // The service is looked up at the time of the click, not when the listener is added,
            // so a click after the service has gone does nothing.
            if (LocalAdService* ads = Service()) ads->ClickAd();
        },
        this);
    _details = Label("Details", c, {860.0f, 60.0f}, {0.0f, -kCard.y * 0.5f + 60.0f}, 32.0f, kMuted);

    // Top right of the safe area, outside the card: where players look for it.
    UiImage* close = Image("Close Button", panel->GetTransform(), {240.0f, 110.0f}, {}, Color::white, _rounded);
    UiRect& closeRect = close->GetUiRect();
    // Anchors and pivot all sit in the upper right corner, so the offset below leaves a gap of 40
    // units to the right and upper edges at any screen size.
    closeRect.anchorMin = closeRect.anchorMax = closeRect.pivot = {1.0f, 1.0f};
    closeRect.SetAnchoredPosition({-40.0f, -40.0f});
    Caption(close->GetTransform(), "Close", 48.0f, kInk);
    _close = close->GetGameObject().AddComponent<engine::Button>();
    _close->onClick.AddListener(
        [this] {
            // Only asks the service to close; the panel disappears when a later refresh finds no
            // placeholder.
            if (LocalAdService* ads = Service()) ads->CloseAd();
        },
        this);
}

void AdOverlay::Refresh() {
    // Resolved once so both halves see the same service. Null hides the full-screen ad and removes
    // the banner strips.
    LocalAdService* ads = Service();
    RefreshFullScreen(ads);
    RefreshBanners(ads);
}

void AdOverlay::RefreshFullScreen(const LocalAdService* ads) {
    std::optional<LocalAdService::Placeholder> p;
    if (ads) p = ads->CurrentPlaceholder();
    // From the show request on, before the ad is up: the game's input is already not its own.
    bool blocking = ads && ads->IsShowingFullScreenAd();
    if (UiImage* blocker = _blocker.Get()) {
        Show(blocker->GetGameObject(), blocking);
        // Between the show request and the placeholder's arrival the blocker takes input. Once the
        // placeholder is there, its own flag decides, so the dimming can be visible while input
        // passes through.
        blocker->raycastTarget = !p || p->swallowsInput;
    }
    GameObject* panel = _panel.Get();
    if (!panel) return;
    Show(*panel, p.has_value());
    // Past this point ads is not null, because a placeholder can only have come from it.
    if (!p) return;

    const AdsConfig& config = ads->Config();
    bool rewarded = p->format == AdFormat::Rewarded;
    double total = rewarded ? config.rewardedSeconds : config.interstitialSeconds;
    bool counting = p->secondsLeft > 0.0;
    std::string reward = std::to_string(config.rewardAmount) + " " + config.rewardLabel;

    std::string status;
    // The order of the cases matters. An earned reward is tested first, so any other rewarded ad
    // still warns that closing forfeits it, even when it can be closed. For an interstitial, the
    // waiting text needs both a locked close and time left.
    if (rewarded && p->rewardEarned)
        status = "Earned " + reward + ". Close when ready.";
    else if (rewarded)
        status = "Reward in " + WholeSeconds(p->secondsLeft) + " s. Closing now forfeits it.";
    else if (!p->canClose && counting)
        status = "You can close this ad in " + WholeSeconds(p->secondsLeft) + " s.";
    else
        status = "You can close this ad now.";

    if (engine::Text* t = _format.Get()) t->text = rewarded ? "Rewarded ad" : "Interstitial ad";
    if (engine::Text* t = _countdown.Get()) {
        t->text = counting ? WholeSeconds(p->secondsLeft) : "\u2713";
        t->color = counting ? kCounting : kDone;
    }
    if (engine::Text* t = _status.Get()) t->text = status;
    if (UiImage* fill = _progress.Get()) {
        // The share of time passed: with 5 seconds in total and 2 left the bar stands at 1 - 2 / 5
        // = 0.6. A total of zero shows a full bar instead of dividing by zero.
        fill->SetFillAmount(total > 0.0 ? static_cast<float>(1.0 - p->secondsLeft / total) : 1.0f);
        fill->color = counting ? kCounting : kDone;
    }
    if (engine::Text* t = _details.Get()) {
        t->text = "unit " + p->adUnitId + "  \u00b7  " + config.networkName + " network";
    }
    // Close stays hidden until the service allows closing, so there is no button to press before
    // then.
    if (engine::Button* b = _close.Get()) Show(b->GetGameObject(), p->canClose);
}

// Builds one banner's objects without placing them by position or choosing the strip's background;
// RefreshBanners does both. Returns null while there is no banner area, and the caller tries again
// on the next refresh.
engine::UiImage* AdOverlay::MakeBanner(const std::string& adUnitId) {
    GameObject* area = _bannerArea.Get();
    if (!area) return nullptr;
    // The width is zero here because the strip's anchors are later spread across the area, which
    // gives it the full width.
    UiImage* strip = Image("Banner " + adUnitId, area->GetTransform(), {0.0f, kBannerStripHeight}, {}, Color::clear);
    // The strip takes the pointer as the banner's view would; only the creative counts a click.
    UiImage* creative = Image("Creative", strip->GetTransform(), kBannerCreative, {}, kCreative, _rounded);
    Transform& c = creative->GetTransform();
    UiImage* badge = Image("Ad Badge", c, {90.0f, 54.0f}, {-kBannerCreative.x * 0.5f + 70.0f, 0.0f}, kBadge, _rounded);
    Caption(badge->GetTransform(), "Ad", 34.0f, kInk);
    Label("Label", c, {660.0f, 100.0f}, {60.0f, 0.0f}, 40.0f, kInk, TextAnchor::MiddleLeft)->text =
        "Banner ad  \u00b7  placeholder";
    auto* button = creative->GetGameObject().AddComponent<engine::Button>();
    button->onClick.AddListener(
        [this, adUnitId] {
            if (LocalAdService* ads = Service()) ads->ClickBanner(adUnitId);
        },
        this);
    return strip;
}

// Brings the strips in line with the service's list: makes missing ones, hides those not drawn,
// updates the rest, then removes strips whose unit is no longer listed.
void AdOverlay::RefreshBanners(const LocalAdService* ads) {
    std::set<std::string> listed;
    if (ads)
        for (const AdServiceBase::Banner& banner : ads->Banners()) {
            listed.insert(banner.adUnitId);
            // Creates an empty slot for a unit seen for the first time, even if its banner is not
            // drawn yet.
            engine::Ref<UiImage>& slot = _banners[banner.adUnitId];
            if (!banner.Drawn()) {
                // A banner that is listed but not drawn keeps its strip, so showing it again needs
                // no rebuilding.
                if (UiImage* strip = slot.Get()) Show(strip->GetGameObject(), false);
                continue;
            }
            // Also true when the strip was destroyed from elsewhere, in which case a new one is
            // made.
            if (!slot) slot = MakeBanner(banner.adUnitId);
            UiImage* strip = slot.Get();
            if (!strip) continue;
            Show(strip->GetGameObject(), true);
            strip->color = banner.background;
            Vector2 at = AnchorOf(banner.position);
            UiRect& rect = strip->GetUiRect();
            // Both anchors share one height and span 0 to 1 across, so a sizeDelta width of 0
            // means full width. The matching pivot keeps the strip inside the area: for TopRight,
            // y is 1 and the strip hangs down from the upper edge.
            rect.anchorMin = {0.0f, at.y};
            rect.anchorMax = {1.0f, at.y};
            rect.pivot = {0.5f, at.y};
            rect.sizeDelta = {0.0f, kBannerStripHeight};
            Transform& t = strip->GetTransform();
            // Relies on the creative being the strip's first child, as MakeBanner creates it. Only
            // its horizontal place follows the position: TopRight gives x = 1, which puts it flush
            // right and centred in the strip's height.
            if (t.ChildCount() > 0)
                if (auto* creative = t.GetChild(0)->GetGameObject().GetComponent<UiRect>())
                    creative->anchorMin = creative->anchorMax = creative->pivot = {at.x, 0.5f};
        }
    // A destroyed banner (or a service gone) leaves nothing behind.
    for (auto it = _banners.begin(); it != _banners.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        // The object may already be gone, in which case only the map entry is left to remove.
        if (UiImage* strip = it->second.Get()) engine::Destroy(&strip->GetGameObject());
        // erase returns the next entry, which keeps the loop valid while it removes.
        it = _banners.erase(it);
    }
}

bool AdOverlay::IsBlockingInput() const {
    UiImage* blocker = _blocker.Get();
    // A visible blocker is not enough: its raycastTarget is off when the current placeholder lets
    // input through.
    return blocker && blocker->IsActiveAndEnabled() && blocker->raycastTarget;
}

bool AdOverlay::IsFullScreenAdShown() const {
    GameObject* panel = _panel.Get();
    // Differs from IsBlockingInput: the panel appears only with a placeholder, while blocking can
    // begin at the show request.
    return panel && panel->ActiveInHierarchy();
}

// These accessors give null before Build has run and after the object is destroyed.
engine::Button* AdOverlay::CloseButton() const { return _close.Get(); }
engine::Button* AdOverlay::LearnMoreButton() const { return _learnMore.Get(); }
engine::Text* AdOverlay::CountdownText() const { return _countdown.Get(); }
engine::Text* AdOverlay::StatusText() const { return _status.Get(); }

engine::UiImage* AdOverlay::BannerStrip(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) return nullptr;
    UiImage* strip = it->second.Get();
    // A hidden strip is reported as null although it still exists in the map, so a result means
    // the banner is on screen.
    return strip && strip->IsActiveAndEnabled() ? strip : nullptr;
}

}  // namespace sdk
