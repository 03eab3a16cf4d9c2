#pragma once
// The looks the computer's fighter may be given (a data record).

#include "game/Scripts/_PVP/Skin.h"

#include <vector>

namespace Duel {

class EnemySkinData {
  public:
    std::vector<Skin> SkinList;

    static void Describe(engine::Fields<EnemySkinData>& f);

    // Uniformly at random, repeats allowed; the list must not be empty.
    const Skin& GetRandomSkin() const;
};

}  // namespace Duel
