#include "game/Scripts/Entities/BossType.h"

#include "engine/data/ComponentRegistry.h"

// The names are the ones the registry reads boss kinds by (EntitiesRegistry), so text and data agree.
std::optional<BossType> BossTypeFromName(std::string_view name) {
    const engine::ComponentRegistry* registry = engine::ComponentRegistry::Installed();
    const engine::EnumNameTable* names = registry ? registry->FindEnum(typeid(BossType)) : nullptr;
    if (!names) return std::nullopt;
    for (const auto& [n, value] : *names)
        if (n == name) return static_cast<BossType>(value);
    return std::nullopt;
}
