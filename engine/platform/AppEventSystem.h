#pragma once
// Hands the app lifecycle notices the window queued (AppEvents) to the World at the start of each
// frame: pause and focus reach every behaviour, a quit notice asks the main loop to stop.

#include "engine/core/Subsystem.h"

namespace engine {

class AppEventSystem : public Subsystem {
public:
    void BeginFrame() override;
};

}  // namespace engine
