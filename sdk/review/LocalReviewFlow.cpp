/*
 * Records review requests and derives the notice from a deadline compared with the queue's clock,
 * so no timer has to clear it.
 */
#include "sdk/review/LocalReviewFlow.h"

#include "engine/core/Log.h"

namespace sdk {

void LocalReviewFlow::RequestReview() {
    ++_requests;
    _log.Append(kService, "request", "review");
    engine::Log::Info("Review: the store's review prompt was requested (request {} of this run)", _requests);
    // A further request restarts the full notice time from now rather than adding to what is left.
    _noticeUntil = _clock.Now() + _config.noticeSeconds;
}

std::optional<std::string> LocalReviewFlow::Notice() const {
    if (_clock.Now() >= _noticeUntil) return std::nullopt;
    return std::string(kNoticeText);
}

}  // namespace sdk
