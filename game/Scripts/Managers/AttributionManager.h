#pragma once
// Connects the install-attribution service when it starts and each time the app comes back to the
// foreground, and hands it the conversion value the ad revenue total earns. It sits on the ad service's
// object, so it starts before any ad can be shown and lives the whole run.

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class Fields;
}

namespace sdk {
class AttributionInstance;
}

class AttributionManager : public engine::Behaviour {
  public:
    // The service's instance for the app's key; null until the first connect. The services own it.
    static inline sdk::AttributionInstance* instance = nullptr;

    static void Describe(engine::Fields<AttributionManager>& f);

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void AttributionConnect();
    static void UpdateConversionValue(int conversionValue);
};
