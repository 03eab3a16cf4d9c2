/*
 * Builds physics test scenes and records the contacts that happen in them. The shape helpers
 * create an object, put a collider on it, add a body if one is asked for, and return the collider,
 * from which a test reaches the object or the body. Listeners attached to objects append to one
 * journal as the world is stepped, so the order of events across several objects can be compared
 * as plain text.
 */
#pragma once
// Small builders for physics tests: boxes, spheres and capsules with or without a body, and a
// behaviour that writes every contact report it gets into a shared log.

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace test {

// None means no Rigidbody at all, which the name function below calls static.
enum class BodyKind { None, Dynamic, Kinematic };

inline const char* BodyKindName(BodyKind k) {
    return k == BodyKind::None ? "static" : (k == BodyKind::Dynamic ? "dynamic" : "kinematic");
}

// Returns null for None, and gravity is then ignored.
inline engine::Rigidbody* AddBody(engine::GameObject* g, BodyKind kind, bool gravity = true) {
    if (kind == BodyKind::None) return nullptr;
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->SetKinematic(kind == BodyKind::Kinematic);
    rb->SetUseGravity(gravity);
    return rb;
}

inline engine::GameObject* Place(const std::string& name, const engine::Vector3& position,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->GetTransform().SetPosition(position);
    return g;
}

// The gravity flag has an effect only when kind asks for a body.
inline engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position,
                                const engine::Vector3& size = engine::Vector3::one,
                                BodyKind kind = BodyKind::None, bool trigger = false, bool gravity = true) {
    engine::GameObject* g = Place(name, position);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    AddBody(g, kind, gravity);
    return box;
}

inline engine::SphereCollider* Sphere(const std::string& name, const engine::Vector3& position,
                                      float radius = 0.5f, BodyKind kind = BodyKind::None,
                                      bool trigger = false, bool gravity = true) {
    engine::GameObject* g = Place(name, position);
    auto* sphere = g->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    AddBody(g, kind, gravity);
    return sphere;
}

// A floor whose top face is at y = top.
inline engine::BoxCollider* Floor(float top = 0.0f, float size = 40.0f) {
    // The box is 1 thick, so its centre sits half a unit under the top: top 0 gives a box from y =
    // -1 to y = 0. The size applies to x and z only.
    return Box("Floor", {0.0f, top - 0.5f, 0.0f}, {size, 1.0f, size});
}

// One list for the whole test program, since an inline function's static is shared by every file
// that includes it. Lines stay from one test to the next until a caller clears the list.
inline std::vector<std::string>& ContactJournal() {
    static std::vector<std::string> lines;
    return lines;
}

// Logs "<object>.<event>(<other collider's object>)".
class ContactLog : public engine::Behaviour {
  public:
    // Belongs to this component alone, unlike the journal, and trigger events do not go into it.
    std::vector<engine::Collision> collisions;  // every collision report, in order

    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { NoteCollision("CollisionExit", c); }

  private:
    void Note(const char* what, engine::Collider& other) {
        ContactJournal().push_back(Name() + "." + what + "(" + other.Name() + ")");
    }
    void NoteCollision(const char* what, const engine::Collision& c) {
        collisions.push_back(c);
        // A report may have no collider to give; the journal then shows "?" for the name, so the
        // event is still recorded.
        engine::Collider* other = c.GetCollider();
        ContactJournal().push_back(Name() + "." + what + "(" + (other ? other->Name() : std::string("?")) +
                                   ")");
    }
};

// Takes any component pointer and attaches the log to that component's object. The extra template
// keyword is needed because the object's type depends on C.
template <typename C>
ContactLog* Listen(C* component) {
    return component->GetGameObject().template AddComponent<ContactLog>();
}

inline engine::Physics& PhysicsOf() {
    return engine::Physics::Get();
}

// One fixed step per call at the default 0.02 s step.
inline void StepPhysics(engine::World& world, int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Step(engine::Time::fixedDeltaTime);
}

}  // namespace test
