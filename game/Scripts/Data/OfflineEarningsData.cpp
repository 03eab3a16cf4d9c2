#include "game/Scripts/Data/OfflineEarningsData.h"

#include "engine/data/Fields.h"

void OfflineEarningsData::Describe(engine::Fields<OfflineEarningsData>& f) {
    f.Field("CashEarnedPerSecond", &OfflineEarningsData::CashEarnedPerSecond, 0.0f);
    f.Field("MinSecondsRequired", &OfflineEarningsData::MinSecondsRequired, 0.0f);
    f.Field("MinimumCashReward", &OfflineEarningsData::MinimumCashReward, 0);
    f.Field("MaximumCashReward", &OfflineEarningsData::MaximumCashReward, 0);
    f.Field("CashRewardIncrement", &OfflineEarningsData::CashRewardIncrement, 0);
}
