#pragma once
// The computer's fighter poses as another player: a name drawn, without repeats, from the built-in text
// resource "AI Names" (names separated by commas; line breaks ignored, nothing trimmed). "AI" once the
// list runs out.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <typename T>
class Fields;
}

namespace Duel {

class AINameManager : public engine::Behaviour {
  public:
    static constexpr const char* kNamesResource = "AI Names";

    static inline engine::Ref<AINameManager> instance;

    std::vector<engine::Color> _colorList;

    static void Describe(engine::Fields<AINameManager>& f);
    // Line feeds and carriage returns removed, then split at every comma, empty pieces kept.
    static std::vector<std::string> SplitNames(std::string_view text);

    void Awake() override;

    std::string GetRandomName();
    engine::Color GetRandomColor();

    const std::vector<std::string>& NamesLeft() const { return _nameList; }
    void SetNames(std::vector<std::string> names) { _nameList = std::move(names); }

  private:
    std::vector<engine::Color> _colorListPrivate;
    std::vector<std::string> _nameList;
};

}  // namespace Duel
