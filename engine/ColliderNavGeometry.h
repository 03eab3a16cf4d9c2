#pragma once
// Lends the physics colliders to navigation builds that gather colliders: solid boxes become walkable
// tops and obstacles; triggers and colliders that move with a body lend nothing. Physics and
// navigation sit side by side, so the link lives up here.

namespace engine {

void RegisterColliderNavGeometry();

}  // namespace engine
