/*
 * Registers the mask's one setting as a named data field.
 */
#include "engine/ui/Mask.h"

#include "engine/data/Fields.h"

namespace engine {

void Mask::Describe(Fields<Mask>& f) { f.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine
