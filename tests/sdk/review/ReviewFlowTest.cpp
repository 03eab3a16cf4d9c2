/*
 * Checks that a local review request is logged and raises a notice that expires as the loop runs
 * the callback queue forward.
 */
#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "sdk/review/LocalReviewFlow.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalReviewFlow, EachRequestIsRecordedAndRaisesANoticeForItsTime) {
    sdk::CallbackQueue queue;
    sdktest::Loop loop(queue);
    sdk::EventLog log;
    sdk::LocalReviewFlow review(log, queue, {.noticeSeconds = 2.0});
    EXPECT_FALSE(review.Notice());
    engine::LogCapture capture;
    review.RequestReview();
    EXPECT_EQ(review.Notice(), sdk::LocalReviewFlow::kNoticeText);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "review prompt was requested"));
    // The notice lasts 2.0 s, so it is still up at 1.9 s and gone at 2.1 s.
    loop.Run(1.9);
    EXPECT_TRUE(review.Notice());
    loop.Run(0.2);
    EXPECT_FALSE(review.Notice());

    review.RequestReview();
    EXPECT_EQ(review.RequestCount(), 2);
    auto events = log.Read("review");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "request");
}

}  // namespace
