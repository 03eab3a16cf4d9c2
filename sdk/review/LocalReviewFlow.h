#pragma once
// The review flow of a desktop run: each request is written to the event log and the engine log,
// and raises a small notice for the configured real time, which our UI draws.

#include "sdk/CallbackQueue.h"
#include "sdk/EventLog.h"
#include "sdk/ServicesConfig.h"
#include "sdk/review/ReviewFlow.h"

#include <optional>
#include <string>

namespace sdk {

class LocalReviewFlow : public ReviewFlow {
public:
    static constexpr const char* kService = "review";
    static constexpr const char* kNoticeText = "A store review would be requested here";

    // Both must outlive the service.
    LocalReviewFlow(EventLog& log, const CallbackQueue& clock, ReviewConfig config)
        : _log(log), _clock(clock), _config(config) {}

    void RequestReview() override;

    int RequestCount() const { return _requests; }
    // The notice's text while it is up.
    std::optional<std::string> Notice() const;

private:
    EventLog& _log;
    const CallbackQueue& _clock;
    ReviewConfig _config;
    int _requests = 0;
    double _noticeUntil = -1.0;
};

}  // namespace sdk
