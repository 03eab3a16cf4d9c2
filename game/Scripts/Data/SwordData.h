#pragma once
// The sword models of the sword shop; the index is the sword's number.

#include "engine/data/Fields.h"
#include "engine/data/Template.h"

#include <vector>

class SwordData {
public:
    std::vector<engine::TemplateRef> swords;

    static void Describe(engine::Fields<SwordData>& f);
};
