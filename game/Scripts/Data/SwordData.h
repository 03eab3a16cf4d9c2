#pragma once
// The sword models of the sword shop; the index is the sword's number.

#include "engine/data/Template.h"

#include <vector>

namespace engine {
template <typename T>
class Fields;
}

class SwordData {
public:
    std::vector<engine::TemplateRef> swords;

    static void Describe(engine::Fields<SwordData>& f);
};
