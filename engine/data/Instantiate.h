#pragma once
// Copies a template, or a live object tree, into the open scene. Field values are set and references
// inside the copy point at the copy's own objects before its Awake and OnEnable run, which happens inside
// the call, parents before children. The new root is named "<name>(Clone)".
//
// Without a parent the copy is a root of the active scene; with one, it hangs below it. The pose is the
// template's (or original's) own local pose, unless a position and rotation are given (world space).
// Called while a scene is being built, the copy joins that construction and wakes with the scene.
//
// A live object is copied through its components' field tables, so every component of the tree must be a
// registered type (ComponentRegistry::Install names the registry). Failures throw ContentError.

#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/data/Template.h"

namespace engine {

GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// An empty reference logs an error and returns nullptr.
GameObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
