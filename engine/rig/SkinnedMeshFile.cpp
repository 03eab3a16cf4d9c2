#include "engine/rig/SkinnedMeshFile.h"

#include "engine/anim/JsonRead.h"

#include <nlohmann/json.hpp>


namespace engine {

namespace {

using nlohmann::json;
using namespace animjson;

Color ReadColor(const json& j, const std::string& where) {
    if (j.is_string()) {
        if (auto c = Color::FromHex(j.get<std::string>())) return *c;
        Fail(where, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + j.get<std::string>() + "\"");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(where, "expected \"#RRGGBB\" or [r, g, b(, a)]");
    Color c{Number(j[0], where + "[0]"), Number(j[1], where + "[1]"), Number(j[2], where + "[2]"),
            j.size() == 4 ? Number(j[3], where + "[3]") : 1.0f};
    return c;
}

const char* kPartKeys[] = {"name", "bone", "shape", "center", "rotation", "size", "color", "segments"};

MeshPart ReadPart(const json& j, const std::string& at) {
    if (!j.is_object()) Fail(at, "expected a part object");
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kPartKeys) known |= key == k;
        if (!known) Fail(at + "." + key, "unknown key (known: name, bone, shape, center, rotation, size, color, segments)");
    }
    MeshPart part;
    if (j.contains("name")) part.name = Text(j["name"], at + ".name");
    if (j.contains("bone")) part.bone = Text(j["bone"], at + ".bone");
    std::string shape = Text(Member(j, "shape", at), at + ".shape");
    auto s = SkinnedMesh::ShapeNamed(shape);
    if (!s) Fail(at + ".shape", "unknown shape \"" + shape + "\" (known: Box, Sphere, Capsule, Cylinder, Cone)");
    part.shape = *s;
    if (j.contains("center")) part.center = Vec(j["center"], at + ".center");
    if (j.contains("rotation")) part.rotation = Quaternion::Euler(Vec(j["rotation"], at + ".rotation"));
    part.size = Vec(Member(j, "size", at), at + ".size");
    if (j.contains("color")) part.color = ReadColor(j["color"], at + ".color");
    if (j.contains("segments")) {
        float n = Number(j["segments"], at + ".segments");
        if (n < 3 || n > 64 || n != static_cast<int>(n)) Fail(at + ".segments", "expected a whole number from 3 to 64");
        part.segments = static_cast<int>(n);
    }
    return part;
}

}  // namespace

SkinnedMeshLoadResult SkinnedMeshFile::Parse(const std::string& jsonText, const std::string& sourceName) {
    return ParseDocument<SkinnedMeshLoadResult>(jsonText, sourceName, [&](const json& root) {
        if (!root.is_object()) Fail(sourceName, "expected {\"parts\": [...]}");
        std::string name = root.contains("name") ? Text(root["name"], sourceName + ": name")
                                                 : std::filesystem::path(sourceName).stem().string();
        auto mesh = std::make_shared<SkinnedMesh>(name);
        const json& parts = Member(root, "parts", sourceName);
        if (!parts.is_array() || parts.empty()) Fail(sourceName + ": parts", "expected a list of at least one part");
        for (size_t i = 0; i < parts.size(); ++i)
            mesh->AddPart(ReadPart(parts[i], sourceName + ": parts[" + std::to_string(i) + "]"));
        if (mesh->BoneNames().size() > 65535) Fail(sourceName + ": parts", "more than 65535 bones");
        return mesh;
    });
}

SkinnedMeshLoadResult SkinnedMeshFile::Load(const std::filesystem::path& file) {
    return LoadDocument<SkinnedMeshLoadResult>(file, Parse);
}

}  // namespace engine
