#include "engine/rig/RigRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLibrary.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/SkinnedMeshFile.h"
#include "engine/rig/SkinnedMeshRenderer.h"

namespace engine {

void RegisterRigComponents(ComponentRegistry& r) {
    r.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.Add<Ragdoll>("Ragdoll");

    // Errors name the file by its content path, as every other content error does.
    r.AddAssetKind<SkinnedMesh>("SkinnedMesh", [](const AssetSource& source) {
        return SkinnedMeshFile::Read(source.library.ReadText(source.path), source.path);
    });
}

}  // namespace engine
