/*
 * Keeps the state of banners, full-screen units and the single showing, and posts each change as
 * an event through the queue. A request checks that state and calls a Begin... hook, which the
 * derived service answers with the matching Complete... call. The posted callback checks again
 * that its load or showing is still current before it changes state and raises the event.
 * Generations and showing ids come from rising counters, so a late answer cannot match a newer
 * request.
 */
#include "sdk/ads/AdServiceBase.h"

#include "engine/core/Log.h"

namespace sdk {

AdServiceBase::AdServiceBase(CallbackQueue& queue) : _queue(queue) {}

// Posted callbacks capture this and are posted with this as their owner, so the ones still waiting
// are cancelled before the members they use are gone.
AdServiceBase::~AdServiceBase() {
    _queue.Cancel(this);
}

void AdServiceBase::Initialize() {
    Note("Initialize", "");
    if (_initialized || _initializing) return;
    _initializing = true;
    BeginInitialize();
}

// Start-up counts as done only when the callback runs, and a second completion finds the flag set
// and raises nothing. The flag is set before the event, so handlers can create banners and load
// units straight away.
void AdServiceBase::CompleteInitialize() {
    Deliver([this] {
        if (_initialized) return;
        _initialized = true;
        _initializing = false;
        initialized.Invoke();
    });
}

void AdServiceBase::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Note("CreateBanner", adUnitId);
    if (!_initialized) {
        engine::Log::Warning("Ads: banner {} created before the service was initialised; ignored", adUnitId);
        return;
    }
    Banner& banner = _banners[adUnitId];
    // Creating a banner again also resets its colour and visibility, so those calls have to be
    // repeated. With a banner created as generation 1 and again as 2, the completion for ticket 1
    // no longer matches and is dropped.
    banner = Banner{adUnitId, position, engine::Color::clear, false, false, ++_nextGeneration, true};
    BeginLoad(LoadTicket{AdFormat::Banner, adUnitId, banner.generation});
}

void AdServiceBase::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    Note("SetBannerBackgroundColor", adUnitId);
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        engine::Log::Warning("Ads: no banner {} to colour", adUnitId);
        return;
    }
    it->second.background = color;
}

void AdServiceBase::ShowBanner(const std::string& adUnitId) {
    Note("ShowBanner", adUnitId);
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        engine::Log::Warning("Ads: no banner {} to show", adUnitId);
        return;
    }
    bool wasDrawn = it->second.Drawn();
    it->second.visible = true;
    // An impression is paid when the banner goes from not drawn to drawn. Showing one already
    // drawn pays nothing, hiding and showing it again pays once more, and one still loading is
    // paid by CompleteLoad.
    if (!wasDrawn && it->second.loaded) PayBannerImpression(adUnitId);
}

void AdServiceBase::HideBanner(const std::string& adUnitId) {
    Note("HideBanner", adUnitId);
    auto it = _banners.find(adUnitId);
    if (it != _banners.end()) it->second.visible = false;
}

// A load still running needs no cancelling here: its completion finds no banner, or one with a
// newer generation.
void AdServiceBase::DestroyBanner(const std::string& adUnitId) {
    Note("DestroyBanner", adUnitId);
    _banners.erase(adUnitId);
}

const AdServiceBase::Banner* AdServiceBase::FindBanner(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    return it == _banners.end() ? nullptr : &it->second;
}

std::vector<AdServiceBase::Banner> AdServiceBase::Banners() const {
    std::vector<Banner> out;
    for (auto& [id, banner] : _banners) out.push_back(banner);
    return out;
}

void AdServiceBase::PayBannerImpression(const std::string& adUnitId) {
    AdInfo info = DescribeAd(AdFormat::Banner, adUnitId);
    Deliver([this, adUnitId, info] { banner.revenuePaid.Invoke(adUnitId, info); });
}

void AdServiceBase::Load(AdFormat format, const std::string& adUnitId) {
    Note(format == AdFormat::Interstitial ? "LoadInterstitial" : "LoadRewardedAd", adUnitId);
    if (!_initialized) {
        Deliver([this, format, adUnitId] {
            EventsOf(format).loadFailed.Invoke(
                adUnitId, AdError{AdErrorCode::NotInitialized, "the ad service is not initialised yet"});
        });
        return;
    }
    Unit& unit = _units[{format, adUnitId}];
    if (unit.state != LoadState::Idle) return;  // one load at a time; a ready ad stays ready
    unit.state = LoadState::Loading;
    unit.generation = ++_nextGeneration;
    BeginLoad(LoadTicket{format, adUnitId, unit.generation});
}

void AdServiceBase::CompleteLoad(const LoadTicket& ticket, std::optional<AdError> failure) {
    Deliver([this, ticket, failure] {
        const std::string& id = ticket.adUnitId;
        if (ticket.format == AdFormat::Banner) {
            auto it = _banners.find(id);
            if (it == _banners.end() || it->second.generation != ticket.generation || !it->second.loading)
                return;
            it->second.loading = false;
            if (failure) {
                banner.loadFailed.Invoke(id, *failure);
                return;
            }
            it->second.loaded = true;
            // Taken before the event, since a handler may destroy the banner and leave the
            // iterator dangling. It also prevents paying twice: when a handler shows the hidden
            // banner, ShowBanner pays and this value stays false.
            bool drawn = it->second.Drawn();
            banner.loaded.Invoke(id, DescribeAd(AdFormat::Banner, id));
            if (drawn) PayBannerImpression(id);
            return;
        }
        auto it = _units.find({ticket.format, id});
        // A completion counts once, for the load that asked for it. If load 4 fails and the unit
        // loads again as 5, another completion of 4 fails the generation check; a repeat for 5
        // after it succeeded fails the state check.
        if (it == _units.end() || it->second.generation != ticket.generation ||
            it->second.state != LoadState::Loading)
            return;
        it->second.state = failure ? LoadState::Idle : LoadState::Ready;
        if (failure) {
            EventsOf(ticket.format).loadFailed.Invoke(id, *failure);
        } else {
            EventsOf(ticket.format).loaded.Invoke(id, DescribeAd(ticket.format, id));
        }
    });
}

