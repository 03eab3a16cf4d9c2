/*
 * Hands out opponent names and colours by random draw from two working lists. Awake fills them,
 * and each draw erases the entry it returns, so an entry comes up once and an exhausted list
 * yields a fixed fallback.
 */
#include "game/Scripts/_PVP/AINameManager.h"

#include "engine/core/math/Random.h"
#include "engine/data/Fields.h"
#include "engine/data/Resources.h"

namespace Duel {

void AINameManager::Describe(engine::Fields<AINameManager>& f) { f.Field("_colorList", &AINameManager::_colorList); }

std::vector<std::string> AINameManager::SplitNames(std::string_view text) {
    std::string joined;
    for (char c : text)
        if (c != '\n' && c != '\r') joined += c;
    std::vector<std::string> names;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type comma = joined.find(',', start);
        // "A,,B," gives "A", "", "B" and "". Empty text still gives one empty piece, so the result
        // is never an empty list.
        names.push_back(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

void AINameManager::Awake() {
    instance = this;
    if (std::optional<std::string> text = engine::Resources::LoadText(kNamesResource))
        _nameList = SplitNames(*text);
    // Draws erase from this copy, so the list set in the data stays whole.
    _colorListPrivate = _colorList;
}

std::string AINameManager::GetRandomName() {
    if (_nameList.empty()) return "AI";
    // The index is used directly, so the upper bound has to be exclusive.
    int i = engine::Random::Range(0, static_cast<int>(_nameList.size()));
    std::string name = _nameList[i];
    _nameList.erase(_nameList.begin() + i);
    return name;
}

engine::Color AINameManager::GetRandomColor() {
    if (_colorListPrivate.empty()) return {0.0f, 0.0f, 0.0f, 1.0f};
    int i = engine::Random::Range(0, static_cast<int>(_colorListPrivate.size()));
    engine::Color c = _colorListPrivate[i];
    _colorListPrivate.erase(_colorListPrivate.begin() + i);
    return c;
}

}  // namespace Duel
