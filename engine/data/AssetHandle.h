#pragma once
// An untyped, shared hold on one loaded asset, as the content library hands it out.

#include <memory>
#include <string>

namespace engine {

struct AssetHandle {
    std::string path;  // content-relative
    std::shared_ptr<void> strong;
    // Used instead of `strong` for an asset that was still loading when named (a reference back up the
    // chain of loads, such as a template naming itself): shared assets then never own each other in a cycle.
    std::weak_ptr<void> weak;

    std::shared_ptr<void> Lock() const { return strong ? strong : weak.lock(); }
};

}  // namespace engine
