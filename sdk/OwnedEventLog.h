#pragma once
// An in-memory event log held as a base, so a test double can hand it to its service base class
// fully built (bases are built in order, before any member).

#include "sdk/EventLog.h"

namespace sdk {

struct OwnedEventLog {
    EventLog ownedLog;
};

}  // namespace sdk
