#pragma once
// Tests of the level's triggers and pickups: the level flow's test world with physics, a hero standing
// still (no control scheme moves it) with a solid capsule body and the attraction sphere its start-up
// adds, and a scene-wide coin counter. Contacts are handed to the components as physics would.

#include "FlowTestSupport.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Entities/Player.h"
#include "game/foundation/Currencies/CurrencyManager.h"

#include <gtest/gtest.h>

namespace test {

inline void ExpectNearV(const engine::Vector3& actual, const engine::Vector3& expected,
                        float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Calls `paid` at every change of the balance while it lives.
class CoinWatch {
  public:
    explicit CoinWatch(std::function<void()> paid)
        : _token(Vantora::CurrencyManager::coinsChanged().Connect([p = std::move(paid)](int) { p(); })) {}
    ~CoinWatch() { Vantora::CurrencyManager::coinsChanged().Disconnect(_token); }
    CoinWatch(const CoinWatch&) = delete;
    CoinWatch& operator=(const CoinWatch&) = delete;

  private:
    uint64_t _token;
};

class TriggerWorld : public FlowWorld {
  public:
    TriggerWorld() { world.AddSubsystem<engine::Physics>(); }

    // A free body without gravity, so that a launch shows as its velocity.
    Player* MakeHero(const engine::Vector3& at = engine::Vector3::zero,
                     const std::function<void(Player&)>& configure = {}) {
        engine::GameObject* o = engine::GameObject::Create("Player");
        o->GetTransform().SetPosition(at);
        o->SetActive(false);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        o->AddComponent<engine::CapsuleCollider>();
        Player* hero = o->AddComponent<Player>();
        hero->movementSpeed = 0.0f;  // no control scheme runs
        hero->maxHP = 3;
        engine::GameObject* fx = Child("Cash Collect", o);
        hero->cashCollectFX = fx->AddComponent<engine::ParticleSystem>();
        engine::GameObject* item = Child("Item Collect", o);
        hero->ItemCollectFX = item->AddComponent<engine::ParticleSystem>();
        if (configure) configure(*hero);
        o->SetActive(true);
        return hero;
    }

    static engine::Collider& Body(Player& hero) { return *hero.GetComponent<engine::CapsuleCollider>(); }
    static engine::Collider& Sphere(Player& hero) { return *hero.GetComponent<engine::SphereCollider>(); }

    // A solid thing that is not the hero.
    engine::Collider& Stranger() {
        if (!_stranger) {
            engine::GameObject* crate = Child("Crate", nullptr);
            crate->GetTransform().SetPosition({50, 0, 50});
            _stranger = crate->AddComponent<engine::BoxCollider>();
        }
        return *_stranger;
    }

    static int Coins() { return Vantora::CurrencyManager::Coins(); }

  private:
    engine::Collider* _stranger = nullptr;
};

}  // namespace test
