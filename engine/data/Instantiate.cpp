/*
 * Makes a copy of a template or a live object and wakes it. The public overloads narrow down to
 * FromTemplate or FromObject, and each of these hands its own building step to Run. Run opens a
 * construction on the current World, builds, names and places the root, then closes the
 * construction so that the copy wakes.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ObjectBuilder.h"

#include <optional>

namespace engine {

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

template <typename Make>
GameObject* Run(Make&& make, const std::optional<Pose>& pose) {
    World& world = World::Current();
    // Inside another construction (a scene being built) the copy wakes when that one ends.
    bool joins = world.IsConstructing();
    // Only the call that opened the construction closes it. If a nested copy closed it, the scene
    // around it would wake half built.
    if (!joins) world.BeginConstruction();
    ObjectBuilder builder;
    GameObject* root = nullptr;
    try {
        root = make(builder);
        builder.Finish();
    } catch (...) {
        // The partial copy is dropped first, then the construction is closed with no roots to
        // wake. Left open, it would make the next Instantiate join it and never wake its own copy.
        builder.Abandon();
        if (!joins) world.EndConstruction({});
        throw;
    }
    // Name and pose are set before EndConstruction, so Awake already sees them. Copying
    // "Guard(Clone)" gives "Guard(Clone)(Clone)".
    root->SetName(root->Name() + "(Clone)");
    if (pose) root->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
    if (!joins) world.EndConstruction({root});
    return root;
}

GameObject* FromTemplate(const Template& source, Transform* parent, const std::optional<Pose>& pose) {
    return Run([&](ObjectBuilder& b) { return b.BuildTemplate(source, parent); }, pose);
}

// An original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) is copied to
// (11, 0, 0) when no parent or pose is given.
GameObject* FromObject(const GameObject& original, Transform* parent, std::optional<Pose> pose) {
    const ComponentRegistry* registry = ComponentRegistry::Installed();
    if (!registry)
        throw ContentError("cannot copy '" + original.Name() + "': no component registry is installed");
    // Without a parent the copy stands where the original stands in the world.
    if (!pose && !parent) pose = Pose{original.GetTransform().Position(), original.GetTransform().Rotation()};
    return Run([&](ObjectBuilder& b) { return b.Clone(original, parent, *registry); }, pose);
}

// Returns null after logging, and the TemplateRef overloads pass that null on to their caller.
const Template* Checked(const TemplateRef& source) {
    const Template* t = source.Get();
    if (!t)
        Log::Error("Instantiate of an empty template reference{}",
                   source.Path().empty() ? "" : " (" + source.Path() + ")");
    return t;
}

}  // namespace

GameObject* Instantiate(const Template& source, Transform* parent) {
    return FromTemplate(source, parent, {});
}

GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromTemplate(source, parent, Pose{position, rotation});
}

GameObject* Instantiate(const TemplateRef& source, Transform* parent) {
    const Template* t = Checked(source);
    return t ? Instantiate(*t, parent) : nullptr;
}

GameObject* Instantiate(const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    const Template* t = Checked(source);
    return t ? Instantiate(*t, position, rotation, parent) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return FromObject(original, parent, {});
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromObject(original, parent, Pose{position, rotation});
}

}  // namespace engine
