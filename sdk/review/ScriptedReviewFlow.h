#pragma once
// The review flow for tests: counts the requests.

#include "sdk/review/ReviewFlow.h"

namespace sdk {

class ScriptedReviewFlow : public ReviewFlow {
public:
    void RequestReview() override { ++_requests; }
    int RequestCount() const { return _requests; }

private:
    int _requests = 0;
};

}  // namespace sdk
