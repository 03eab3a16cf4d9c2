// Sound clips named by content path: the synthesised cues are found in the build tree, content files
// naming a sound that is missing or unreadable fail naming the file and field, and the cue players'
// template loads with every clip and kind in place.

#include "ScriptsUiWorld.h"

#include "engine/data/ContentError.h"
#include "engine/data/ContentPaths.h"
#include "game/Scripts/Managers/HapticPlayer.h"
#include "game/Scripts/Managers/SFXManager.h"
#include "game/Scripts/Utilities/SoundClip.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(SoundClip, FindsTheSynthesisedCuesAndSharesThem) {
    for (const char* name : {"blood_hit", "shot_pistol", "shot_assault_rifle", "shot_smg", "shot_others",
                             "explosion", "enemy_shot"}) {
        SCOPED_TRACE(name);
        std::string error;
        // The error text is filled in by the loader and printed if no clip comes back; the
        // assertion stops the test before the empty pointer is used.
        auto clip = SoundClip::Load(std::string("sounds/") + name + ".wav", error);
        ASSERT_TRUE(clip) << error;
        // A clip is named after its file, without folder or extension.
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.0f);
        // The extra "./" is a different spelling of the same path. Comparing the pointers shows
        // that both spellings reach one shared clip rather than two equal copies.
        EXPECT_EQ(SoundClip::Load(std::string("sounds/./") + name + ".wav", error), clip) << "one clip per path";
    }
}

TEST(SoundClip, RefusesWhatItCannotPlay) {
    test::TempFolder content;
    std::filesystem::create_directories(content / "sounds");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(content / "sounds/not_a_wave.wav") << "this is text";
    // The content root is global. It points at the temporary folder for this test and is reset at
    // the end; the checks in between do not return early, so the reset is reached.
    engine::ContentPaths::SetRoot(content.Path());
    struct Case {
        const char* path;
        const char* says;
    };
    // The rows are a file that is not there, a path that climbs out with "..", an absolute path,
    // and a file that exists but holds no sound.
    for (auto c : {Case{"sounds/missing.wav", "sounds/missing.wav"}, Case{"../sounds/blood_hit.wav", ".."},
                   Case{"/etc/passwd", ""}, Case{"sounds/not_a_wave.wav", "not_a_wave.wav"}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(SoundClip::Load(c.path, error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    engine::ContentPaths::SetRoot({});
}

TEST(SoundClip, AContentFileNamingABadSoundFailsAtItsField) {
    test::TempFolder content;
    std::filesystem::create_directories(content / "templates");
    // Only the explosion cue is wrong. The blood cue beside it names a real sound, so the error
    // has to single out the right field.
    std::ofstream(content / "templates/Cues.json")
        << R"({"root": {"name": "Cues", "components": [{"type": "SFXManager", "fields": {)"
        << R"("bloodSFX": "sounds/blood_hit.wav", "explosionSFX": "sounds/boom_that_is_not_there.wav"}}]}})";
    test::ScriptsUiWorld scene(content.Path());
    try {
        scene.library.LoadTemplate("templates/Cues.json");
        // Reached only if no exception was thrown, which means the bad name was accepted.
        FAIL() << "the template loaded";
    } catch (const engine::ContentError& e) {
        std::string what = e.what();
        // The message has to carry all three parts, so that whoever edits the content can find the
        // file, the field and the value from it alone.
        EXPECT_NE(what.find("templates/Cues.json"), std::string::npos) << what;
        EXPECT_NE(what.find("explosionSFX"), std::string::npos) << what;
        EXPECT_NE(what.find("boom_that_is_not_there.wav"), std::string::npos) << what;
    }
}

TEST(SoundClip, TheCuePlayersTemplateHasEveryCue) {
    test::ScriptsUiWorld scene;
    // The template is instantiated, not just loaded, because the instance checks below need live
    // components.
    engine::GameObject* players = engine::Instantiate(scene.library.LoadTemplate("templates/Cue Players.json"));
    auto* sfx = players->GetComponent<SFXManager>();
    auto* haptics = players->GetComponent<HapticPlayer>();
    ASSERT_TRUE(sfx && haptics);
    // The table points at the fields themselves, so the loop first checks that the field holds a
    // clip and then that it is the expected one. Two swapped cues would fail on the name.
    const std::pair<const SoundClip*, const char*> clips[] = {
        {&sfx->bloodSFX, "blood_hit"},          {&sfx->pistolSFX, "shot_pistol"},
        {&sfx->assaultRifleSFX, "shot_assault_rifle"}, {&sfx->smgSFX, "shot_smg"},
        {&sfx->othersSFX, "shot_others"},       {&sfx->explosionSFX, "explosion"},
        {&sfx->enemyShotSFX, "enemy_shot"}};
    for (const auto& [clip, name] : clips) {
        ASSERT_TRUE(*clip) << name;
        EXPECT_EQ(clip->clip->Name(), name);
    }
    EXPECT_EQ(SFXManager::instance.Get(), sfx);
    EXPECT_EQ(HapticPlayer::instance.Get(), haptics);
    EXPECT_EQ(haptics->cashHaptic, engine::HapticKind::LightImpact);
}

}  // namespace
