/*
 * Tells the engine's registry which render types data files can name and how to load the render
 * assets. One call adds the component types, then the spellings of their enum values, then a
 * reader for each asset kind. The readers do not run here: they are stored and called with an
 * AssetSource when an asset is loaded.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CuttingPlane.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& r) {
    // The text is separate from the C++ type name, so a class can be renamed in code without
    // touching data, while changing the text changes what data has to say.
    r.Add<Camera>("Camera");
    r.Add<CameraNoise>("CameraNoise");
    r.Add<Light>("Light");
    r.Add<MeshFilter>("MeshFilter");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<LineRenderer>("LineRenderer");
    r.Add<TrailRenderer>("TrailRenderer");
    r.Add<ParticleSystem>("ParticleSystem");
    r.Add<SpriteRenderer>("SpriteRenderer");
    r.Add<CuttingPlane>("CuttingPlane");
    r.Add<SceneLighting>("SceneLighting");

    // Each list belongs to the enum type given as the template argument, so the same word can
    // serve several enums: "None" is both a LightShadows and a ParticleStopAction value, and "Off"
    // both a ShadowCasting and a CullMode value.
    r.AddEnum<CameraClear>({{"Sky", CameraClear::Sky},
                            {"SolidColor", CameraClear::SolidColor},
                            {"DepthOnly", CameraClear::DepthOnly},
                            {"Nothing", CameraClear::Nothing}});
    r.AddEnum<LightType>({{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    r.AddEnum<LightShadows>({{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    r.AddEnum<ShadowCasting>({{"Off", ShadowCasting::Off},
                              {"On", ShadowCasting::On},
                              {"TwoSided", ShadowCasting::TwoSided},
                              {"ShadowsOnly", ShadowCasting::ShadowsOnly}});
    r.AddEnum<SpriteShape>({{"Rectangle", SpriteShape::Rectangle}, {"Circle", SpriteShape::Circle}});
    r.AddEnum<ParticleSpace>({{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
    r.AddEnum<ParticleStopAction>({{"None", ParticleStopAction::None},
                                   {"Disable", ParticleStopAction::Disable},
                                   {"Destroy", ParticleStopAction::Destroy}});
    r.AddEnum<ParticleShapeType>({{"Sphere", ParticleShapeType::Sphere},
                                  {"Hemisphere", ParticleShapeType::Hemisphere},
                                  {"Cone", ParticleShapeType::Cone},
                                  {"Box", ParticleShapeType::Box}});
    r.AddEnum<CullMode>({{"Off", CullMode::Off}, {"Front", CullMode::Front}, {"Back", CullMode::Back}});
    r.AddEnum<MaterialSurface>({{"Opaque", MaterialSurface::Opaque},
                                {"Fade", MaterialSurface::Fade},
                                {"Transparent", MaterialSurface::Transparent}});
    // These spellings serve fields of the enum type itself. The "primitive:" form of a mesh field
    // is looked up through Primitives::FromName instead, so a new shape has to be added in both
    // places with the same text.
    r.AddEnum<PrimitiveType>({{"Cube", PrimitiveType::Cube},
                              {"Sphere", PrimitiveType::Sphere},
                              {"Capsule", PrimitiveType::Capsule},
                              {"Cylinder", PrimitiveType::Cylinder},
                              {"Plane", PrimitiveType::Plane},
                              {"Quad", PrimitiveType::Quad}});

    // The file is read through the library, so its faults name it by its content path.
    r.AddAssetKind<Mesh>("Mesh", [](const AssetSource& source) {
        // The registry comes from the library that is loading, not from the parameter above, so
        // the reader captures nothing and cannot outlast what it uses.
        return MeshFile::Read(source.library.ReadText(source.path), source.path, source.library.Registry());
    });
    // The field codec casts the loaded asset to Material with an unchecked static cast, so what is
    // registered under this type must really be a Material; the same holds for Mesh.
    r.AddAssetKind<Material>("Material", [](const AssetSource& source) {
        return MaterialFile::Read(source.library.ReadText(source.path), source.path, source.library.Registry());
    });
}

}  // namespace engine
