// razorline: the game. Windowed where there is a display, or headless (--headless) for tests and CI.

#include "engine/core/Application.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlatformClock.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/GameSession.h"
#include "sdk/EventLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// Turns the command line into one run of the game. Parse fills an Options, and main uses it to
// choose between printing the event log and playing, then opens a window if one is wanted, builds
// the session from the content folder, loads the starting scene and steps frames until a limit, a
// close, a quit request or a failure. The exit code is 2 for a refused command line, 1 for a
// failure reported later and 0 for a normal end.
struct Options {
    bool headless = false;
    // -1 means the option was not given, which keeps --frames 0 usable as a run of no frames.
    int frames = -1;
    // Optional because 0 is a valid seed and has to differ from no seed at all.
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string contentDir;
    int scene = 0;
    bool printEvents = false;
    std::string screenshot;
};

void PrintHelp() {
    std::puts(
        "razorline - a sword-action game\n"
        "\n"
        "  --headless         run without a window, GL or sound (input is scripted)\n"
        "  --frames N         run N frames, then exit\n"
        "  --seed N           seed the game's random generator\n"
        "  --data-dir PATH    keep saved progress in PATH instead of the user's data folder\n"
        "  --content PATH     read the game's content from PATH instead of the installed folder\n"
        "  --scene INDEX      start in the scene with this build index (default 0, start-up)\n"
        "  --events           print the outside services' event log (every event the game sent to ads'\n"
        "                     revenue, analytics, attribution and review; docs/services.md), then exit\n"
        "  --screenshot FILE  after the last frame, write it to FILE as PNG (offscreen when headless)\n"
        "  --help             this text");
}

// Accepts text only if the whole of it is a decimal number in [min, max]; out keeps its old value
// on failure. "60x" is refused because end stops at the x, and an empty text by its first
// character. A number too big for long long is clamped by strtoll, so the range test refuses it.
bool ParseInt(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!text[0] || *end || v < min || v > max) return false;
    out = v;
    return true;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the flag's value and moves i past it, so the loop does not
        // read it again as an option. With "--seed 7", i ends on the 7 and the loop goes on after
        // it.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "razorline: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            // Exits during parsing, so a bad argument before --help is still refused while
            // anything after it is not looked at.
            PrintHelp();
            std::exit(0);
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--events") {
            o.printEvents = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v || !ParseInt(v, 0, 1LL << 31, n)) return std::nullopt;
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v || !ParseInt(v, 0, 0xFFFFFFFFLL, n)) return std::nullopt;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--content") {
            const char* v = value("--content");
            if (!v) return std::nullopt;
            o.contentDir = v;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            // 1000 is only a coarse bound; main checks the index against the real scene count once
            // the session exists.
            if (!v || !ParseInt(v, 0, 1000, n)) return std::nullopt;
            o.scene = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "razorline: unknown option %s (see --help)\n", a.c_str());
            return std::nullopt;
        }
    }
    return o;
}

// --content, else the folder installed beside the executable, else the source tree this build came from.
std::filesystem::path ContentFolder(const Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    if (auto near = engine::ContentPaths::FindNear(engine::ContentPaths::ExecutablePath()); !near.empty())
        return near;
#ifdef RAZORLINE_CONTENT_DIR
    return RAZORLINE_CONTENT_DIR;
#else
    return {};
#endif
}

