#pragma once
// A scene file: the top-level objects of one scene. Loaded and shared by ContentLibrary; building it
// makes its objects in the open scene.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
struct JsonDocument;
struct ObjectEntry;

class SceneFile {
public:
    SceneFile();
    ~SceneFile();
    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;

    const std::string& Path() const;

    // Makes every object of the file as a root of the active scene, fields set and references resolved.
    // Meant for a scene loader (inside World::LoadSceneNow), whose end of construction runs their Awake
    // and OnEnable. Throws ContentError.
    std::vector<GameObject*> Build() const;

    // Loader internals.
    JsonDocument& Document() const { return *_document; }
    const std::vector<ObjectEntry>& Objects() const { return _objects; }
    void SetObjects(std::vector<ObjectEntry> objects);

private:
    std::unique_ptr<JsonDocument> _document;
    std::vector<ObjectEntry> _objects;
};

}  // namespace engine
