// Mesh files and material files as data files name them: what a good file builds, and the one clear
// error a bad one gives, naming the file and the field.

#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

// Gives each test its own content folder and library, since GoogleTest builds a new fixture per
// test. Tests write JSON text into the folder and load it back through the library, so they cover
// the path from file to finished asset. The order of the members matters: library is built from
// registry and folder, so both must be declared before it.
class RenderFiles : public ::testing::Test {
protected:
    // The scene cases name component types such as MeshFilter and Camera, which have to be
    // registered before a scene is loaded. Members are built before this body runs, so library
    // already exists at this point.
    RenderFiles() { RegisterRenderComponents(registry); }

    // Creates the parent folder when needed and replaces a file that is already there. The stream
    // is a temporary that closes at the end of its statement, so the text is fully on disk when a
    // load follows.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = folder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Writes the text to one fixed path and loads it. The library hands out one shared asset per
    // path, so without Clear a second call in the same test could get the material of the first.
    // The result holds shared ownership and stays usable after a later Clear. A material without a
    // name of its own comes out as "Case", after the file.
    std::shared_ptr<Material> MaterialFrom(const std::string& text) {
        Write("materials/Case.json", text);
        library.Clear();
        return library.Load<Material>("materials/Case.json").Shared();
    }
    // Works as MaterialFrom does, for meshes, and also reuses one path. A test can hold two
    // results at once, as the smooth and flat pyramids do.
    std::shared_ptr<Mesh> MeshFrom(const std::string& text) {
        Write("meshes/Case.json", text);
        library.Clear();
        return library.Load<Mesh>("meshes/Case.json").Shared();
    }

    World world;
    ComponentRegistry registry;
    test::TempFolder folder;
    ContentLibrary library{registry, folder.Path()};
};

// Selects the load call for a broken file, because the asset type is a template argument and can't
// come from the table directly.
enum class Kind { Mesh, Material, Scene };

// One faulty file and a piece of the error it must cause. The path is relative to the content
// folder, and expected is searched for inside the message, so it may be just a part of it.
struct Broken {
    Kind kind;
    const char* file;
    const char* text;
    const char* expected;  // the location and the problem
};

