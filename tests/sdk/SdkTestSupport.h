#pragma once
// Helpers for the services' tests: a hand-driven main loop over a callback queue, and a journal of
// everything an ad service reports.

#include "sdk/CallbackQueue.h"
#include "sdk/ads/AdService.h"

#include <functional>
#include <string>
#include <vector>

namespace sdktest {

// Drains the queue as the main loop would, one frame at a time, on a clock the test moves.
class Loop {
public:
    explicit Loop(sdk::CallbackQueue& queue) : _queue(queue) {}
    void Frame(double realSeconds = 1.0 / 60.0) {
        _now += realSeconds;
        ++_frame;
        _queue.Drain(_now);
    }
    void Frames(int count, double realSeconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(realSeconds);
    }
    // Frames of 1/60 s until at least this much real time has passed.
    void Run(double realSeconds) {
        double until = _now + realSeconds;
        while (_now < until - 1e-9) Frame();
    }
    int FrameNumber() const { return _frame; }
    double Now() const { return _now; }

private:
    sdk::CallbackQueue& _queue;
    double _now = 0.0;
    int _frame = 0;
};

// "<unit kind>.<event>" for every event, in delivery order, with the frame it came in.
class AdJournal {
public:
    AdJournal(sdk::AdService& ads, const Loop& loop) : _loop(loop) {
        ads.initialized.Connect([this] { Add("initialized"); });
        Watch("banner", ads.banner);
        Watch("interstitial", ads.interstitial);
        Watch("rewarded", ads.rewarded);
        ads.rewarded.receivedReward.Connect(
            [this](const std::string&, const sdk::AdReward& r, const sdk::AdInfo& info) {
                lastReward = r;
                lastInfo = info;
                Add("rewarded.reward");
            });
        ads.mediumRectangleRevenuePaid.Connect(
            [this](const std::string&, const sdk::AdInfo&) { Add("mrec.revenue"); });
    }

    std::vector<std::string> lines;
    std::vector<int> frames;
    sdk::AdInfo lastInfo;
    sdk::AdError lastError;
    sdk::AdReward lastReward;

    void Clear() {
        lines.clear();
        frames.clear();
    }

private:
    void Add(std::string line) {
        lines.push_back(std::move(line));
        frames.push_back(_loop.FrameNumber());
    }
    std::function<void(const std::string&, const sdk::AdInfo&)> Info(const std::string& kind, const char* what) {
        return [this, kind, what](const std::string&, const sdk::AdInfo& i) {
            lastInfo = i;
            Add(kind + "." + what);
        };
    }
    template <typename Events>
    void WatchCommon(const std::string& kind, Events& e) {
        e.loaded.Connect(Info(kind, "loaded"));
        e.clicked.Connect(Info(kind, "clicked"));
        e.revenuePaid.Connect(Info(kind, "revenue"));
        e.loadFailed.Connect([this, kind](const std::string&, const sdk::AdError& error) {
            lastError = error;
            Add(kind + ".loadFailed");
        });
    }
    void Watch(const std::string& kind, sdk::AdService::BannerEvents& e) { WatchCommon(kind, e); }
    void Watch(const std::string& kind, sdk::AdService::FullScreenEvents& e) {
        WatchCommon(kind, e);
        e.displayed.Connect(Info(kind, "displayed"));
        e.hidden.Connect(Info(kind, "hidden"));
        e.displayFailed.Connect(
            [this, kind](const std::string&, const sdk::AdError& error, const sdk::AdInfo& i) {
                lastError = error;
                lastInfo = i;
                Add(kind + ".displayFailed");
            });
    }

    const Loop& _loop;
};

}  // namespace sdktest
