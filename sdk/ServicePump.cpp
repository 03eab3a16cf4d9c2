/*
 * Looks up the installed set's queue anew each frame, unless given one, and drains it.
 */
#include "sdk/ServicePump.h"

#include "engine/core/Time.h"
#include "sdk/CallbackQueue.h"
#include "sdk/Services.h"

namespace sdk {

void ServicePump::BeginFrame() {
    CallbackQueue& queue = _queue ? *_queue : Services::Current().Queue();
    queue.Drain(engine::Time::realtimeSinceStartup);
}

}  // namespace sdk
