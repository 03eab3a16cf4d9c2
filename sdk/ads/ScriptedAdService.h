#pragma once
// The ad service for tests: outcomes come from a script instead of chance and time. Start-up,
// loads and displays complete on the next frame by default; "Hold" keeps one pending until the test
// completes it, and start-up may be told never to finish. Grant, close and click are the base's
// controls. Every public call is journalled ("LoadInterstitial:<unit id>") for assertions.

#include "sdk/ads/AdServiceBase.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace sdk {

class ScriptedAdService : public AdServiceBase {
public:
    enum class InitializeOutcome { Deliver, Never };
    enum class LoadOutcome { Fill, NoFill, NoNetwork, Hold };
    enum class DisplayOutcome { Display, Fail, Hold };

    explicit ScriptedAdService(CallbackQueue& queue) : AdServiceBase(queue) {}

    void SetInitializeOutcome(InitializeOutcome outcome) { _initializeOutcome = outcome; }
    // Finishes a start-up that was asked for and held back.
    void DeliverInitialized();

    // The next loads of this unit (any format) take these outcomes in turn, then the default.
    void ScriptLoads(const std::string& adUnitId, std::vector<LoadOutcome> outcomes);
    void SetDefaultLoadOutcome(LoadOutcome outcome) { _defaultLoad = outcome; }
    // Completes the held load of the unit; false when none is held.
    bool CompleteHeldLoad(const std::string& adUnitId, LoadOutcome outcome);

    // The next showings take these outcomes in turn, then Display.
    void ScriptDisplays(std::vector<DisplayOutcome> outcomes);
    // Displays a held showing; false when there is none.
    bool Display();

    void SetRevenue(AdFormat format, double revenue) { _revenue[format] = revenue; }
    void SetNetworkName(std::string name) { _networkName = std::move(name); }
    const std::string& NetworkName() const override { return _networkName; }
    void SetReward(AdReward reward) { _reward = std::move(reward); }

    const std::vector<std::string>& Calls() const { return _calls; }
    int CallCount(std::string_view call) const;
    void ClearCalls() { _calls.clear(); }

protected:
    void BeginInitialize() override;
    void BeginLoad(const LoadTicket& ticket) override;
    void BeginDisplay(const Showing& showing) override;
    AdInfo DescribeAd(AdFormat format, const std::string& adUnitId) const override;
    AdReward RewardOf(const std::string&) const override { return _reward; }
    void Note(std::string_view call, std::string_view adUnitId) override;

private:
    void Finish(const LoadTicket& ticket, LoadOutcome outcome);

    InitializeOutcome _initializeOutcome = InitializeOutcome::Deliver;
    bool _initializeHeld = false;
    LoadOutcome _defaultLoad = LoadOutcome::Fill;
    std::map<std::string, std::deque<LoadOutcome>> _loadScripts;
    std::map<std::string, LoadTicket> _heldLoads;
    std::deque<DisplayOutcome> _displayScript;
    uint64_t _heldDisplay = 0;
    std::map<AdFormat, double> _revenue{{AdFormat::Banner, 0.001},
                                        {AdFormat::Interstitial, 0.01},
                                        {AdFormat::Rewarded, 0.02},
                                        {AdFormat::MediumRectangle, 0.002}};
    std::string _networkName = "Scripted";
    AdReward _reward{"reward", 1};
    std::vector<std::string> _calls;
};

}  // namespace sdk
