/*
 * Feeds the controller parser broken input and checks that it returns no controller and an error
 * that leads to the faulty field.
 */
#include "engine/anim/ControllerFile.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ControllerFile, BadFilesNameTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The error gives the path to the fault, with dots for members and indexes for lists:
    // position[0][1] is the value half of the first key, here two numbers where three are needed.
    // Names must resolve too, while "Any" is accepted as a source without being a state, so that
    // row fails at its condition's parameter instead.
    for (Case c : {
             Case{"{", "f.json: not valid JSON"},
             Case{R"({"layers": []})", "f.json: field 'layers': expected at least one layer"},
             Case{R"({"clips": {"A": {"loop": true}}, "layers": [{"states": [{"name": "S", "clip": "A"}]}]})",
                  "f.json: field 'clips.A': missing \"length\""},
             Case{R"({"clips": {"A": {"length": 0}}, "layers": [{"states": [{"name": "S", "clip": "A"}]}]})",
                  "f.json: field 'clips.A.length': must be above 0"},
             Case{R"({"layers": [{"states": [{"name": "S", "clip": "Nope"}]}]})",
                  "f.json: field 'layers[0].states[0].clip': no clip named \"Nope\""},
             Case{R"({"clips": {"A": {"length": 1}}, "layers": [{"states": [{"name": "S", "clip": "A"}],
                     "transitions": [{"from": "S", "to": "T"}]}]})",
                  "f.json: field 'layers[0].transitions[0].to': no state named \"T\""},
             Case{R"({"clips": {"A": {"length": 1}}, "layers": [{"states": [{"name": "S", "clip": "A"}],
                     "transitions": [{"from": "Any", "to": "S", "conditions": [["Go", "if"]]}]}]})",
                  "f.json: field 'layers[0].transitions[0].conditions[0][0]': no parameter named \"Go\""},
             Case{R"({"clips": {"A": {"length": 1, "events": [{"time": 2, "function": "F"}]}},
                     "layers": [{"states": [{"name": "S", "clip": "A"}]}]})",
                  "f.json: field 'clips.A.events[0].time': outside the clip"},
             Case{R"({"clips": {"A": {"length": 1, "tracks": [{"path": "X", "position": [[0, [1, 2]]]}]}},
                     "layers": [{"states": [{"name": "S", "clip": "A"}]}]})",
                  "f.json: field 'clips.A.tracks[0].position[0][1]': expected [x, y, z]"},
         }) {
        // The second argument is the label that opens the message; the text itself comes from the
        // row.
        ControllerLoadResult r = ControllerFile::Parse(c.json, "f.json");
        EXPECT_EQ(r.controller, nullptr) << c.json;
        // Looks for the expected text inside the message, so the parser may add further detail
        // around it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

TEST(ControllerFile, MissingFileIsAnError) {
    // Load reports an unreadable path through the same result as a parse fault, not by throwing.
    ControllerLoadResult r = ControllerFile::Load("/nonexistent/x.json");
    EXPECT_EQ(r.controller, nullptr);
    EXPECT_NE(r.error.find("cannot be read"), std::string::npos);
}
