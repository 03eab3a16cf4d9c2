/*
 * Gathers at creation the renderers and materials to be faded, and compares objects by the
 * position stored then.
 */
#include "game/Scripts/Objects/FadingObject.h"

#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <functional>

void FadingObject::Describe(engine::Fields<FadingObject>& f) {
    f.Field("InitialAlpha", &FadingObject::InitialAlpha, 1.0f);
}

void FadingObject::Awake() {
    // A list filled in beforehand is kept as it is; the search also takes in inactive children.
    if (Renderers.empty())
        for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) Renderers.emplace_back(r);
    Position = GetTransform().Position();
    for (const engine::Ref<engine::Renderer>& ref : Renderers)
        if (engine::Renderer* r = ref.Get())
            for (std::shared_ptr<engine::Material>& m : r->GetMaterials())
                if (m) Materials.push_back(m);
}

std::size_t FadingObject::Hash() const {
    // Built from the same stored floats that Equals compares, so equal objects hash alike, and
    // moving the object later does not change its hash.
    std::hash<float> h;
    return h(Position.x) ^ (h(Position.y) << 2) ^ (h(Position.z) >> 2);
}

bool FadingObject::Equals(const FadingObject& other) const {
    return Position.x == other.Position.x && Position.y == other.Position.y && Position.z == other.Position.z;
}