bool AdServiceBase::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto it = _units.find({format, adUnitId});
    return it != _units.end() && it->second.state == LoadState::Ready;
}

void AdServiceBase::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    Note(format == AdFormat::Interstitial ? "ShowInterstitial" : "ShowRewardedAd", adUnitId);
    AdInfo info = DescribeAd(format, adUnitId);
    info.placement = placement;
    auto refuse = [&](AdErrorCode code, const char* message) {
        info.revenue = 0.0;
        Deliver([this, format, adUnitId, info, error = AdError{code, message}] {
            EventsOf(format).displayFailed.Invoke(adUnitId, error, info);
        });
    };
    if (!_initialized) return refuse(AdErrorCode::NotInitialized, "the ad service is not initialised yet");
    if (_showing) return refuse(AdErrorCode::AlreadyShowing, "another full-screen ad is on screen");
    if (!IsReady(format, adUnitId)) return refuse(AdErrorCode::NotReady, "no ad is loaded for this unit");

    // The ad is spent at the request, even if its display then fails, so the game may load the
    // next one while this one is on screen.
    _units[{format, adUnitId}].state = LoadState::Idle;  // a shown ad is used up
    Showing showing;
    showing.id = ++_nextShowing;
    showing.format = format;
    showing.adUnitId = adUnitId;
    showing.info = info;
    _showing = showing;
    BeginDisplay(*_showing);
}

void AdServiceBase::CompleteDisplay(uint64_t showingId, std::optional<AdError> failure) {
    if (!_showing || _showing->id != showingId || _showing->displayDecided) return;
    // Decided at the call, not at delivery, so a second completion or FailDisplay cannot post a
    // contradicting outcome in between.
    _showing->displayDecided = true;
    Deliver([this, showingId, failure] {
        if (!_showing || _showing->id != showingId) return;
        Showing shown = *_showing;
        FullScreenEvents& events = EventsOf(shown.format);
        if (failure) {
            // Cleared before the event, so a handler can show another loaded ad at once.
            _showing.reset();
            AdInfo info = shown.info;
            info.revenue = 0.0;
            events.displayFailed.Invoke(shown.adUnitId, *failure, info);
            return;
        }
        _showing->phase = Showing::Phase::Displayed;
        _showing->displayedAt = _queue.Now();
        OnDisplayed(*_showing);
        events.displayed.Invoke(shown.adUnitId, shown.info);
        events.revenuePaid.Invoke(shown.adUnitId, shown.info);
    });
}

bool AdServiceBase::FailDisplay() {
    if (!_showing || _showing->phase != Showing::Phase::Requested || _showing->displayDecided) return false;
    CompleteDisplay(_showing->id, AdError{AdErrorCode::DisplayFailed, "the ad could not be shown"});
    return true;
}

bool AdServiceBase::ClickAd() {
    if (!_showing || _showing->phase != Showing::Phase::Displayed || _showing->closeRequested) return false;
    Showing shown = *_showing;
    Deliver([this, shown] { EventsOf(shown.format).clicked.Invoke(shown.adUnitId, shown.info); });
    return true;
}

bool AdServiceBase::GrantReward() {
    if (!_showing || _showing->format != AdFormat::Rewarded || _showing->phase != Showing::Phase::Displayed ||
        _showing->rewardGranted || _showing->closeRequested)
        return false;
    _showing->rewardGranted = true;
    Showing shown = *_showing;
    AdReward reward = RewardOf(shown.adUnitId);
    Deliver([this, shown, reward] { rewarded.receivedReward.Invoke(shown.adUnitId, reward, shown.info); });
    return true;
}

bool AdServiceBase::CloseAd() {
    if (!_showing || _showing->phase != Showing::Phase::Displayed || _showing->closeRequested ||
        !MayClose(*_showing))
        return false;
    // From here ClickAd and GrantReward refuse, so they post nothing behind the hidden event. The
    // showing itself stays current until delivery, which keeps Show refusing other ads.
    _showing->closeRequested = true;
    Showing shown = *_showing;
    Deliver([this, shown] {
        if (_showing && _showing->id == shown.id) _showing.reset();
        EventsOf(shown.format).hidden.Invoke(shown.adUnitId, shown.info);
    });
    return true;
}

bool AdServiceBase::ClickBanner(const std::string& adUnitId) {
    const Banner* b = FindBanner(adUnitId);
    if (!b || !b->Drawn()) return false;
    AdInfo info = DescribeAd(AdFormat::Banner, adUnitId);
    Deliver([this, adUnitId, info] { banner.clicked.Invoke(adUnitId, info); });
    return true;
}

// Every format but Rewarded gets the interstitial events, so banners must be handled before this
// is called, as CompleteLoad does.
AdService::FullScreenEvents& AdServiceBase::EventsOf(AdFormat format) {
    return format == AdFormat::Rewarded ? static_cast<FullScreenEvents&>(rewarded) : interstitial;
}

}  // namespace sdk
