/*
 * Runs a review request through the service pump and checks that the notice on screen appears,
 * lets touches through and goes away again even while game time is stopped.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/CallbackQueue.h"
#include "sdk/EventLog.h"
#include "sdk/ServicePump.h"
#include "sdk/review/LocalReviewFlow.h"
#include "sdk/ui/ReviewNotice.h"

#include <gtest/gtest.h>

TEST(ReviewNotice, ShowsWhileTheRequestIsUpAndNeverTakesTouches) {
    sdk::CallbackQueue queue;
    sdk::EventLog log;
    sdk::ReviewConfig config;
    config.noticeSeconds = 2.0;
    sdk::LocalReviewFlow review(log, queue, config);
    test::UiWorld ui;  // after the service: the World goes first
    ui.world.AddSubsystem<sdk::ServicePump>(queue);
    sdk::ReviewNotice* notice = sdk::ReviewNotice::Create(review);
    ui.world.StepFrames(2);
    EXPECT_FALSE(notice->IsShown());

    review.RequestReview();
    ui.world.StepFrames(2);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(notice->Label()->text, sdk::LocalReviewFlow::kNoticeText);
    EXPECT_FALSE(ui.ui->IsPointerOverUi({540.0f, 60.0f}));  // the pill sits at the top, touch-through

    engine::Time::timeScale = 0.0f;  // the notice runs on real time
    // At 60 frames a second 125 frames are about 2.08 s, just past the 2.0 s notice.
    ui.world.StepFrames(125);
    EXPECT_FALSE(notice->IsShown());
    // The time scale is global, so it is put back for the tests after this one.
    engine::Time::timeScale = 1.0f;
}
