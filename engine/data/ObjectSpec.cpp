/*
 * Collects pointers to an object's children or components, those of its template before its own,
 * through any depth of nested instances. Nothing is copied, so the specs must outlive the result.
 */
#include "engine/data/ObjectSpec.h"

#include "engine/data/Template.h"

namespace engine {

std::vector<const ObjectSpec*> ExpandedChildren(const ObjectSpec& spec) {
    std::vector<const ObjectSpec*> out;
    if (spec.instanceOf) out = ExpandedChildren(spec.instanceOf->Root());
    for (const auto& c : spec.children) out.push_back(&c);
    return out;
}

std::vector<const ComponentSpec*> ExpandedComponents(const ObjectSpec& spec) {
    std::vector<const ComponentSpec*> out;
    if (spec.instanceOf) out = ExpandedComponents(spec.instanceOf->Root());
    for (const auto& c : spec.components) out.push_back(&c);
    return out;
}

}  // namespace engine
