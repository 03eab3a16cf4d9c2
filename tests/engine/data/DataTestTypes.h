/*
 * Supplies the types that fixture files are loaded into, the call that registers them and the path
 * of the fixture folder. Each type lists its fields in a static Describe, pairing the name used in
 * a file with a member and, for some, a default. Registration ties the types to the names that
 * files use, so it has to come before a load that mentions them. Several table defaults differ
 * from the member initialisers, which shows whether a value came from the table or from plain
 * construction.
 */
#pragma once
// Component and record types the data tests load, covering every kind of field.

#include "engine/core/Behaviour.h"
#include "engine/data/AssetPath.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "engine/data/Fields.h"
#include "engine/data/RecordCheck.h"
#include "engine/data/Template.h"

#include <string>
#include <vector>

namespace datatest {

// The values have a gap, so storing a name's position in the list (1 for Angry) in place of its
// value (7) would show.
enum class Mood { Calm = 0, Angry = 7 };

// An asset kind no built-in loader knows: a text file read by its own resolver.
struct Note {
    std::string text;
};

struct Step {
    engine::Vector3 offset;
    float wait = 0.0f;
    std::vector<int> codes;
    static void Describe(engine::Fields<Step>& f) {
        f.Field("offset", &Step::offset);
        f.Field("wait", &Step::wait, 1.0f);
        f.Field("codes", &Step::codes);
    }
};

struct Tuning {
    int count = 0;
    std::string label;
    // Refers to its own type, so records can form chains.
    engine::AssetRef<Tuning> next;
    engine::TemplateRef spawn;
    engine::AssetRef<Note> note;
    void Validate(engine::RecordCheck& check) const {
        // The condition states what must hold: a count of -1 fails and is reported under the field
        // name "count", while 0 passes.
        check.Require(count >= 0, "count", "must not be negative");
    }
    static void Describe(engine::Fields<Tuning>& f) {
        f.Field("count", &Tuning::count, 0);
        f.Field("label", &Tuning::label);
        f.Field("next", &Tuning::next);
        f.Field("spawn", &Tuning::spawn);
        f.Field("note", &Tuning::note);
    }
};

// One field of every value kind.
class Probe : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0.0f;  // its table default (2.5) differs, so tests can tell which one applied
    bool armed = false;
    std::string title;
    Mood mood = Mood::Calm;
    engine::Vector2 aim;
    engine::Vector3 home;
    engine::Vector4 extra;
    engine::Quaternion turn;
    engine::Color tint;
    engine::LayerMask sees;
    std::vector<float> weights;
    std::vector<Step> route;
    engine::AssetPath mesh;
    engine::AssetRef<Tuning> tuning;
    // Holds only 0 to 255, a narrower range than the int used for count.
    std::uint8_t small = 0;

    static void Describe(engine::Fields<Probe>& f) {
        f.Field("count", &Probe::count);
        f.Field("speed", &Probe::speed, 2.5f);
        f.Field("armed", &Probe::armed);
        f.Field("title", &Probe::title, "probe");
        f.Field("mood", &Probe::mood);
        f.Field("aim", &Probe::aim);
        f.Field("home", &Probe::home);
        f.Field("extra", &Probe::extra);
        f.Field("turn", &Probe::turn);
        f.Field("tint", &Probe::tint, engine::Color::white);
        f.Field("sees", &Probe::sees);
        f.Field("weights", &Probe::weights);
        f.Field("route", &Probe::route);
        f.Field("mesh", &Probe::mesh);
        f.Field("tuning", &Probe::tuning);
        f.Field("small", &Probe::small);
    }
};

// References to objects, components and templates; remembers what it saw when it woke.
class Linker : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<Linker> partner;
    engine::Ref<engine::Transform> hand;
    engine::Ref<Probe> probe;
    std::vector<engine::Ref<engine::GameObject>> group;
    engine::TemplateRef spawn;

    engine::GameObject* targetAtAwake = nullptr;
    int awakeCount = 0;
    void Awake() override {
        // Keeps what target pointed to at this moment, so a test can tell a reference resolved
        // before Awake from one resolved later. The pointer does not follow later changes to
        // target and owns nothing.
        targetAtAwake = target.Get();
        // Counts calls, so a second Awake on the same object would show.
        ++awakeCount;
    }

    static void Describe(engine::Fields<Linker>& f) {
        f.Field("target", &Linker::target);
        f.Field("partner", &Linker::partner);
        f.Field("hand", &Linker::hand);
        f.Field("probe", &Linker::probe);
        f.Field("group", &Linker::group);
        f.Field("spawn", &Linker::spawn);
    }
};

class Sentry : public Linker {
public:
    int range = 0;
    static void Describe(engine::Fields<Sentry>& f) {
        // Linker describes itself to a Fields<Linker>, not a Fields<Sentry>, so its fields are
        // brought in through Include; without this line a Sentry would list only range.
        f.Include<Linker>();
        f.Field("range", &Sentry::range, 5);
    }
};

// Not registered: copying an object that holds it must fail.
class Stranger : public engine::Component {};

// The strings are the names that files and error messages use, so renaming one breaks the fixtures
// and the expected texts. Stranger is left out.
inline void RegisterTestTypes(engine::ComponentRegistry& r) {
    r.AddEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.Add<Probe>("Probe");
    r.Add<Linker>("Linker");
    r.Add<Sentry>("Sentry");
    r.AddRecord<Tuning>("Tuning");
    // The resolver reads the file itself and returns a new shared Note. A failed read becomes a
    // ContentError that starts with the asset's path, so the message tells which file was meant.
    r.AddAssetKind<Note>("Note", [](const engine::AssetSource& source) {
        std::string text, error;
        if (!engine::ContentPaths::ReadFile(source.file, text, error))
            throw engine::ContentError(source.path + ": " + error);
        return std::make_shared<Note>(Note{text});
    });
}

// The macro must expand to a string literal, because the two parts are joined at compile time as
// neighbouring literals.
inline std::string FixtureRoot() { return RAZORLINE_SOURCE_DIR "/tests/fixtures/data/content"; }

}  // namespace datatest
