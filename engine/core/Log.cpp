/*
 * Sends each finished line to the console, if its level passes, and then to every registered sink.
 * The logger, settings and sinks share one state object guarded by a mutex. LogCapture is built on
 * top: it registers a sink that stores lines under its own mutex, and its queries read that list.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    // Ordered by id, and ids only grow, so sinks run in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> console;

    LogState() {
        // spdlog registers the logger by name and throws on a duplicate, so this must run only
        // once; the static in State() sees to that.
        console = spdlog::stderr_color_mt("razorline");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Lets everything through spdlog's own filter, leaving consoleLevel as the one that
        // decides.
        console->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    LogState& s = State();
    // Sinks are copied under the lock and called after it is released. A sink may therefore log,
    // or add and remove sinks, without deadlocking on the non-recursive mutex.
    std::vector<Sink> sinks;
    bool print;
    {
        std::lock_guard lock(s.mutex);
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
        print = s.consoleEnabled && level >= s.consoleLevel;
    }
    if (print) {
        switch (level) {
            case LogLevel::Info: s.console->info(message); break;
            case LogLevel::Warning: s.console->warn(message); break;
            case LogLevel::Error: s.console->error(message); break;
        }
    }
    for (auto& sink : sinks) sink(level, message);
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink runs on whichever thread wrote the line, hence the lock. It captures this, which is
    // why a capture cannot be copied.
    _sink = Log::AddSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

// Case-sensitive substring search; an empty fragment matches as soon as one line exists.
bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace engine
