#pragma once
// The device's network reachability, asked whenever the game wants to know (it polls).

#include "sdk/network/NetworkReachability.h"

namespace sdk {

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() const = 0;
    bool IsReachable() const { return Current() != NetworkReachability::NotReachable; }
};

}  // namespace sdk
