/*
 * Passes the revenue events of all four ad formats to one handler, adding the format to each call.
 * One service is linked at a time, and connecting to another drops the first link.
 */
#include "sdk/ads/ImpressionLink.h"

#include "sdk/ads/AdService.h"

namespace sdk {

bool ImpressionLink::Connect(AdService& ads, Handler handler) {
    // A repeated connect keeps the earlier handler. The lifetime check lets a new service at a
    // dead one's address be connected.
    if (_ads == &ads && !_adsAlive.expired()) return false;
    Disconnect();
    _ads = &ads;
    _adsAlive = ads.Lifetime();
    auto forward = [handler](AdFormat format) {
        return [handler, format](const std::string& id, const AdInfo& info) { handler(format, id, info); };
    };
    _tokens = {ads.banner.revenuePaid.Connect(forward(AdFormat::Banner)),
               ads.interstitial.revenuePaid.Connect(forward(AdFormat::Interstitial)),
               ads.rewarded.revenuePaid.Connect(forward(AdFormat::Rewarded)),
               ads.mediumRectangleRevenuePaid.Connect(forward(AdFormat::MediumRectangle))};
    return true;
}

void ImpressionLink::Disconnect() {
    if (!_ads) return;
    // The events died with the service, so the pointer must not be followed.
    if (_adsAlive.expired()) {
        _ads = nullptr;
        return;
    }
    _ads->banner.revenuePaid.Disconnect(_tokens[0]);
    _ads->interstitial.revenuePaid.Disconnect(_tokens[1]);
    _ads->rewarded.revenuePaid.Disconnect(_tokens[2]);
    _ads->mediumRectangleRevenuePaid.Disconnect(_tokens[3]);
    _ads = nullptr;
}

}  // namespace sdk
