#pragma once
// The hand-over from the outside services to the main loop. A service posts what it would report
// (an ad loaded, a configuration arrived); the main loop drains the queue once a frame, so a
// callback never runs inside the call that caused it and always on a later frame. Delays are in
// real seconds, so a stopped game (time scale 0) does not hold an ad's countdown or a load.
// Posting and cancelling are safe from any thread; draining belongs to the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace sdk {

class CallbackQueue {
public:
    // Whatever posts names itself, so it can take back what it left behind when it goes away.
    using Owner = const void*;

    // Runs at the next drain.
    void Post(Owner owner, std::function<void()> callback);
    // Runs at the first drain whose clock has reached Now() + realSeconds, and never before the next.
    void PostAfter(Owner owner, double realSeconds, std::function<void()> callback);
    // Drops everything the owner posted that has not run yet, also within the drain under way.
    void Cancel(Owner owner);

    // Runs what is due, oldest due time first, in posting order among equals. What the callbacks
    // post waits for a later drain. A clock that went back (a new World) moves pending times with it.
    void Drain(double nowRealSeconds);

    // The real-time clock as of the last drain.
    double Now() const;
    int Pending() const;

private:
    struct Item {
        uint64_t sequence;
        uint64_t frame;  // drains completed when posted
        Owner owner;
        double due;
        std::function<void()> callback;
    };

    mutable std::mutex _mutex;
    std::vector<Item> _items;
    std::set<Owner> _cancelledInDrain;
    uint64_t _sequence = 0;
    uint64_t _frame = 0;
    double _now = 0.0;
    bool _draining = false;
};

}  // namespace sdk
