#include "engine/anim/AnimationEvents.h"

#include <unordered_map>

namespace engine {

namespace {
struct Entry {
    std::type_index type;
    std::function<bool(Component&, const AnimationEvent&)> invoke;
};
std::unordered_map<std::string, std::vector<Entry>>& Table() {
    static std::unordered_map<std::string, std::vector<Entry>> table;
    return table;
}
}  // namespace

void AnimationEvents::Add(const std::string& name, std::type_index type, Invoker invoker) {
    auto& entries = Table()[name];
    for (auto& e : entries)
        if (e.type == type) {
            e.invoke = std::move(invoker);
            return;
        }
    entries.push_back({type, std::move(invoker)});
}

bool AnimationEvents::Dispatch(const std::vector<Component*>& components, const AnimationEvent& event) {
    auto it = Table().find(event.function);
    if (it == Table().end()) return false;
    bool taken = false;
    for (Component* c : components) {
        // The registration of the component's own type wins; otherwise the first base that matches.
        const Entry* chosen = nullptr;
        for (const Entry& e : it->second)
            if (e.type == std::type_index(typeid(*c))) chosen = &e;
        if (chosen) {
            taken |= chosen->invoke(*c, event);
            continue;
        }
        for (const Entry& e : it->second)
            if (e.invoke(*c, event)) {
                taken = true;
                break;
            }
    }
    return taken;
}

void AnimationEvents::ClearForTests() { Table().clear(); }

}  // namespace engine
