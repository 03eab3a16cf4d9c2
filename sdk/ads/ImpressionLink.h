#pragma once
// A subscription to the revenue of every paid impression of an ad service, all four unit kinds, as
// the analytics and attribution services take it by themselves. It ends with Disconnect or with the
// link, or with the ad service, whichever goes first.

#include "sdk/ads/AdTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk {

class AdService;

class ImpressionLink {
public:
    using Handler = std::function<void(AdFormat format, const std::string& adUnitId, const AdInfo& info)>;

    ImpressionLink() = default;
    ~ImpressionLink() { Disconnect(); }
    ImpressionLink(const ImpressionLink&) = delete;
    ImpressionLink& operator=(const ImpressionLink&) = delete;

    // False, changing nothing, when already connected to this service; another service replaces it.
    bool Connect(AdService& ads, Handler handler);
    void Disconnect();
    bool IsConnectedTo(const AdService& ads) const { return _ads == &ads && !_adsAlive.expired(); }

private:
    AdService* _ads = nullptr;
    std::weak_ptr<const void> _adsAlive;
    std::array<uint64_t, 4> _tokens{};
};

}  // namespace sdk
