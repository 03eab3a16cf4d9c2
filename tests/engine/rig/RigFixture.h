#pragma once
// Rig tests: a World with the engine's registry over the real content folder, and a way to place a
// copy of a rig template.

#include "engine/EngineRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/Instantiate.h"
#include "engine/rig/HumanoidRig.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

class RigFixture : public ::testing::Test {
protected:
    RigFixture() {
        engine::RegisterEngineComponents(registry);
        engine::ComponentRegistry::Install(&registry);
    }
    ~RigFixture() override { engine::ComponentRegistry::Install(nullptr); }

    // A copy of content/templates/rigs/<name>.json, awake and enabled.
    engine::GameObject* Spawn(const std::string& name, const engine::Vector3& position = engine::Vector3::zero,
                              float yaw = 0.0f) {
        engine::TemplateRef rig = library.LoadTemplate("templates/rigs/" + name + ".json");
        engine::GameObject* g = engine::Instantiate(rig, position, engine::Quaternion::Euler(0, yaw, 0));
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    static engine::Transform& Bone(engine::GameObject& rig, const char* name) {
        engine::Transform* t = engine::HumanoidRig::Find(rig.GetTransform(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }

    engine::World world;
    engine::ComponentRegistry registry;
    engine::ContentLibrary library{registry, RAZORLINE_CONTENT_DIR};
};

}  // namespace test
