#pragma once
// A behaviour that writes every callback it gets into a shared log, for order tests.

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public engine::Behaviour {
public:
    std::string tag = "R";
    bool recordFixed = false;  // fixed steps are many; only order tests want them
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override {
        if (recordFixed) Note("FixedUpdate");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { Journal().push_back(tag + "." + what); }
};

// Makes a scene list of builder functions, so tests load scenes without data files.
inline void UseSceneBuilders(engine::World& world, std::vector<std::function<void(engine::Scene&)>> builders) {
    std::vector<std::string> names;
    for (size_t i = 0; i < builders.size(); ++i) names.push_back("Scene" + std::to_string(i));
    world.Scenes().SetLoader(
        [builders](int index, engine::Scene& scene) {
            builders[index](scene);
            return true;
        },
        names);
}

}  // namespace test
