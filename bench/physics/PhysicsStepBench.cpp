// Time per fixed physics step in a level-sized scene: 200 static colliders (floor tiles, walls,
// crates and a ramp mesh), 50 dynamic bodies (crates, balls, capsule characters) kept moving by
// being dropped again once they settle, and 30 triggers (pickups and zones) with a listener each.
// The step includes the transform sync, the Bullet step, the write-back and the contact reports.
//
//   build/<dir>/bench/physics/bench_physics

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

class Counter : public engine::Behaviour {
  public:
    int reports = 0;
    void OnTriggerEnter(engine::Collider&) override { ++reports; }
    void OnTriggerStay(engine::Collider&) override { ++reports; }
    void OnCollisionEnter(const engine::Collision&) override { ++reports; }
};

GameObject* At(const char* name, const Vector3& p) {
    GameObject* g = GameObject::Create(name);
    g->GetTransform().SetPosition(p);
    return g;
}

engine::SharedPhysicsMesh Ramp() {
    auto mesh = std::make_shared<engine::PhysicsMesh>();
    // A slope rising toward +z, its top face wound clockwise seen from above.
    mesh->positions = {{-4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {4, 0, -4}, {-4, 3, 4}, {4, 3, 4}};
    mesh->indices = {0, 4, 5, 0, 5, 3, 1, 4, 0, 3, 5, 2, 1, 2, 5, 1, 5, 4};
    return mesh;
}

struct Level {
    std::vector<engine::Rigidbody*> bodies;
    std::vector<Vector3> drops;
};

Level Build() {
    Level level;
    engine::Random::InitState(7);
    // 200 static: a 10 x 10 tile floor, 40 wall pieces, 59 crates and a ramp.
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) {
            auto* tile =
                At("Tile", {x * 6.0f - 27.0f, -0.5f, z * 6.0f - 27.0f})->AddComponent<engine::BoxCollider>();
            tile->SetSize({6, 1, 6});
        }
    for (int i = 0; i < 10; ++i)
        for (int side = 0; side < 4; ++side) {
            float t = i * 6.0f - 27.0f, e = 30.5f;
            Vector3 p = side == 0   ? Vector3{t, 1.5f, e}
                        : side == 1 ? Vector3{t, 1.5f, -e}
                        : side == 2 ? Vector3{e, 1.5f, t}
                                    : Vector3{-e, 1.5f, t};
            auto* wall = At("Wall", p)->AddComponent<engine::BoxCollider>();
            wall->SetSize(side < 2 ? Vector3{6, 3, 1} : Vector3{1, 3, 6});
        }
    for (int i = 0; i < 59; ++i) {
        Vector3 p{engine::Random::Range(-26.0f, 26.0f), 0.5f, engine::Random::Range(-26.0f, 26.0f)};
        At("Crate", p)->AddComponent<engine::BoxCollider>();
    }
    At("Ramp", {12, 0, 12})->AddComponent<engine::MeshCollider>()->SetMesh(Ramp());
    // 30 triggers: coin spheres and zone boxes.
    for (int i = 0; i < 30; ++i) {
        Vector3 p{engine::Random::Range(-25.0f, 25.0f), 1.0f, engine::Random::Range(-25.0f, 25.0f)};
        GameObject* g = At("Pickup", p);
        if (i % 2 == 0) {
            g->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        } else {
            auto* zone = g->AddComponent<engine::BoxCollider>();
            zone->SetSize({4, 2, 4});
            zone->SetTrigger(true);
        }
        g->AddComponent<Counter>();
    }
    // 50 dynamic bodies in a 10 x 5 drop grid.
    for (int i = 0; i < 50; ++i) {
        Vector3 p{(i % 10) * 4.0f - 18.0f, 2.0f + (i / 10) * 1.5f, (i / 10) * 8.0f - 16.0f};
        GameObject* g = At("Body", p);
        if (i % 3 == 0) {
            g->AddComponent<engine::BoxCollider>();
        } else if (i % 3 == 1) {
            g->AddComponent<engine::SphereCollider>();
        } else {
            auto* c = g->AddComponent<engine::CapsuleCollider>();
            c->SetHeight(1.8f);
            c->SetRadius(0.3f);
        }
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetMass(1.0f + (i % 5));
        if (i % 3 == 2) rb->SetFreezeRotation(true);
        g->AddComponent<Counter>();
        level.bodies.push_back(rb);
        level.drops.push_back(p);
    }
    return level;
}

void BM_PhysicsFixedStep(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::World world;
    Level level = Build();
    engine::Physics& physics = engine::Physics::Get();
    const float step = engine::Time::fixedDeltaTime;
    for (int i = 0; i < 50; ++i) physics.FixedStep(step);  // past the first landing
    size_t next = 0;
    int n = 0;
    for (auto _ : state) {
        // Every few steps one body is dropped again, so the scene never settles into sleep.
        if (++n % 4 == 0) {
            engine::Rigidbody* rb = level.bodies[next];
            rb->SetPosition(level.drops[next]);
            rb->SetVelocity({engine::Random::Range(-2.0f, 2.0f), 0, engine::Random::Range(-2.0f, 2.0f)});
            next = (next + 1) % level.bodies.size();
        }
        physics.FixedStep(step);
    }
    state.counters["bodies"] = physics.BodyCount();
    state.counters["colliders"] = physics.ColliderCount();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("time per fixed step");
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
