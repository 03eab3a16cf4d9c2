// libFuzzer target: a scene or template file through the whole read path, with the game's registry and
// the game's content around it, so every template, record and asset it names really loads. Whatever the
// text, reading must end in a file or in one ContentError on one line, never a crash or another exception.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentLibrary.h"
#include "engine/EngineRegistry.h"
#include "engine/jobs/JobSystem.h"
#include "game/Registry.h"
#include "game/foundation/GameLayers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Setup {
    engine::World world;
    engine::ComponentRegistry registry;
    fs::path root;
    std::unique_ptr<engine::ContentLibrary> library;
};

Setup* g_setup = nullptr;

// A copy of the content, so that the input can sit inside it without touching the checkout.
fs::path CopyOfContent() {
    fs::path root = fs::temp_directory_path() / ("razorline-fuzz-content-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::copy(RAZORLINE_CONTENT_DIR, root, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy the content to %s: %s\n", root.c_str(), ec.message().c_str());
        std::abort();
    }
    fs::create_directories(root / "fuzz");
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    engine::JobSystem::SetInlineMode(true);
    // Content names the game's layers.
    Vantora::GameLayers::Install();
    g_setup = new Setup();
    engine::RegisterEngineComponents(g_setup->registry);
    RegisterGameComponents(g_setup->registry);
    g_setup->root = CopyOfContent();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_setup->root, ec);
    });
    g_setup->library = std::make_unique<engine::ContentLibrary>(g_setup->registry, g_setup->root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A template holds one root object, a scene a list of objects.
    const bool isTemplate = text.find("\"root\"") != std::string::npos && text.find("\"objects\"") == std::string::npos;
    const std::string path = isTemplate ? "fuzz/Case.json" : "fuzz/Scene.json";
    std::ofstream(g_setup->root / path, std::ios::binary | std::ios::trunc) << text;
    engine::ContentLibrary& library = *g_setup->library;
    library.Clear();
    try {
        if (isTemplate) {
            library.LoadTemplate(path);
        } else {
            library.LoadScene(path);
        }
    } catch (const engine::ContentError& e) {
        std::string message = e.what();
        if (message.empty() || message.find('\n') != std::string::npos || message.find('\0') != std::string::npos) {
            std::fprintf(stderr, "not one clear line: %s\n", message.c_str());
            std::abort();
        }
    }
    return 0;
}
