#pragma once
// Delivers the outside services' callbacks from the main loop: drains a callback queue at the start
// of every frame (with input), on the real-time clock. Without a queue of its own it drains the
// queue of the service set installed at that moment.

#include "engine/core/Subsystem.h"

namespace sdk {

class CallbackQueue;

class ServicePump : public engine::Subsystem {
public:
    ServicePump() = default;
    // The queue must outlive the World that runs this pump.
    explicit ServicePump(CallbackQueue& queue) : _queue(&queue) {}

    void BeginFrame() override;

private:
    CallbackQueue* _queue = nullptr;
};

}  // namespace sdk
