#pragma once
// A scene owns its GameObjects; roots are kept in hierarchy order.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    const std::vector<GameObject*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class World;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;  // any order; hierarchy order is _roots + children
    std::vector<GameObject*> _roots;
};

}  // namespace engine
