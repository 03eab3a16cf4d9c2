/*
 * Opens the attribution connection at start and again on each resume, and passes conversion values
 * to the instance that the connection left in a static pointer.
 */
#include "game/Scripts/Managers/AttributionManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/data/Fields.h"
#include "sdk/Services.h"
#include "sdk/attribution/AttributionService.h"

namespace {
const engine::ProcessReset kReset([] { AttributionManager::instance = nullptr; });
}  // namespace

void AttributionManager::Describe(engine::Fields<AttributionManager>&) {}

void AttributionManager::Start() {
    AttributionConnect();
}

void AttributionManager::OnApplicationPause(bool paused) {
    if (!paused) AttributionConnect();
}

void AttributionManager::AttributionConnect() {
    sdk::AttributionService& attribution = sdk::Services::Attribution();
    // Looked up again on each connect, so the pointer follows whatever instance the service
    // returns now.
    instance = &attribution.GetInstance(attribution.ConfiguredSdkKey());
    instance->OptIn();
    instance->Connect();
    instance->SubscribeAdImpressions();
}

void AttributionManager::UpdateConversionValue(int conversionValue) {
    // A value that comes too early is not kept for the connect that follows; a later call has to
    // bring a new one.
    if (!instance) {
        engine::Log::Warning("[Attribution] conversion value {} before the first connect; not sent",
                             conversionValue);
        return;
    }
    instance->UpdatePostbackConversionValue(conversionValue);
}
