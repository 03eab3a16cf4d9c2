#pragma once
// Reads animator controllers (with their clips) from JSON files under content/anim.
//
// {
//   "parameters": [ {"name": "Speed", "type": "float", "default": 0}, {"name": "Hit", "type": "trigger"} ],
//   "clips": { "Swing": { "length": 0.6, "loop": false,
//                          "tracks": [ {"path": "Body/ArmR", "rotation": [[0, [0,0,0]], [0.3, [-90,0,0]]]} ],
//                          "events": [ {"time": 0.25, "function": "Hit"} ] } },
//   "layers": [ { "name": "Base", "default": "Idle", "mask": [],
//                 "states": [ {"name": "Idle", "clip": "Idle"},
//                             {"name": "Move", "blend": {"parameter": "Speed", "children": [[0, "Idle"], [1, "Run"]]}} ],
//                 "transitions": [ {"from": "Any", "to": "Swing", "conditions": [["Hit", "if"]]},
//                                  {"from": "Swing", "to": "Idle", "exitTime": 1.0, "duration": 0.1} ] } ]
// }
// Rotations are Euler degrees; positions and scales are [x, y, z]. Every error names the file and field.

#include "engine/anim/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct ControllerLoadResult {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;  // empty on success
};

class ControllerFile {
public:
    // Throws ContentError naming `file` and the field.
    static std::shared_ptr<AnimatorController> Read(const std::string& jsonText, const std::string& file);
    static ControllerLoadResult Parse(const std::string& jsonText, const std::string& sourceName);
    static ControllerLoadResult Load(const std::filesystem::path& file);
    // One shared controller per file; nullptr (after logging the error) when it does not load.
    static std::shared_ptr<const AnimatorController> Cached(const std::filesystem::path& file);
};

}  // namespace engine
