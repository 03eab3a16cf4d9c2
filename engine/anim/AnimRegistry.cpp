#include "engine/anim/AnimRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerFile.h"
#include "engine/anim/TimelineFile.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"

#include <memory>

namespace engine {

void RegisterAnimComponents(ComponentRegistry& r) {
    r.Add<Animator>("Animator");
    r.Add<TwoBoneIK>("TwoBoneIK");
    r.Add<TimelinePlayer>("TimelinePlayer");

    // Errors name the file by its content path, as every other content error does.
    r.AddAssetKind<AnimatorController>("AnimatorController", [](const AssetSource& source) {
        ControllerLoadResult loaded = ControllerFile::Parse(source.library.ReadText(source.path), source.path);
        if (!loaded.controller) throw ContentError(source.path, "", "", loaded.error);
        return std::const_pointer_cast<AnimatorController>(loaded.controller);
    });
    r.AddAssetKind<Timeline>("Timeline", [](const AssetSource& source) {
        TimelineLoadResult loaded = TimelineFile::Parse(source.library.ReadText(source.path), source.path);
        if (!loaded.timeline) throw ContentError(source.path, "", "", loaded.error);
        return std::const_pointer_cast<Timeline>(loaded.timeline);
    });
}

}  // namespace engine
