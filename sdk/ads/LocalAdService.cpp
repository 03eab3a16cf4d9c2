/*
 * Imitates an ad service with timers and random draws: start-up and each load finish after a
 * configured delay, while a display is decided on the spot. The base class calls a Begin method
 * and gets its answer through the matching Complete call. Once an ad is up, OnDisplayed arms a
 * single countdown timer, and SecondsLeft works out the same countdown from the clock for MayClose
 * and the placeholder. Fill and display failures draw from one generator, so for a given seed the
 * order of calls affects the outcomes.
 */
#include "sdk/ads/LocalAdService.h"

#include "engine/core/Log.h"
#include "sdk/network/Reachability.h"

#include <algorithm>
#include <cctype>

namespace sdk {

// Members initialise in declaration order, so the seed is read from _config, the parameter having
// been moved from by then. Zero asks the random device for a seed; any other value makes the draws
// repeatable.
LocalAdService::LocalAdService(CallbackQueue& queue, AdsConfig config, const Reachability* network)
    : AdServiceBase(queue),
      _config(std::move(config)),
      _network(network),
      _random(_config.seed ? _config.seed : std::random_device{}()) {}

void LocalAdService::BeginInitialize() {
    Queue().PostAfter(this, _config.initializeDelaySeconds, [this] { CompleteInitialize(); });
}

// The outcome is fixed when the load starts and the delay only postpones its delivery, so losing
// the network during the wait changes nothing.
void LocalAdService::BeginLoad(const LoadTicket& ticket) {
    std::optional<AdError> failure;
    // Offline loads stop here without being counted. With failFirstLoads at 2, one offline load
    // and then three online ones give NoNetwork, NoFill, NoFill and a draw by the fill rate.
    if (_network && !_network->IsReachable()) {
        failure = AdError{AdErrorCode::NoNetwork, "the device is offline"};
    } else if (++_loadsStarted <= _config.failFirstLoads) {
        failure = AdError{AdErrorCode::NoFill, "a configured failure of the first loads"};
    } else if (!Draw(_config.fillRate)) {
        failure = AdError{AdErrorCode::NoFill, "no fill"};
    }
    Queue().PostAfter(this, _config.loadDelaySeconds,
                      [this, ticket, failure] { CompleteLoad(ticket, failure); });
}

void LocalAdService::BeginDisplay(const Showing& showing) {
    std::optional<AdError> failure;
    if (Draw(_config.displayFailRate))
        failure = AdError{AdErrorCode::DisplayFailed, "the placeholder failed to show"};
    CompleteDisplay(showing.id, failure);
}

bool LocalAdService::Draw(double probability) {
    // The end points bypass the generator, so rates of 0 and 1 are exact and use up no number of
    // the seeded sequence.
    if (probability <= 0.0) return false;
    if (probability >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < probability;
}

AdInfo LocalAdService::DescribeAd(AdFormat format, const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = std::string(AdFormatName(format));
    info.networkName = _config.networkName;
    std::string kind = info.adFormat;
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
    info.networkPlacement = "placeholder-" + kind;
    switch (format) {
        case AdFormat::Banner:
            info.revenue = _config.bannerRevenue;
            break;
        case AdFormat::Interstitial:
            info.revenue = _config.interstitialRevenue;
            break;
        case AdFormat::Rewarded:
            info.revenue = _config.rewardedRevenue;
            break;
        case AdFormat::MediumRectangle:
            info.revenue = _config.bannerRevenue;
            break;
    }
    return info;
}

AdReward LocalAdService::RewardOf(const std::string&) const {
    return {_config.rewardLabel, _config.rewardAmount};
}

double LocalAdService::CountdownOf(AdFormat format) const {
    return format == AdFormat::Rewarded ? _config.rewardedSeconds : _config.interstitialSeconds;
}

double LocalAdService::SecondsLeft(const Showing& showing) const {
    // With a 5 second countdown displayed at 100, this gives 2 at 103 and stays at 0 from 105 on.
    return std::max(0.0, CountdownOf(showing.format) - (Queue().Now() - showing.displayedAt));
}

void LocalAdService::OnDisplayed(const Showing& showing) {
    // The id is copied because the timer fires long after this call, when the showing may have
    // ended and another taken its place; the comparison below then keeps this timer from paying or
    // closing the newer one.
    uint64_t id = showing.id;
    Queue().PostAfter(this, CountdownOf(showing.format), [this, id] {
        const Showing* current = CurrentShowing();
        if (!current || current->id != id) return;
        // The reward must come before the close, since a rewarded ad closed early loses it.
        if (current->format == AdFormat::Rewarded) GrantReward();
        if (_config.autoClose) CloseAd();
    });
}

bool LocalAdService::MayClose(const Showing& showing) const {
    constexpr double kSlack = 1e-6;  // the countdown's timer may land a rounding error early
    return showing.format == AdFormat::Rewarded || SecondsLeft(showing) <= kSlack;
}

std::optional<LocalAdService::Placeholder> LocalAdService::CurrentPlaceholder() const {
    const Showing* s = CurrentShowing();
    // A showing exists before it is displayed, so its phase is checked as well.
    if (!s || s->phase != Showing::Phase::Displayed) return std::nullopt;
    Placeholder p;
    p.format = s->format;
    p.adUnitId = s->adUnitId;
    p.secondsLeft = SecondsLeft(*s);
    // Once a close has been requested the button goes away, even if the showing is still current.
    p.canClose = !s->closeRequested && MayClose(*s);
    p.rewardEarned = s->rewardGranted;
    return p;
}

}  // namespace sdk