// Returns the exit code so that callers can report and leave main in one statement.
int ContentFailure(const std::string& message) {
    std::fprintf(stderr, "razorline: content error: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = Parse(argc, argv);
    if (!options) return 2;
    if (options->printEvents) {
        // The override has to be set before ResolveDataFolder is called in the next statement.
        if (!options->dataDir.empty()) engine::DataPaths::SetOverride(options->dataDir);
        return sdk::PrintEventLog(std::cout, sdk::EventLog::FileIn(engine::DataPaths::ResolveDataFolder())) ? 0 : 1;
    }

    // A window where there is a display; a hidden one renders a headless run's screenshot.
    // Declared before the session: the renderer uses it while the World shuts down.
    std::unique_ptr<engine::Window> window;
    if (!options->headless || !options->screenshot.empty()) {
        // Where GL is drawn in software (no GPU), its rasteriser starts a thread per core unless told;
        // on a phone-sized frame threads past eight cost more CPU in handing over work than they save,
        // and draw no faster.
        setenv("LP_NUM_THREADS", "8", 0);
        engine::WindowOptions w;
        w.hidden = options->headless;
        window = engine::Window::Open(w);
        // A screenshot cannot be made without a window, so that ends the run; otherwise the game
        // carries on headless.
        if (!window && !options->screenshot.empty()) return ContentFailure("no GL context for --screenshot");
        if (!window) std::fprintf(stderr, "razorline: no display, running headless (see --help)\n");
    }
    // A hidden window counts as not visible: it is pumped and presented like a shown one, but the
    // run keeps fixed steps and the default frame limit.
    bool visible = window && !window->IsHidden();

    GameOptions game;
    game.contentFolder = ContentFolder(*options);
    if (game.contentFolder.empty()) return ContentFailure("no content folder found (use --content PATH)");
    game.dataFolder = options->dataDir;
    game.seed = options->seed;
    game.headless = !visible;
    game.window = window.get();

    // Every scene and all it names is checked before the saved state is opened, so bad content stops
    // the program before anything saved is touched.
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(game);
    } catch (const engine::ContentError& e) {
        return ContentFailure(e.what());
    }
    // Indexes start at 0, so with five scenes 4 is the last accepted and 5 is refused.
    if (options->scene >= session->SceneCount())
        return ContentFailure("the scene list has no scene " + std::to_string(options->scene));

    int frames = 0;
    bool failed = !session->LoadScene(options->scene);
    // Headless runs step fixed 60 Hz frames; a visible window runs on the real clock until it is closed.
    int limit = options->frames >= 0 ? options->frames : (visible ? -1 : 600);
    double last = engine::PlatformClock::Seconds();
    // A negative limit means no limit. A run that is not visible and has no --frames stops after
    // 600 frames, which is 10 seconds of game time at 1/60 s each.
    while (!failed && (limit < 0 || frames < limit) && !engine::Application::quitRequested) {
        // Leaving here skips the step, so the frame is not counted, and the run still ends
        // normally through Quit.
        if (window && !window->PumpEvents()) break;
        double now = engine::PlatformClock::Seconds();
        // The clock was first read after the scene loaded, so loading time is not part of the
        // first visible step.
        session->Step(visible ? static_cast<float>(now - last) : 1.0f / 60.0f);
        // Keeps the frame's start, not its end, so the next step also covers this frame's drawing
        // and sleep.
        last = now;
        if (window) window->Present();
        ++frames;
        failed = session->Failed();
        if (visible && engine::Time::targetFrameRate > 0) {
            // Sleeps for what is left of the frame's share: at a target of 60, a frame that took 5
            // ms of its 16.7 ms waits about 11.7 ms. A frame that overran does not wait.
            double wait = 1.0 / engine::Time::targetFrameRate - (engine::PlatformClock::Seconds() - now);
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    if (failed) {
        // Nothing is flushed after a content fault.
        std::string error = session->LastError();
        // The message was copied out first, because the session that supplies it is destroyed
        // here.
        session.reset();
        return ContentFailure(error.empty() ? "scene " + std::to_string(options->scene) + " could not be loaded"
                                            : error);
    }
    if (!options->screenshot.empty()) {
        // Done before Quit, while the world and its renderer still hold the last frame.
        auto* render = session->World().GetSubsystem<engine::RenderSystem>();
        if (!render || !render->SaveScreenshot(options->screenshot)) {
            std::fprintf(stderr, "razorline: could not write %s\n", options->screenshot.c_str());
            return 1;
        }
    }
    session->Quit();
    std::printf("razorline: ended in scene %d after %d frames\n", session->World().ActiveScene().BuildIndex(), frames);
    return 0;
}
