#pragma once
// Tweens a graphic's colour from `from` (its start colour) to `to`.

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/tween/Tween.h"

namespace engine {

class Graphic;

class ColorTween : public Tween {
public:
    Color from = Color::white;
    Color to = Color::white;
    // When empty, the first graphic on this object.
    Ref<Graphic> target;

    static void Describe(Fields<ColorTween>& f);

    Graphic* Target() const;

protected:
    void Apply(float value) override;
};

}  // namespace engine
