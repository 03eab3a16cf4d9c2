/*
 * Describes the tuning of the offline reward and checks that its amounts are not negative and that
 * the cap is not below the base. A record left at its defaults passes, since all its values are 0.
 */
#include "game/Scripts/Data/OfflineEarningsData.h"

#include "engine/data/Fields.h"
#include "engine/data/RecordCheck.h"

void OfflineEarningsData::Validate(engine::RecordCheck& check) const {
    check.Require(CashEarnedPerSecond >= 0.0f, "CashEarnedPerSecond", "must not be negative (cash per second)");
    check.Require(MinSecondsRequired >= 0.0f, "MinSecondsRequired", "must not be negative (seconds)");
    check.Require(MinimumCashReward >= 0, "MinimumCashReward", "must not be negative");
    // Equal values pass. Checking level 1 is enough for higher upgrade levels too: the increment
    // is added to both base and cap, so the distance between them stays the same.
    check.Require(MaximumCashReward >= MinimumCashReward, "MaximumCashReward",
                  "must be at least MinimumCashReward (it caps the reward)");
    check.Require(CashRewardIncrement >= 0, "CashRewardIncrement", "must not be negative");
}

void OfflineEarningsData::Describe(engine::Fields<OfflineEarningsData>& f) {
    f.Field("CashEarnedPerSecond", &OfflineEarningsData::CashEarnedPerSecond, 0.0f);
    f.Field("MinSecondsRequired", &OfflineEarningsData::MinSecondsRequired, 0.0f);
    f.Field("MinimumCashReward", &OfflineEarningsData::MinimumCashReward, 0);
    f.Field("MaximumCashReward", &OfflineEarningsData::MaximumCashReward, 0);
    f.Field("CashRewardIncrement", &OfflineEarningsData::CashRewardIncrement, 0);
}
