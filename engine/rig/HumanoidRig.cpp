/*
 * Holds the humanoid skeleton as a table of bone names with their parents, and answers questions
 * from it: whether a name is a bone, its path from the top, and which bones a given transform tree
 * lacks.
 */
#include "engine/rig/HumanoidRig.h"

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"

namespace engine {

const std::vector<HumanoidBone>& HumanoidRig::Layout() {
    static const std::vector<HumanoidBone> layout = {
        {kHips, ""},
        {kSpine, kHips},
        {kChest, kSpine},
        {kNeck, kChest},
        {kHead, kNeck},
        {kUpperArmL, kChest},
        {kLowerArmL, kUpperArmL},
        {kHandL, kLowerArmL},
        {kWeaponSocketL, kHandL},
        {kUpperArmR, kChest},
        {kLowerArmR, kUpperArmR},
        {kHandR, kLowerArmR},
        {kWeaponSocketR, kHandR},
        {kUpperLegL, kHips},
        {kLowerLegL, kUpperLegL},
        {kFootL, kLowerLegL},
        {kUpperLegR, kHips},
        {kLowerLegR, kUpperLegR},
        {kFootR, kLowerLegR},
    };
    return layout;
}

bool HumanoidRig::IsBone(std::string_view name) {
    for (const auto& b : Layout())
        if (b.name == name) return true;
    return false;
}

std::string HumanoidRig::PathOf(std::string_view bone) {
    // Climbs by parent until an entry has none, so kChest becomes the names of kHips, kSpine and
    // kChest joined by slashes. A loop in the table would never end.
    for (const auto& b : Layout())
        if (b.name == bone) return b.parent.empty() ? b.name : PathOf(b.parent) + "/" + b.name;
    return "";
}

// Searches depth first, starting with root itself; if names repeat, the first one met wins.
Transform* HumanoidRig::Find(Transform& root, std::string_view name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (Transform* child : root.Children())
        if (Transform* found = Find(*child, name)) return found;
    return nullptr;
}

std::vector<std::string> HumanoidRig::Missing(Transform& root) {
    std::vector<std::string> missing;
    // Checks names only: a bone hanging under the wrong parent still counts as present.
    for (const auto& b : Layout())
        if (!Find(root, b.name)) missing.push_back(b.name);
    return missing;
}

}  // namespace engine