// Positions in the messages can be checked by hand. In NotJson the second comma is the 18th
// character, hence column 18. List indices count from 0: in PastTheEnd the 7 is the sixth entry,
// so it is 'triangles[5]'. Some expected texts stop in the middle of a list of known names, so
// names added after that point don't break them. Entries may lean on each other's files:
// BadMaterialInside names TooSmooth, and its error must point into that material, not at the
// scene.
const Broken kBroken[] = {
    {Kind::Material, "materials/NotJson.json", "{\"shader\": \"Lit\",,}",
     "materials/NotJson.json: not valid JSON: parse error at line 1, column 18"},
    {Kind::Material, "materials/List.json", "[1, 2]",
     "materials/List.json: expected an object of material values"},
    {Kind::Material, "materials/Misspelt.json", "{\"colour\": \"#FF0000\"}",
     "materials/Misspelt.json: field 'colour': unknown field (known fields: name, shader, color,"},
    {Kind::Material, "materials/UnknownShader.json", "{\"shader\": \"Toon\"}",
     "materials/UnknownShader.json: field 'shader': unknown shader \"Toon\" (shaders: Lit, VertexColor, Unlit,"},
    {Kind::Material, "materials/BadColour.json", "{\"color\": \"red\"}",
     "materials/BadColour.json: field 'color': expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got the text "
     "\"red\""},
    {Kind::Material, "materials/ShortColour.json", "{\"color\": [1, 0]}",
     "materials/ShortColour.json: field 'color': expected a colour [r, g, b] or [r, g, b, a]"},
    {Kind::Material, "materials/ColourOnVertexColour.json", "{\"shader\": \"VertexColor\", \"color\": \"#FF0000\"}",
     "materials/ColourOnVertexColour.json: field 'color': the VertexColor shader has no colour (\"_Color\")"},
    {Kind::Material, "materials/EmissionOnUnlit.json", "{\"shader\": \"Unlit\", \"emission\": \"#FF0000\"}",
     "field 'emission': the Unlit shader has no emission (\"_EmissionColor\")"},
    {Kind::Material, "materials/FadeOnLit.json", "{\"fade\": 0.5}", "field 'fade': the Lit shader has no fade"},
    {Kind::Material, "materials/TooSmooth.json", "{\"smoothness\": 1.5}",
     "materials/TooSmooth.json: field 'smoothness': expected a number from 0 to 1, got the number 1.5"},
    {Kind::Material, "materials/BadSurface.json", "{\"surface\": \"Glass\"}",
     "materials/BadSurface.json: field 'surface': expected one of Opaque, Fade, Transparent, got the text "
     "\"Glass\""},
    {Kind::Material, "materials/QueueTooHigh.json", "{\"renderQueue\": 9000}",
     "field 'renderQueue': expected a render queue from 0 to 5000, got 9000"},
    {Kind::Material, "materials/QueueFraction.json", "{\"renderQueue\": 2000.5}",
     "field 'renderQueue': expected a whole number, got the number 2000.5"},
    {Kind::Material, "materials/ShadowsText.json", "{\"castShadows\": \"no\"}",
     "field 'castShadows': expected true or false"},
    {Kind::Material, "materials/BadCull.json", "{\"cull\": \"Both\"}",
     "field 'cull': expected one of Off, Front, Back"},

    {Kind::Mesh, "meshes/NotJson.json", "{\"parts\": [", "meshes/NotJson.json: not valid JSON: parse error"},
    {Kind::Mesh, "meshes/Empty.json", "{}",
     "meshes/Empty.json: the mesh has no triangles: give \"vertices\" and \"triangles\", or \"parts\""},
    {Kind::Mesh, "meshes/Misspelt.json", "{\"verts\": []}",
     "meshes/Misspelt.json: field 'verts': unknown field (known fields: name, vertices, triangles, colors, parts, "
     "flat)"},
    {Kind::Mesh, "meshes/TwoDimensional.json", "{\"vertices\": [[0, 0, 0], [1, 0]], \"triangles\": [0, 1, 0]}",
     "meshes/TwoDimensional.json: field 'vertices[1]': expected [x, y, z], got a list of 2"},
    {Kind::Mesh, "meshes/PartTriangle.json", "{\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], \"triangles\": [0, 1]}",
     "meshes/PartTriangle.json: field 'triangles': expected whole triangles (three indices each), got 2 indices"},
    {Kind::Mesh, "meshes/PastTheEnd.json",
     "{\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], \"triangles\": [0, 2, 1, 0, 1, 7]}",
     "meshes/PastTheEnd.json: field 'triangles[5]': 7 is not a vertex index (there are 3 vertices)"},
    {Kind::Mesh, "meshes/Negative.json", "{\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], \"triangles\": [0, -1, 1]}",
     "field 'triangles[1]': -1 is not a vertex index"},
    {Kind::Mesh, "meshes/NoTriangles.json", "{\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]]}",
     "meshes/NoTriangles.json: field 'vertices': vertices without \"triangles\" draw nothing"},
    {Kind::Mesh, "meshes/FewColours.json",
     "{\"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], \"triangles\": [0, 2, 1], \"colors\": [\"#FFFFFF\"]}",
     "meshes/FewColours.json: field 'colors': expected one colour per vertex (3), got 1"},
    {Kind::Mesh, "meshes/UnknownShape.json", "{\"parts\": [{\"shape\": \"Cone\"}]}",
     "meshes/UnknownShape.json: field 'parts[0].shape': expected one of Cube, Sphere, Capsule, Cylinder, Plane, "
     "Quad, got the text \"Cone\""},
    {Kind::Mesh, "meshes/Mirrored.json",
     "{\"parts\": [{\"shape\": \"Cube\"}, {\"shape\": \"Cube\", \"size\": [1, -1, 1]}]}",
     "meshes/Mirrored.json: field 'parts[1].size': every extent must be above 0"},
    {Kind::Mesh, "meshes/PartKey.json", "{\"parts\": [{\"shape\": \"Cube\", \"scale\": [1, 1, 1]}]}",
     "field 'parts[0].scale': unknown field (known fields: shape, center, rotation, size, color)"},

    // Faults in what a scene names: reported where the scene names it, or inside the named file.
    {Kind::Scene, "scenes/UnknownPrimitive.json",
     R"({"objects": [{"name": "Box", "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:Cub"}}]}]})",
     "scenes/UnknownPrimitive.json: object 'Box', component 'MeshFilter', field 'mesh': unknown primitive "
     "\"primitive:Cub\" (primitives: Cube, Sphere, Capsule, Cylinder, Plane, Quad)"},
    {Kind::Scene, "scenes/MissingMaterial.json",
     R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "fields": {"materials": ["materials/Nope.json"]}}]}]})",
     "scenes/MissingMaterial.json: object 'Box', component 'MeshRenderer', field 'materials[0]': cannot load "
     "\"materials/Nope.json\": the file does not exist"},
    {Kind::Scene, "scenes/MaterialNotAList.json",
     R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "fields": {"materials": "materials/Good.json"}}]}]})",
     "object 'Box', component 'MeshRenderer', field 'materials': expected a list"},
    {Kind::Scene, "scenes/BadMaterialInside.json",
     R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "fields": {"materials": ["materials/TooSmooth.json"]}}]}]})",
     "materials/TooSmooth.json: field 'smoothness': expected a number from 0 to 1"},
    {Kind::Scene, "scenes/MaterialAsMesh.json",
     R"({"objects": [{"name": "Box", "components": [{"type": "MeshFilter", "fields": {"mesh": "materials/Good.json"}}]}]})",
     "materials/Good.json: field 'shader': unknown field (known fields: name, vertices"},
    {Kind::Scene, "scenes/EscapingMesh.json",
     R"({"objects": [{"name": "Box", "components": [{"type": "MeshFilter", "fields": {"mesh": "../outside.json"}}]}]})",
     "component 'MeshFilter', field 'mesh': cannot load \"../outside.json\": the path \"../outside.json\" leaves the "
     "content folder"},
    {Kind::Scene, "scenes/BadClear.json",
     R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "fields": {"clearFlags": "Skybox"}}]}]})",
     "scenes/BadClear.json: object 'Eye', component 'Camera', field 'clearFlags': expected one of Sky, SolidColor, "
     "DepthOnly, Nothing, got the text \"Skybox\""},
    {Kind::Scene, "scenes/BadMask.json",
     R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "fields": {"cullingMask": ["Default", "Grund"]}}]}]})",
     "component 'Camera', field 'cullingMask[1]': the text \"Grund\" is not a layer"},
    {Kind::Scene, "scenes/BadRect.json",
     R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "fields": {"rect": [0, 0, -1, 1]}}]}]})",
     "field 'rect': a rectangle's width and height must not be negative"},
    {Kind::Scene, "scenes/BadLight.json",
     R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "fields": {"shadows": "Sharp"}}]}]})",
     "object 'Sun', component 'Light', field 'shadows': expected one of None, Hard, Soft"},
    {Kind::Scene, "scenes/BadRange.json",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {"main": {"startSize": [3, 1]}}}]}]})",
     "object 'Fx', component 'ParticleSystem', field 'main.startSize': expected [min, max], but min is above max"},
    {Kind::Scene, "scenes/BadBurst.json",
     R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {"emission": {"bursts": [{"time": 0, "cuont": 3}]}}}]}]})",
     "field 'emission.bursts[0].cuont': unknown field (known fields: time, count)"},
    {Kind::Scene, "scenes/BadSpriteShape.json",
     R"({"objects": [{"name": "Dot", "components": [{"type": "SpriteRenderer", "fields": {"shape": "Star"}}]}]})",
     "field 'shape': expected one of Rectangle, Circle"},
    {Kind::Scene, "scenes/BadLighting.json",
     R"({"objects": [{"name": "Look", "components": [{"type": "SceneLighting", "fields": {"settings": {"foggy": true}}}]}]})",
     "object 'Look', component 'SceneLighting', field 'settings.foggy': unknown field (known fields: skyTopColor,"},
    {Kind::Scene, "scenes/BadLinePoint.json",
     R"({"objects": [{"name": "Path", "components": [{"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], 4]}}]}]})",
     "component 'LineRenderer', field 'positions[1]': expected [x, y, z], got the number 4"},
};

