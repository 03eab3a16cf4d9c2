#include "game/Scripts/Entities/BossType.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, BossType>, 12> kNames{{
    {"ASTRONAUT", BossType::ASTRONAUT},
    {"CLOWN", BossType::CLOWN},
    {"MUMMY", BossType::MUMMY},
    {"PIRATE", BossType::PIRATE},
    {"VIKING", BossType::VIKING},
    {"YETI", BossType::YETI},
    {"CHEF", BossType::CHEF},
    {"DENTIST", BossType::DENTIST},
    {"EXPLORER", BossType::EXPLORER},
    {"NAVAL_OFFICER", BossType::NAVAL_OFFICER},
    {"PUNK", BossType::PUNK},
    {"SCIENTIST", BossType::SCIENTIST},
}};

}  // namespace

std::optional<BossType> BossTypeFromName(std::string_view name) {
    for (const auto& [n, type] : kNames)
        if (n == name) return type;
    return std::nullopt;
}
