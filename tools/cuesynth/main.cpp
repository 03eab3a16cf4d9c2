// Writes the game's cue sounds as WAV files:  razor_cuesynth <folder> <cue>...   (--list names them)

#include "Cues.h"

#include "engine/audio/WavFile.h"

#include <cstdio>
#include <string>

// Returns 0 when every cue was written, 1 when at least one failed and 2 for wrong usage, so a
// build step can tell them apart.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const cuesynth::Cue& c : cuesynth::AllCues()) std::printf("%s\n", c.name);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <cue>...   |   %s --list\n", argv[0], argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const cuesynth::Cue* cue = cuesynth::FindCue(argv[i]);
        if (!cue) {
            std::fprintf(stderr, "cuesynth: no recipe for cue '%s' (see --list)\n", argv[i]);
            ++failures;
            // An unknown name is counted but does not stop the run, so the remaining cues are
            // still made and one run reports every bad name.
            continue;
        }
        engine::WavData wav;
        wav.sampleRate = cuesynth::kRate;
        wav.channels = 1;
        wav.samples = cue->make();
        std::string error;
        // The file name comes from the recipe's own name, and Write fills error for the message
        // below.
        if (!engine::WavFile::Write(folder / (std::string(cue->name) + ".wav"), wav, error)) {
            std::fprintf(stderr, "cuesynth: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
