/*
 * Lists a skin's mesh, material and sunglasses flag as data fields, with sunglasses off unless the
 * data says otherwise.
 */
#include "game/Scripts/_PVP/Skin.h"

#include "engine/data/Fields.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/rig/SkinnedMesh.h"

namespace Duel {

void Skin::Describe(engine::Fields<Skin>& f) {
    f.Field("Mesh", &Skin::Mesh);
    f.Field("Material", &Skin::Material);
    f.Field("UseSunglasses", &Skin::UseSunglasses, false);
}

}  // namespace Duel
