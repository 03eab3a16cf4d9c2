#pragma once
// Reachability that answers what the test set, local network until told otherwise.

#include "sdk/network/Reachability.h"

#include <atomic>

namespace sdk {

class ScriptedReachability : public Reachability {
public:
    NetworkReachability Current() const override { return _value.load(); }
    void Set(NetworkReachability value) { _value = value; }

private:
    std::atomic<NetworkReachability> _value{NetworkReachability::ReachableViaLocalAreaNetwork};
};

}  // namespace sdk
