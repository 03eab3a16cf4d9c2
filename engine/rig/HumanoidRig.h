#pragma once
// The one humanoid bone layout every character rig uses (docs/animation.md draws it). Bones are plain
// objects below the character's root; clips name them by path from the root ("Hips/Spine/Chest"),
// skinned meshes and the ragdoll builder by name. In the rest pose every bone's local rotation is the
// identity and the limbs hang straight down, so a clip's Euler angles read as turns away from rest:
// +x swings a hanging limb backward, -x forward; +z swings it toward +x (the character's right).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

struct HumanoidBone {
    std::string name;
    std::string parent;  // empty for Hips, which hangs from the character's root
};

class HumanoidRig {
public:
    static constexpr const char* kHips = "Hips";
    static constexpr const char* kSpine = "Spine";
    static constexpr const char* kChest = "Chest";
    static constexpr const char* kNeck = "Neck";
    static constexpr const char* kHead = "Head";
    static constexpr const char* kUpperArmL = "UpperArm_L";
    static constexpr const char* kLowerArmL = "LowerArm_L";
    static constexpr const char* kHandL = "Hand_L";
    static constexpr const char* kWeaponSocketL = "WeaponSocket_L";
    static constexpr const char* kUpperArmR = "UpperArm_R";
    static constexpr const char* kLowerArmR = "LowerArm_R";
    static constexpr const char* kHandR = "Hand_R";
    static constexpr const char* kWeaponSocketR = "WeaponSocket_R";
    static constexpr const char* kUpperLegL = "UpperLeg_L";
    static constexpr const char* kLowerLegL = "LowerLeg_L";
    static constexpr const char* kFootL = "Foot_L";
    static constexpr const char* kUpperLegR = "UpperLeg_R";
    static constexpr const char* kLowerLegR = "LowerLeg_R";
    static constexpr const char* kFootR = "Foot_R";

    // Parents before children; Hips first, and Spine before the legs so the first child of the first
    // child of the root's first child is Chest (finisher framing points rely on that order).
    static const std::vector<HumanoidBone>& Layout();
    static bool IsBone(std::string_view name);
    // "Hips/Spine/Chest/UpperArm_R" for "UpperArm_R"; empty for a name outside the layout.
    static std::string PathOf(std::string_view bone);
    // The bone called `name` at or below `root`, searched depth-first; nullptr when there is none.
    static Transform* Find(Transform& root, std::string_view name);
    // Names of layout bones missing below `root`, in layout order.
    static std::vector<std::string> Missing(Transform& root);
};

}  // namespace engine
