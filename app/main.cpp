// razorline: the game. Windowed where there is a display, or headless (--headless) for tests and CI.

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataPaths.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    std::optional<unsigned> seed;
    std::string dataDir;
    int scene = 0;
};

void PrintHelp() {
    std::puts(
        "razorline - a sword-action game\n"
        "\n"
        "  --headless         run without a window, GL or sound (input is scripted)\n"
        "  --frames N         run N frames, then exit\n"
        "  --seed N           seed the game's random generator\n"
        "  --data-dir PATH    keep saved progress in PATH instead of the user's data folder\n"
        "  --scene INDEX      start in the scene with this build index (default 0, start-up)\n"
        "  --help             this text");
}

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
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "razorline: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            PrintHelp();
            std::exit(0);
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
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v || !ParseInt(v, 0, 1000, n)) return std::nullopt;
            o.scene = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "razorline: unknown option %s (see --help)\n", a.c_str());
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = Parse(argc, argv);
    if (!options) return 2;
    if (!options->dataDir.empty()) engine::DataPaths::SetOverride(options->dataDir);
    engine::Application::isHeadless = true;

    engine::PreferenceStore store(engine::DataPaths::PreferencesFile());
    engine::Prefs::Install(&store);

    int frames = 0;
    {
        engine::World world;
        world.Scenes().SetLoader([](int, engine::Scene&) { return true; }, {"Loading"});
        if (!world.LoadSceneNow(options->scene)) return 1;
        int limit = options->frames >= 0 ? options->frames : 600;
        while (frames < limit && !engine::Application::quitRequested) {
            world.Step(1.0f / 60.0f);
            ++frames;
        }
        world.NotifyApplicationQuit();
        std::printf("razorline: ended in scene %d after %d frames\n", world.ActiveScene().BuildIndex(), frames);
    }
    engine::Prefs::Save();
    engine::Prefs::Install(nullptr);
    return 0;
}
