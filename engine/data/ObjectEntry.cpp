/*
 * Lists an object's children or components as pointers, recursing into the template first so its
 * entries precede the instance's own. The pointers refer into the entries, which must outlive the
 * list.
 */
#include "engine/data/ObjectEntry.h"

#include "engine/data/Template.h"

namespace engine {

std::vector<const ObjectEntry*> ExpandedChildren(const ObjectEntry& spec) {
    std::vector<const ObjectEntry*> out;
    if (spec.instanceOf) out = ExpandedChildren(spec.instanceOf->Root());
    for (const auto& c : spec.children) out.push_back(&c);
    return out;
}

std::vector<const ComponentSpec*> ExpandedComponents(const ObjectEntry& spec) {
    std::vector<const ComponentSpec*> out;
    if (spec.instanceOf) out = ExpandedComponents(spec.instanceOf->Root());
    for (const auto& c : spec.components) out.push_back(&c);
    return out;
}

}  // namespace engine
