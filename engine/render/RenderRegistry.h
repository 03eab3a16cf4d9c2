#pragma once
// The render module's component types and asset kinds, for the engine's registry: Camera, CameraNoise,
// Light, MeshFilter, MeshRenderer, LineRenderer, TrailRenderer, ParticleSystem, SpriteRenderer and
// SceneLighting, the value names of their enums, and two asset kinds named by content path: meshes
// (mesh files, see MeshFile.h; built-in shapes are "primitive:Cube" and the like) and materials
// (MaterialFile.h).

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
