/*
 * Checks that AppEvents hands over each posted event exactly once, in order for a single thread
 * and without loss when several threads post during a drain.
 */
#include "engine/platform/AppEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using engine::AppEvent;
using engine::AppEventKind;
using engine::AppEvents;

TEST(AppEvents, DrainGivesPostsInOrderOnce) {
    // Empties whatever earlier tests left in the shared queue, which would upset the counts.
    AppEvents::Drain();
    const std::vector<AppEvent> posted = {
        {AppEventKind::Focus, false}, {AppEventKind::Pause, true}, {AppEventKind::Pause, false},
        {AppEventKind::Focus, true},  {AppEventKind::Quit, true},
    };
    for (const AppEvent& e : posted) AppEvents::Post(e.kind, e.value);
    std::vector<AppEvent> drained = AppEvents::Drain();
    ASSERT_EQ(drained.size(), posted.size());
    for (size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(drained[i].kind, posted[i].kind) << i;
        EXPECT_EQ(drained[i].value, posted[i].value) << i;
    }
    EXPECT_TRUE(AppEvents::Drain().empty());
}

// Drained while posters run, as the World does while a system thread reports.
TEST(AppEvents, PostsFromOtherThreadsAllArrive) {
    AppEvents::Drain();
    // 4 threads with 200 posts each make 800 events.
    constexpr int kThreads = 4, kPosts = 200;
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&finished, t] {
            for (int i = 0; i < kPosts; ++i)
                AppEvents::Post(t % 2 ? AppEventKind::Focus : AppEventKind::Pause, true);
            // Counted after the thread's last post, so the drain loop runs until all posting is
            // over.
            ++finished;
        });
    }
    size_t received = 0;
    while (finished < kThreads) received += AppEvents::Drain().size();
    for (auto& p : posters) p.join();
    // Picks up events posted after the loop's last drain; after the joins none can follow.
    received += AppEvents::Drain().size();
    EXPECT_EQ(received, static_cast<size_t>(kThreads * kPosts));
}

}  // namespace