TEST_F(RenderFiles, EachBadFileGivesOneClearError) {
    // The one valid file here. Scene cases name it in the wrong place, as a mesh or as text where
    // a list belongs, so the fault must be found in how it is used.
    Write("materials/Good.json", "{\"shader\": \"Lit\"}");
    // All files are written before the first load, because a scene may name a file from another
    // entry of the table.
    for (const Broken& b : kBroken) Write(b.file, b.text);
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.file);
        // Each case starts from an empty library, so nothing loaded by an earlier case can take
        // the place of reading the file again.
        library.Clear();
        try {
            switch (b.kind) {
                case Kind::Mesh: library.Load<Mesh>(b.file); break;
                case Kind::Material: library.Load<Material>(b.file); break;
                case Kind::Scene: library.LoadScene(b.file); break;
            }
            // Reached just when the load didn't throw. It records the failure without leaving the
            // loop, so the remaining files are still tried.
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            // Searches for a part of the message and prints the whole of it on a mismatch. Another
            // exception type is not caught here and would fail the test by itself.
            EXPECT_NE(std::string(e.what()).find(b.expected), std::string::npos) << "  got: " << e.what();
        }
    }
}

// Loads small material files and compares the state the renderer would draw with, as ResolveState
// gives it. This shows both the defaults of the shader and surface and the fields that override
// them.
TEST_F(RenderFiles, MaterialsSetTheirShaderValuesAndSurface) {
    struct Case {
        const char* text;
        const char* shader;
        Color color;
        BlendFactor src, dst;
        bool zWrite;
        int queue;
        bool premultiply, shadows;
        CullMode cull;
    };
    const Color white = Color::white;
    // An empty object stands for an opaque Lit material: it writes depth and draws in queue 2000.
    // Fade multiplies the source by its alpha while blending, so premultiply stays off.
    // Transparent blends the source with factor One and therefore has the alpha multiplied in
    // beforehand. Both stop writing depth. An explicit renderQueue wins over the surface, as 3100
    // does for Transparent. Particles blends and shows both sides without any surface field, so
    // there the state comes from the shader.
    const Case cases[] = {
        {"{}", "Lit", white, BlendFactor::One, BlendFactor::Zero, true, 2000, false, true, CullMode::Back},
        {R"({"color": "#FF0000", "castShadows": false})", "Lit", {1, 0, 0, 1}, BlendFactor::One, BlendFactor::Zero,
         true, 2000, false, false, CullMode::Back},
        {R"({"color": [0, 0, 1, 0.5], "surface": "Fade"})", "Lit", {0, 0, 1, 0.5f}, BlendFactor::SrcAlpha,
         BlendFactor::OneMinusSrcAlpha, false, 3000, false, true, CullMode::Back},
        {R"({"surface": "Transparent", "renderQueue": 3100})", "Lit", white, BlendFactor::One,
         BlendFactor::OneMinusSrcAlpha, false, 3100, true, true, CullMode::Back},
        {R"({"shader": "Unlit", "color": "#00FF00", "cull": "Off", "renderQueue": 1000})", "Unlit", {0, 1, 0, 1},
         BlendFactor::One, BlendFactor::Zero, true, 1000, false, true, CullMode::Off},
        {R"({"shader": "Particles"})", "Particles", white, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
         false, 3000, false, true, CullMode::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::shared_ptr<Material> m = MaterialFrom(c.text);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetShader().Name(), c.shader);
        // Not each shader has a main colour; VertexColor, for one, refuses the field in kBroken.
        // The colour is compared just where the property exists.
        if (m->HasProperty("_Color")) {
            EXPECT_EQ(m->GetColor(), c.color);
        }
        MaterialState s = m->ResolveState();
        EXPECT_EQ(s.srcBlend, c.src);
        EXPECT_EQ(s.dstBlend, c.dst);
        EXPECT_EQ(s.zWrite, c.zWrite);
        EXPECT_EQ(s.renderQueue, c.queue);
        EXPECT_EQ(s.premultiplyAlpha, c.premultiply);
        EXPECT_EQ(s.castsShadows, c.shadows);
        EXPECT_EQ(s.cull, c.cull);
        // True for the Fade and Transparent rows, with queues 3000 and 3100. Particles also sits
        // at 3000 but isn't Lit, so it must not carry the surface keyword. The keyword is compared
        // for every row, which also catches one that is set when it shouldn't be.
        bool transparent = c.queue >= 2500 && std::string(c.shader) == "Lit";
        if (transparent) {
            EXPECT_EQ(m->GetTag("RenderType"), "Transparent");
        }
        EXPECT_EQ(m->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"), transparent);
    }

    std::shared_ptr<Material> glow = MaterialFrom(R"({"name": "Glow", "emission": "#FF8000", "smoothness": 0.7})");
    EXPECT_EQ(glow->Name(), "Glow");
    // The hex pair 80 is 128 of 255, about 0.502, so a plain 0.5 would be the wrong value to
    // compare with.
    EXPECT_EQ(glow->GetColor("_EmissionColor"), (Color{1, 128.0f / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(glow->GetFloat("_Smoothness"), 0.7f);
    std::shared_ptr<Material> debris = MaterialFrom(R"({"shader": "VertexColor", "fade": 0.25})");
    EXPECT_EQ(debris->Name(), "Case") << "named after its file by default";
    EXPECT_FLOAT_EQ(debris->Alpha(), 0.25f);
}

// Compares addresses, not contents. The library isn't cleared between the two loads, so the second
// must return the object the first one built.
TEST_F(RenderFiles, OnePathGivesOneSharedAsset) {
    Write("materials/Stone.json", R"({"color": "#808080"})");
    Write("meshes/Block.json", R"({"parts": [{"shape": "Cube"}]})");
    EXPECT_EQ(library.Load<Material>("materials/Stone.json").Get(), library.Load<Material>("materials/Stone.json").Get());
    EXPECT_EQ(library.Load<Mesh>("meshes/Block.json").Get(), library.Load<Mesh>("meshes/Block.json").Get());
}

TEST_F(RenderFiles, RawTrianglesKeepTheirWindingAndColours) {
    // A 2 x 2 m square on the ground, wound to face up.
    std::shared_ptr<Mesh> quad = MeshFrom(R"({
        "vertices": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1], [1, 0, -1]],
        "triangles": [0, 1, 2, 0, 2, 3],
        "colors": ["#FF0000", "#00FF00", "#0000FF", "#FFFFFF"]})");
    EXPECT_EQ(quad->VertexCount(), 4);
    EXPECT_EQ(quad->TriangleCount(), 2);
    ASSERT_TRUE(quad->HasNormals());
    // The file gives no normals, so these come from the winding. For the first triangle the edges
    // are (0, 0, 2) and (2, 0, 2), and their cross product (0, 4, 0) points up. Reversed indices
    // would give a dot product of -1.
    for (const Vector3& n : quad->Normals()) EXPECT_NEAR(Vector3::Dot(n, Vector3::up), 1.0f, 1e-5f);
    ASSERT_TRUE(quad->HasColors());
    EXPECT_EQ(quad->Colors()[1], (Color{0, 1, 0, 1}));
    EXPECT_NEAR(quad->GetBounds().Size().x, 2.0f, 1e-6f);
    EXPECT_EQ(quad->Name(), "Case");

    // The same pyramid smooth and flat: flat splits every corner and gives each face its own normal.
    const char* pyramid = R"("vertices": [[0, 1, 0], [-1, 0, -1], [-1, 0, 1], [1, 0, 1], [1, 0, -1]],
        "triangles": [0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1])";
    std::shared_ptr<Mesh> smooth = MeshFrom(std::string("{") + pyramid + "}");
    std::shared_ptr<Mesh> flat = MeshFrom(std::string("{") + pyramid + ", \"flat\": true}");
    EXPECT_EQ(smooth->VertexCount(), 5);
    // Four faces with three corners each make 12 vertices, against 5 when the faces share them.
    EXPECT_EQ(flat->VertexCount(), 12);
    EXPECT_EQ(flat->TriangleCount(), 4);
    EXPECT_FALSE(flat->HasColors()) << "no colours given, none made up";
    // Opposite faces lean equally far to opposite sides, so their sideways parts cancel and just y
    // is left.
    EXPECT_NEAR(smooth->Normals()[0].y, 1.0f, 1e-5f) << "the apex averages the four faces";
    const auto& t = flat->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = flat->Vertices()[t[i]], b = flat->Vertices()[t[i + 1]], c = flat->Vertices()[t[i + 2]];
        // Works out the face normal anew from the corners, in the same winding order the mesh
        // uses, so that a flipped normal shows up as -1.
        Vector3 face = Vector3::Cross(b - a, c - a).Normalized();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(Vector3::Dot(flat->Normals()[t[i + k]], face), 1.0f, 1e-5f);
    }
}

// Loads meshes made of one part and compares their bounds with the numbers in the file. It then
// covers normals under uneven stretching, and the order and colours of a mesh that mixes raw
// triangles with parts.
TEST_F(RenderFiles, PartsArePrimitivesPlacedAndSized) {
    struct Case {
        const char* part;
        Vector3 center, size;  // the part's bounds
    };
    // The size is the finished extent along the part's own axes and is applied before the
    // rotation. A cube of 2 by 1 by 4 turned 90 degrees about y therefore measures 4 by 1 by 2.
    // Plane and Quad have one flat axis, where an extent of 0 is accepted, unlike the negative
    // extent in kBroken.
    const Case cases[] = {
        {R"({"shape": "Cube"})", {0, 0, 0}, {1, 1, 1}},
        {R"({"shape": "Cube", "center": [0, 0.5, 3], "size": [2, 1, 4]})", {0, 0.5f, 3}, {2, 1, 4}},
        {R"({"shape": "Cube", "size": [2, 1, 4], "rotation": [0, 90, 0]})", {0, 0, 0}, {4, 1, 2}},
        {R"({"shape": "Capsule", "size": [1, 2, 1]})", {0, 0, 0}, {1, 2, 1}},
        {R"({"shape": "Cylinder", "center": [1, 1.5, 0], "size": [0.5, 3, 0.5]})", {1, 1.5f, 0}, {0.5f, 3, 0.5f}},
        {R"({"shape": "Plane", "size": [4, 0, 6]})", {0, 0, 0}, {4, 0, 6}},
        {R"({"shape": "Quad", "size": [2, 3, 0]})", {0, 0, 0}, {2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        std::shared_ptr<Mesh> mesh = MeshFrom(std::string("{\"parts\": [") + c.part + "]}");
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->GetBounds().center[axis], c.center[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(mesh->GetBounds().Size()[axis], c.size[axis], 1e-4f) << "axis " << axis;
        }
        // Stretching changes the length of a normal, so it has to be normalised again. The flat
        // shapes matter most here: a division by their zero extent would leave no usable length.
        for (const Vector3& n : mesh->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    }

    // A stretched sphere's normals stay square to its surface: on an ellipsoid x²/a² + ... = 1 the
    // normal runs along (x/a², y/b², z/c²).
    std::shared_ptr<Mesh> egg = MeshFrom(R"({"parts": [{"shape": "Sphere", "size": [1, 4, 1]}]})");
    for (size_t i = 0; i < egg->Vertices().size(); ++i) {
        Vector3 p = egg->Vertices()[i];
        // The half extents are 0.5, 2 and 0.5, and their squares 0.25, 4 and 0.25 are the
        // divisors. Take the point (0.3, 1.6, 0), stretched from direction (0.6, 0.8, 0). Its
        // normal runs along (1.2, 0.4, 0), mostly sideways. Scaling the normal like a point would
        // give (0.3, 1.6, 0), which leans far too much towards y.
        Vector3 expected = Vector3{p.x / 0.25f, p.y / 4.0f, p.z / 0.25f}.Normalized();
        EXPECT_NEAR(Vector3::Dot(egg->Normals()[i], expected), 1.0f, 1e-3f) << "vertex " << i;
    }

    // Raw vertices first, then each part; a colour on any part colours the whole mesh, white elsewhere.
    std::shared_ptr<Mesh> both = MeshFrom(R"({
        "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 2],
        "parts": [{"shape": "Cube", "center": [5, 0, 0]}, {"shape": "Quad", "color": "#00FF00"}]})");
    // The counts are read from the primitives themselves, so the offsets below hold however finely
    // these are built.
    int cube = Primitives::Cube()->VertexCount(), quadVertices = Primitives::Quad()->VertexCount();
    // Stops the test on a wrong count, because the checks below index into the arrays with these
    // offsets.
    ASSERT_EQ(both->VertexCount(), 3 + cube + quadVertices);
    EXPECT_EQ(both->TriangleCount(), 1 + Primitives::Cube()->TriangleCount() + Primitives::Quad()->TriangleCount());
    ASSERT_TRUE(both->HasColors());
    // Index 0 is the first raw vertex, 3 the first of the cube and 3 + cube the first of the quad.
    // Just the quad names a colour, yet the others need entries too, since a colour array must
    // have one per vertex.
    EXPECT_EQ(both->Colors()[0], Color::white);
    EXPECT_EQ(both->Colors()[3], Color::white);
    EXPECT_EQ(both->Colors()[3 + cube], (Color{0, 1, 0, 1}));
    for (int i = 3; i < 3 + cube; ++i)
        EXPECT_NEAR(both->Vertices()[i].x, 5.0f, 0.5f + 1e-5f) << "the cube's vertices come after the raw ones";
}

}  // namespace
