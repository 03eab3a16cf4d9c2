#pragma once
// The game's cue sounds, each made from a recipe of synthesiser blocks.

#include "Synth.h"

#include <string>
#include <vector>

namespace cuesynth {

struct Cue {
    const char* name;  // the file is <name>.wav
    Buffer (*make)();
};

const std::vector<Cue>& AllCues();
const Cue* FindCue(const std::string& name);

}  // namespace cuesynth
