#pragma once
// A menu button that stays locked until a displayed level: below it, the lock overlay shows "LEVEL n"
// and the button's own label (when given) is hidden, the overlay naming the button in its place, so
// the two texts never lie over each other.
// The check runs once, when the button starts; a derived button (the duel entry) replaces SetUp to
// choose unlockLevel first and then runs this one.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class Fields;
class Text;
}

class ShopButton : public engine::Behaviour {
  public:
    int unlockLevel = 0;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::Text> levelDisplay;  // on the overlay
    engine::Ref<engine::GameObject> label;   // the unlocked button's own text

    static void Describe(engine::Fields<ShopButton>& f);

    void Start() override;

    // Shows the lock when the displayed level is below unlockLevel; otherwise changes nothing.
    virtual void SetUp();
};
