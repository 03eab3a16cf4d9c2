#pragma once
// How data files write the render module's own value types (see engine/data/FieldCodec.h):
//   std::shared_ptr<Mesh>      "primitive:Cube" (Cube, Sphere, Capsule, Cylinder, Plane, Quad), a mesh
//                              file's content path ("meshes/level/Finish Strip.json"), or null
//   std::shared_ptr<Material>  a material file's content path ("materials/Ground.json"), or null
//   MinMax                     a number (constant) or [min, max]
//   Rect                       [x, y, width, height]
// Meshes and materials are shared assets: every field naming one path holds the same instance.
// Included by the sources whose Describe tables use these types.

#include "engine/core/math/Rect.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

inline constexpr std::string_view kPrimitivePrefix = "primitive:";

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(const DataValue& value, std::shared_ptr<Mesh>& out, ReadContext& ctx) {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString())
            ctx.Fail("expected \"primitive:Cube\" or a mesh file's content path, or null; got " + value.Describe());
        const std::string& text = value.AsString();
        if (text.starts_with(kPrimitivePrefix)) {
            std::optional<PrimitiveType> type = Primitives::FromName(std::string_view(text).substr(kPrimitivePrefix.size()));
            if (!type) ctx.Fail("unknown primitive \"" + text + "\" (primitives: " + Primitives::NameList() + ")");
            out = Primitives::Get(*type);
            return;
        }
        out = std::static_pointer_cast<Mesh>(ctx.ResolveAsset(typeid(Mesh), text, value).Lock());
    }
    static void Remap(std::shared_ptr<Mesh>&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const DataValue& value, std::shared_ptr<Material>& out, ReadContext& ctx) {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString()) ctx.Fail("expected a material file's content path, or null; got " + value.Describe());
        out = std::static_pointer_cast<Material>(ctx.ResolveAsset(typeid(Material), value.AsString(), value).Lock());
    }
    static void Remap(std::shared_ptr<Material>&, const CloneMap&) {}
};

template <>
struct FieldCodec<MinMax> {
    static void Read(const DataValue& value, MinMax& out, ReadContext& ctx) {
        if (value.IsNumber()) {
            float v = 0.0f;
            FieldCodec<float>::Read(value, v, ctx);
            out = MinMax(v);
            return;
        }
        float v[2];
        detail::ReadFloats(value, v, 2, 2, "a number or [min, max]", ctx);
        if (v[0] > v[1]) ctx.Fail("expected [min, max], but min is above max");
        out = MinMax(v[0], v[1]);
    }
    static void Remap(MinMax&, const CloneMap&) {}
};

template <>
struct FieldCodec<Rect> {
    static void Read(const DataValue& value, Rect& out, ReadContext& ctx) {
        float v[4];
        detail::ReadFloats(value, v, 4, 4, "[x, y, width, height]", ctx);
        if (v[2] < 0.0f || v[3] < 0.0f) ctx.Fail("a rectangle's width and height must not be negative");
        out = Rect{v[0], v[1], v[2], v[3]};
    }
    static void Remap(Rect&, const CloneMap&) {}
};

}  // namespace engine
