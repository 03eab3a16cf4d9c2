/*
 * Keeps a process-wide list of named collectors and, for one object, runs those of the requested
 * kind in list order, each appending to the same output. The list has no lock, and a collector
 * must not register or unregister while Collect is walking it.
 */
#include "engine/nav/NavGeometryCollectors.h"

#include <vector>

namespace engine {

namespace {

struct Entry {
    NavGeometryKind kind;
    std::string name;
    NavGeometryCollectors::Collector collector;
};

std::vector<Entry>& Entries() {
    // Built on first use, so registration also works from static initialisers in other source
    // files.
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void NavGeometryCollectors::Register(NavGeometryKind kind, const std::string& name, Collector collector) {
    // Names are unique across both kinds: registering a name under one kind removes it from the
    // other.
    Unregister(name);
    Entries().push_back({kind, name, std::move(collector)});
}

void NavGeometryCollectors::Unregister(const std::string& name) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

void NavGeometryCollectors::Collect(NavGeometryKind kind, const GameObject& object, int area,
                                    NavGeometry& out) {
    for (const Entry& e : Entries())
        if (e.kind == kind) e.collector(object, area, out);
}

}  // namespace engine
