#pragma once
// Tuning of the reward for time away from the game.

namespace engine {
template <typename T>
class Fields;
class RecordCheck;
}  // namespace engine

class OfflineEarningsData {
public:
    float CashEarnedPerSecond = 0.0f;  // cash per second of absence beyond the minimum
    float MinSecondsRequired = 0.0f;   // absence below this pays nothing
    int MinimumCashReward = 0;         // base reward at upgrade level 1
    int MaximumCashReward = 0;         // cap at upgrade level 1
    int CashRewardIncrement = 0;       // added to base and cap per upgrade level above 1

    void Validate(engine::RecordCheck& check) const;
    static void Describe(engine::Fields<OfflineEarningsData>& f);
};
