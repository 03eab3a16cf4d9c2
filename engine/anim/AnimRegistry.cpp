/*
 * Makes the animation components known to the registry under the names data files use, and teaches
 * it to build controllers and timelines from the text of their content files.
 */
#include "engine/anim/AnimRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ControllerFile.h"
#include "engine/anim/TimelineFile.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"

#include <memory>

namespace engine {

void RegisterAnimComponents(ComponentRegistry& r) {
    r.Add<Animator>("Animator");
    r.Add<TwoBoneIK>("TwoBoneIK");
    r.Add<TimelinePlayer>("TimelinePlayer");

    // Errors name the file by its content path, as every other content error does.
    r.AddAssetKind<AnimatorController>("AnimatorController", [](const AssetSource& source) {
        // The path goes in twice: once to fetch the text, once as the name the parser's errors
        // carry.
        return ControllerFile::Read(source.library.ReadText(source.path), source.path);
    });
    r.AddAssetKind<Timeline>("Timeline", [](const AssetSource& source) {
        return TimelineFile::Read(source.library.ReadText(source.path), source.path);
    });
}

}  // namespace engine
