#include "engine/platform/AppEventSystem.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/AppEvents.h"

namespace engine {

void AppEventSystem::BeginFrame() {
    World* world = World::TryCurrent();
    for (const AppEvent& e : AppEvents::Drain()) {
        switch (e.kind) {
        case AppEventKind::Pause:
            if (world) world->NotifyApplicationPause(e.value);
            break;
        case AppEventKind::Focus:
            if (world) world->NotifyApplicationFocus(e.value);
            break;
        case AppEventKind::Quit:
            // The main loop ends the frame loop and sends the quit notice itself, once.
            Application::Quit();
            break;
        }
    }
}

}  // namespace engine
