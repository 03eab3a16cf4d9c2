#pragma once
// The run's levels as the content lists them (records/LevelData.json), each with the saved counters that
// open it and its level type, so that tables of "every level" follow the content as levels are added.

#include <string>
#include <vector>

namespace test {

struct ListedLevel {
    int tutorial = 1, level = 1;  // the saved counters that open it
    std::string name;             // the template's root, named after its file
    std::string type;             // LevelSettings' LevelType ("Execute" when the template leaves it out)
    bool inTutorial = false;
};

class LevelList {
  public:
    // Tutorial levels first, in order, then the regular levels.
    static const std::vector<ListedLevel>& All();
    static std::vector<ListedLevel> Regular();
    static int TutorialCount();
    // The regular counter that opens the named level (1 for the first regular level); 0 if not listed.
    static int RegularNumber(const std::string& name);
    // The listed level of that name; null if the content lists none.
    static const ListedLevel* Named(const std::string& name);
};

}  // namespace test
