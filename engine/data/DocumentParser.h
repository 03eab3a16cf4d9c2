#pragma once
// Internal to engine/data: reads a scene or template file into object descriptions and checks all of it
// (component types, field values, references, nested templates) before anything is built.
//
// Object entries:
//   {"name": "Canvas", "active": true, "layer": "UI" or 5, "tag": "Player",
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]},
//    "components": [{"type": "PanelController", "enabled": true, "fields": {...}}],
//    "children": [...]}
// A template instance names its file and may rename, move, add components and children, and change fields:
//   {"template": "templates/Enemy.json", "name": "Guard", "transform": {...},
//    "overrides": [{"object": "Body", "type": "Enemy", "fields": {...}}]}
// Reference paths: in a scene, from its top-level objects ("Canvas/Safe Area"); in a template, from its root
// ("Body/Hand"; "." is the root itself).

#include <string>

namespace engine {

class ContentLibrary;
class SceneFile;
class Template;

class DocumentParser {
public:
    explicit DocumentParser(ContentLibrary& library) : _library(library) {}

    // The document's file and registry are already set. Throw ContentError.
    void ParseTemplate(Template& into, const std::string& text);
    void ParseScene(SceneFile& into, const std::string& text);

private:
    ContentLibrary& _library;
};

}  // namespace engine
