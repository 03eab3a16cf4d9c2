#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Read by the sanitizer runtimes at start-up (unused in plain builds). System libraries that SDL and
// the GL driver load keep process-lifetime caches that the leak checker would report as ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libX11-xcb.so\n"
           "leak:libxcb\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig.so\n"
           "leak:libasound.so\n"
           "leak:libpulse\n";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
// The leak check at exit stops every thread to scan them; with the software GL driver's worker threads
// alive it sometimes crashes itself. A process that made a GL context skips it (the driver's blocks are
// not ours to find anyway); every other test program is checked.
extern "C" int __lsan_is_turned_off() { return engine::Application::gpuContextCreated ? 1 : 0; }

namespace {

// A failed ASSERT_ returns only from the function it is in, so one in a helper (a scenario step, a
// fixture's set-up routine) would let the test go on from a state it never reached. Thrown, it ends the
// whole test; gtest knows the failure is reported already. Added after the printer, which must see it.
class FatalFailuresEndTheTest : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.fatally_failed()) throw ::testing::AssertionException(result);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // ctest runs many test programs at once, and the software GL driver would start a rasteriser
    // thread per core in each; two each keep the machine from being oversubscribed. A value the
    // caller set is kept, and a real GPU's driver ignores it.
    setenv("LP_NUM_THREADS", "2", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FatalFailuresEndTheTest);
    // Tests read what the engine said through LogCapture; the console only shows errors.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
