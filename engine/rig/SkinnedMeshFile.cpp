#include "engine/rig/SkinnedMeshFile.h"

#include "engine/anim/AnimFileReader.h"

namespace engine {

namespace {

Color ReadColor(const DataValue& j, AnimFileReader& r) {
    if (j.IsString()) {
        if (auto c = Color::FromHex(j.AsString())) return *c;
        r.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + j.AsString() + "\"");
    }
    if (!j.IsArray() || (j.Size() != 3 && j.Size() != 4)) r.Fail("expected \"#RRGGBB\" or [r, g, b(, a)]");
    float v[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.Size(); ++i) v[i] = r.At(i, [&] { return r.Number(j[i]); });
    return {v[0], v[1], v[2], v[3]};
}

const char* kPartKeys[] = {"name", "bone", "shape", "center", "rotation", "size", "color", "segments"};

MeshPart ReadPart(const DataValue& j, AnimFileReader& r) {
    if (!j.IsObject()) r.Fail("expected a part object");
    for (const std::string& key : j.Keys()) {
        bool known = false;
        for (const char* k : kPartKeys) known |= key == k;
        if (!known)
            r.At(key.c_str(), [&] {
                r.Fail("unknown key (known: name, bone, shape, center, rotation, size, color, segments)");
            });
    }
    MeshPart part;
    r.Optional(j, "name", [&](const DataValue& v) { part.name = r.Text(v); });
    r.Optional(j, "bone", [&](const DataValue& v) { part.bone = r.Text(v); });
    DataValue shapeValue = r.Member(j, "shape");
    part.shape = r.At("shape", [&] {
        std::string shape = r.Text(shapeValue);
        auto s = SkinnedMesh::ShapeNamed(shape);
        if (!s) r.Fail("unknown shape \"" + shape + "\" (known: Box, Sphere, Capsule, Cylinder, Cone)");
        return *s;
    });
    r.Optional(j, "center", [&](const DataValue& v) { part.center = r.Vec(v); });
    r.Optional(j, "rotation", [&](const DataValue& v) { part.rotation = r.Euler(v); });
    DataValue size = r.Member(j, "size");
    part.size = r.At("size", [&] { return r.Vec(size); });
    r.Optional(j, "color", [&](const DataValue& v) { part.color = ReadColor(v, r); });
    r.Optional(j, "segments", [&](const DataValue& v) {
        float n = r.Number(v);
        if (n < 3 || n > 64 || n != static_cast<int>(n)) r.Fail("expected a whole number from 3 to 64");
        part.segments = static_cast<int>(n);
    });
    return part;
}

std::shared_ptr<SkinnedMesh> ParseMesh(AnimFileReader& r) {
    DataValue root = r.Root();
    if (!root.IsObject()) r.Fail("expected {\"parts\": [...]}");
    std::string name = std::filesystem::path(r.File()).stem().string();
    r.Optional(root, "name", [&](const DataValue& v) { name = r.Text(v); });
    auto mesh = std::make_shared<SkinnedMesh>(name);
    DataValue parts = r.Member(root, "parts");
    r.At("parts", [&] {
        if (!parts.IsArray() || parts.Size() == 0) r.Fail("expected a list of at least one part");
        r.Each(parts, "", [&](const DataValue& part) { mesh->AddPart(ReadPart(part, r)); });
        if (mesh->BoneNames().size() > 65535) r.Fail("more than 65535 bones");
    });
    return mesh;
}

}  // namespace

std::shared_ptr<SkinnedMesh> SkinnedMeshFile::Read(const std::string& jsonText, const std::string& file) {
    AnimFileReader reader(jsonText, file, "a body mesh file");
    return ParseMesh(reader);
}

SkinnedMeshLoadResult SkinnedMeshFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ReadAnimFile<SkinnedMeshLoadResult>(jsonText, sourceName, "a body mesh file",
                                               [](AnimFileReader& r) { return ParseMesh(r); });
}

SkinnedMeshLoadResult SkinnedMeshFile::Load(const std::filesystem::path& file) {
    return LoadAnimFile<SkinnedMeshLoadResult>(file, Parse);
}

}  // namespace engine
