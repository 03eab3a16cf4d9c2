/*
 * Builds the fixed scene whose pixels the render tests sample, and returns pointers to its objects
 * along with the world points worth sampling. Build first resets the global render settings, then
 * adds camera, sun, solids, pane, panel, line and fountain to the current World. Positions, sizes
 * and colours are chosen together with the sample points in the tests, so moving one object can
 * cover or shade a point that belongs to another. The returned points are computed once and do not
 * follow later moves.
 */
#include "RenderTestScene.h"

#include "engine/core/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace test {

using namespace engine;

namespace {

// Makes a lit primitive with a material of its own, so changing one object's material settings
// leaves the others alone.
GameObject* Solid(PrimitiveType type, const char* name, const Vector3& at, const Vector3& scale, const Color& color) {
    GameObject* g = Primitives::CreateObject(type, name);
    g->GetTransform().SetPosition(at);
    g->GetTransform().SetLocalScale(scale);
    g->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Shader::Lit(), color, name));
    return g;
}

}  // namespace

RenderTestScene RenderTestScene::Build() {
    // The settings are global and outlive a scene, so values left by an earlier user are cleared
    // before the fog is set.
    RenderSettings::Reset();
    // Haze at the horizon hides where the ground ends.
    RenderSettings::Current().fog = true;
    // The cylinder, the farthest solid, is about 14.7 units from the camera, so the fog starts
    // behind the solids and leaves their colours alone.
    RenderSettings::Current().fogStartDistance = 18.0f;
    RenderSettings::Current().fogEndDistance = 45.0f;
    RenderTestScene s;

    s.camera = GameObject::Create("Main Camera");
    s.camera->SetTag("MainCamera");
    s.camera->AddComponent<Camera>()->fieldOfView = 60.0f;
    s.camera->GetTransform().SetPosition({0.0f, 5.0f, -9.0f});
    s.camera->GetTransform().LookAt(Vector3{0.0f, 1.0f, 2.0f});

    s.sun = GameObject::Create("Sun");
    Light* light = s.sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 1.1f;
    s.sun->GetTransform().SetRotation(Quaternion::Euler(45.0f, 60.0f, 0.0f));

    s.ground = Solid(PrimitiveType::Plane, "Ground", Vector3::zero, {20.0f, 1.0f, 20.0f}, {0.72f, 0.80f, 0.62f, 1.0f});
    // Half the height, 0.75, as y rests the cube on the ground; the sphere does the same with 0.8
    // for a size of 1.6.
    s.cube = Solid(PrimitiveType::Cube, "Cube", {-2.0f, 0.75f, 1.5f}, {1.5f, 1.5f, 1.5f}, {0.86f, 0.24f, 0.22f, 1.0f});
    s.cube->GetTransform().SetRotation(Quaternion::Euler(0.0f, 25.0f, 0.0f));
    s.sphere = Solid(PrimitiveType::Sphere, "Sphere", {0.8f, 0.8f, 2.5f}, {1.6f, 1.6f, 1.6f}, {0.22f, 0.44f, 0.90f, 1.0f});
    s.capsule = Solid(PrimitiveType::Capsule, "Capsule", {2.6f, 1.0f, 0.8f}, Vector3::one, {0.96f, 0.80f, 0.22f, 1.0f});
    s.cylinder =
        Solid(PrimitiveType::Cylinder, "Cylinder", {-0.6f, 0.5f, 5.0f}, {1.2f, 0.5f, 1.2f}, {0.95f, 0.95f, 0.93f, 1.0f});

    // A see-through pane in front of the sphere, set up the way faded level geometry is.
    s.pane = Solid(PrimitiveType::Cube, "Pane", {0.3f, 1.0f, 1.2f}, {1.6f, 1.6f, 0.1f}, {0.55f, 0.95f, 0.95f, 0.45f});
    {
        auto m = s.pane->GetComponent<MeshRenderer>()->GetMaterial();
        m->SetInt("_SrcBlend", 5);
        m->SetInt("_DstBlend", 10);
        // A see-through surface that wrote depth could hide things drawn after it that should show
        // through.
        m->SetInt("_ZWrite", 0);
        // Blending mixes with what is already in the frame, so the pane has to come after the
        // opaque objects.
        m->SetRenderQueue(3000);
        m->SetShaderPassEnabled("DepthOnly", false);
        m->SetOverrideTag("RenderType", "Transparent");
    }

    // An upright panel built at run time, a colour at each corner.
    s.panel = GameObject::Create("Panel");
    s.panel->GetTransform().SetPosition({-1.1f, 0.0f, -2.8f});
    s.panel->GetTransform().SetRotation(Quaternion::Euler(0.0f, -20.0f, 0.0f));
    {
        auto mesh = std::make_shared<Mesh>("Panel");
        const Vector3 corners[4] = {{-0.7f, 0.1f, 0.0f}, {0.7f, 0.1f, 0.0f}, {0.7f, 1.7f, 0.0f}, {-0.7f, 1.7f, 0.0f}};
        // The fifth vertex is the centre, making a fan of four triangles. Two triangles would
        // blend the colours across one diagonal only.
        mesh->SetVertices({corners[0], corners[1], corners[2], corners[3], {0.0f, 0.9f, 0.0f}});
        mesh->SetColors({{0.95f, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.1f, 1}, {0.1f, 0.2f, 0.95f, 1}, {0.95f, 0.9f, 0.1f, 1},
                         {0.6f, 0.55f, 0.4f, 1}});
        // Triangles turn clockwise as seen from the camera side (-z), the front-face rule.
        mesh->SetTriangles({4, 0, 3, 4, 3, 2, 4, 2, 1, 4, 1, 0});
        // Normals are derived from the triangles, so vertices and indices must be set first.
        mesh->RecalculateNormals();
        s.panel->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = s.panel->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(Shader::VertexColor(), "Panel"));
        r->shadowCasting = ShadowCasting::TwoSided;
        // Taken after position and rotation are set, as the corners are stored in world space. The
        // loop stops at 4 and leaves out the centre vertex.
        Matrix4x4 m = s.panel->GetTransform().LocalToWorldMatrix();
        for (int i = 0; i < 4; ++i) s.panelCorners[i] = m.MultiplyPoint3x4(corners[i]);
    }

    s.line = GameObject::Create("Line");
    {
        auto* line = s.line->AddComponent<LineRenderer>();
        line->SetPositions({{0.2f, 0.05f, -3.9f}, {0.7f, 0.05f, -3.1f}, {1.2f, 0.05f, -3.9f}, {1.7f, 0.05f, -3.1f}});
        line->startWidth = line->endWidth = 0.18f;
        line->startColor = line->endColor = {0.92f, 0.15f, 0.85f, 1.0f};
        // The midpoint of the second segment: x (0.7 + 1.2) / 2 = 0.95 and z (-3.1 - 3.9) / 2 =
        // -3.5.
        s.lineMiddle = Vector3{0.95f, 0.05f, -3.5f};
    }

    s.fountain = GameObject::Create("Fountain");
    s.fountain->GetTransform().SetPosition({1.6f, 0.2f, -0.8f});
    s.fountain->GetTransform().SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // emit upward
    {
        auto* p = s.fountain->AddComponent<ParticleSystem>();
        // A fixed seed gives the same particles on each run, which keeps pixel counts repeatable.
        p->randomSeed = 1234;
        p->main.startLifetime = {1.2f, 1.6f};
        p->main.startSpeed = {2.5f, 3.5f};
        p->main.startSize = {0.25f, 0.35f};
        p->main.startColor = {1.0f, 0.55f, 0.1f, 1.0f};
        p->main.gravityModifier = 0.4f;
        p->emission.rateOverTime = 60.0f;
        p->shape.angle = 12.0f;
        p->shape.radius = 0.15f;
        p->lifetime.endColor = {1.0f, 1.0f, 1.0f, 0.3f};
        // Two seconds exceed the longest lifetime of 1.6, so the fountain has reached its steady
        // state: about 60 * 1.4 = 84 particles in the air.
        p->Simulate(2.0f);
    }
    return s;
}

}  // namespace test
