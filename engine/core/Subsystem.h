#pragma once
// An engine module that takes part in the frame loop (physics, input, animation, render, audio).
// The World calls each hook in its place of the frame order, in the order subsystems were added.

namespace engine {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}                 // input
    virtual void FixedStep(float stepSeconds) {} // after FixedUpdate: simulate and deliver contacts
    virtual void Animate(float deltaSeconds) {}  // after routines, before LateUpdate
    virtual void Render() {}                     // after LateUpdate
    virtual void EndFrame() {}                   // after end-of-frame routines and destroys
    virtual void SceneUnloading(Scene& scene) {} // before the objects of a replaced scene are destroyed
};

}  // namespace engine
