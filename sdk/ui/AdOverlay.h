#pragma once
// Draws the local ad service's placeholders with the game UI: the full-screen ad (a panel that says it
// is an ad, counts down in real time and closes with a button) and the banner strips. It lives on a
// persistent object with its own overlay canvas above every other, and mirrors the service's model
// each LateUpdate, so what the service says shows in the same frame's picture and takes the next
// frame's pointer. Its buttons only call the service's controls; the service decides what they do.
//
// While a full-screen ad is asked for and until it ends, a full-screen raycast target covers the
// screen, so no pointer event reaches any UI beneath (game code that reads raw input asks
// AdService::IsShowingFullScreenAd()).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Sprite;
class Text;
class UiImage;
}  // namespace engine

namespace sdk {

class LocalAdService;

class AdOverlay : public engine::Behaviour {
public:
    // Above any canvas the game's content sets up.
    static constexpr int kSortingOrder = 30000;

    // A persistent object in the current World that draws `ads`. The service may go away first: the
    // overlay then draws nothing.
    static AdOverlay* Create(LocalAdService& ads);

    // nullptr: draws nothing.
    void SetService(LocalAdService* ads);

    void Awake() override;
    void LateUpdate() override;
    // Brings the drawing in line with the service now (LateUpdate does this every frame).
    void Refresh();

    // What is on screen, for tests and screenshots.
    bool IsBlockingInput() const;
    bool IsFullScreenAdShown() const;
    engine::Button* CloseButton() const;
    engine::Button* LearnMoreButton() const;
    engine::Text* CountdownText() const;
    engine::Text* StatusText() const;
    // The drawn strip of a banner unit; nullptr while that banner is not on screen.
    engine::UiImage* BannerStrip(const std::string& adUnitId) const;

private:
    LocalAdService* Service() const;
    void Build();
    void RefreshFullScreen(const LocalAdService* ads);
    void RefreshBanners(const LocalAdService* ads);
    engine::UiImage* MakeBanner(const std::string& adUnitId);

    LocalAdService* _ads = nullptr;
    std::weak_ptr<const void> _adsLifetime;
    std::shared_ptr<engine::Sprite> _rounded;

    engine::Ref<engine::GameObject> _bannerArea;
    engine::Ref<engine::UiImage> _blocker;
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _format;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Text> _status;
    engine::Ref<engine::Text> _details;
    engine::Ref<engine::UiImage> _progress;
    engine::Ref<engine::Button> _learnMore;
    engine::Ref<engine::Button> _close;
    std::map<std::string, engine::Ref<engine::UiImage>> _banners;
};

}  // namespace sdk
