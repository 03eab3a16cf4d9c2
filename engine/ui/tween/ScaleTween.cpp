/*
 * Interpolates the local scale without clamping, so an eased value above 1 carries the scale past
 * `to`.
 */
#include "engine/ui/tween/ScaleTween.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

void ScaleTween::Describe(Fields<ScaleTween>& f) {
    f.Include<Tween>();
    f.Field("from", &ScaleTween::from);
    f.Field("to", &ScaleTween::to);
}

void ScaleTween::Apply(float value) { GetTransform().SetLocalScale(Vector3::LerpUnclamped(from, to, value)); }

}  // namespace engine
