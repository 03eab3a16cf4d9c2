/*
 * Binds the strings used in data to the physics component types and to the values of the enums
 * that Rigidbody's fields hold. The strings are separate from the C++ names, so renaming a class
 * or enumerator leaves existing data readable, while changing a string does not.
 */
#include "engine/physics/PhysicsRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FracturePiece.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& r) {
    r.Add<Rigidbody>("Rigidbody");
    r.Add<BoxCollider>("BoxCollider");
    r.Add<SphereCollider>("SphereCollider");
    r.Add<CapsuleCollider>("CapsuleCollider");
    r.Add<MeshCollider>("MeshCollider");
    r.Add<CharacterJoint>("CharacterJoint");
    r.Add<HingeJoint>("HingeJoint");
    r.Add<FracturePiece>("FracturePiece");

    using I = RigidbodyInterpolation;
    // Rigidbody::Describe declares fields of this enum and the two below, so a value added to one
    // of them needs its entry here to be reachable by name.
    r.AddEnum<RigidbodyInterpolation>(
        {{"None", I::None}, {"Interpolate", I::Interpolate}, {"Extrapolate", I::Extrapolate}});
    using D = CollisionDetectionMode;
    r.AddEnum<CollisionDetectionMode>({{"Discrete", D::Discrete},
                                       {"Continuous", D::Continuous},
                                       {"ContinuousDynamic", D::ContinuousDynamic},
                                       {"ContinuousSpeculative", D::ContinuousSpeculative}});
    using C = RigidbodyConstraints;
    // These values are bit flags that Rigidbody combines with | and &. It masks them with
    // FreezeAll on enabling and in SetConstraints, so a new flag outside FreezeAll would be
    // dropped there.
    r.AddEnum<RigidbodyConstraints>({{"None", C::None},
                                     {"FreezePositionX", C::FreezePositionX},
                                     {"FreezePositionY", C::FreezePositionY},
                                     {"FreezePositionZ", C::FreezePositionZ},
                                     {"FreezePosition", C::FreezePosition},
                                     {"FreezeRotationX", C::FreezeRotationX},
                                     {"FreezeRotationY", C::FreezeRotationY},
                                     {"FreezeRotationZ", C::FreezeRotationZ},
                                     {"FreezeRotation", C::FreezeRotation},
                                     {"FreezeAll", C::FreezeAll}});
}

}  // namespace engine
