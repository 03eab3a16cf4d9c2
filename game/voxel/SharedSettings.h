#pragma once
// A building's five settings records are held by shared pointer: the extra models of one file share their
// first model's records, so a change (the weapon setting a reach) reaches every part of the building. In a
// data file each record is an object of its fields, read into a record of the object's own.

#include "game/voxel/DestructionFragmentNRSettings.h"
#include "game/voxel/DestructionFragmentRSettings.h"
#include "game/voxel/DestructionGeneralSettings.h"
#include "game/voxel/DestructionPreFragmentSettings.h"
#include "game/voxel/DestructionSoundSettings.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/Fields.h"

#include <memory>
#include <type_traits>

namespace Shardwell {

template <typename R>
concept DestructionSettingsRecord =
    std::is_same_v<R, DestructionGeneralSettings> || std::is_same_v<R, DestructionSoundSettings> ||
    std::is_same_v<R, DestructionPreFragmentSettings> || std::is_same_v<R, DestructionFragmentRSettings> ||
    std::is_same_v<R, DestructionFragmentNRSettings>;

}  // namespace Shardwell

namespace engine {

template <typename R>
requires Shardwell::DestructionSettingsRecord<R>
struct FieldCodec<std::shared_ptr<R>> {
    static void Read(const DataValue& value, std::shared_ptr<R>& out, ReadContext& ctx) {
        if (!value.IsObject()) ctx.Fail("expected an object of fields, got " + value.Describe());
        // A fresh record, so reading never changes one another object shares.
        auto record = std::make_shared<R>();
        if (out) *record = *out;
        FieldsOf<R>().Read(*record, value, ctx);
        out = std::move(record);
    }
    static void Remap(std::shared_ptr<R>&, const CloneMap&) {}
};

}  // namespace engine
