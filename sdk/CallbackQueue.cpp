/*
 * Posting appends to one mutex-guarded list. Drain moves what is ready into a local batch under
 * the lock, then sorts and runs it with the lock released, so a callback can itself post, cancel
 * or query.
 */
#include "sdk/CallbackQueue.h"

#include <algorithm>

namespace sdk {

void CallbackQueue::Post(Owner owner, std::function<void()> callback) {
    PostAfter(owner, 0.0, std::move(callback));
}

void CallbackQueue::PostAfter(Owner owner, double realSeconds, std::function<void()> callback) {
    std::lock_guard lock(_mutex);
    _items.push_back(
        Item{++_sequence, _frame, owner, _now + std::max(0.0, realSeconds), std::move(callback)});
}

void CallbackQueue::Cancel(Owner owner) {
    std::lock_guard lock(_mutex);
    std::erase_if(_items, [owner](const Item& item) { return item.owner == owner; });
    if (_draining) _cancelledInDrain.insert(owner);
}

void CallbackQueue::Drain(double nowRealSeconds) {
    std::vector<Item> due;
    {
        std::lock_guard lock(_mutex);
        // With the clock going from 100 to 2, an item due at 105 moves to 7 and still has 5
        // seconds left.
        if (nowRealSeconds < _now) {
            double shift = nowRealSeconds - _now;
            for (Item& item : _items) item.due += shift;
        }
        _now = nowRealSeconds;
        uint64_t frame = _frame++;
        auto ready = [&](const Item& item) { return item.frame <= frame && item.due <= _now; };
        for (Item& item : _items)
            if (ready(item)) due.push_back(std::move(item));
        // A moved-from std::function is in an unspecified state, so readiness is tested again; the
        // move left frame and due intact.
        std::erase_if(_items, [&](const Item& item) { return !item.callback || ready(item); });
        _draining = true;
    }
    std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Item& item : due) {
        {
            // Checked before each call, since an earlier callback in this batch may have cancelled
            // the owner.
            std::lock_guard lock(_mutex);
            if (_cancelledInDrain.count(item.owner)) continue;
        }
        item.callback();
    }
    std::lock_guard lock(_mutex);
    _draining = false;
    _cancelledInDrain.clear();
}

double CallbackQueue::Now() const {
    std::lock_guard lock(_mutex);
    return _now;
}

int CallbackQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_items.size());
}

}  // namespace sdk
