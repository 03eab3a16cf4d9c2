#pragma once
// Clips the children of its object to the shape of the object's graphic (through the stencil buffer),
// for drawing and for hit testing alike. The graphic itself is drawn unless showMaskGraphic is off.

#include "engine/core/Behaviour.h"

namespace engine {

template <typename T>
class Fields;

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;

    static void Describe(Fields<Mask>& f);
};

}  // namespace engine
