#pragma once
// The store's in-app review flow as the game calls it: an ordinary request, never a forced one.
// Whether the store shows anything, and when, is the store's; the game never learns the outcome.

namespace sdk {

class ReviewFlow {
public:
    virtual ~ReviewFlow() = default;
    virtual void RequestReview() = 0;
};

}  // namespace sdk
