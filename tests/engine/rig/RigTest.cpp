// The character rigs in content/templates/rigs: their bones, bodies, props and controllers, clips
// moving the bones, skin swaps over one rig, and hand IK on the duel fighter's sword arm.

#include "RigFixture.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/SkinnedMeshRenderer.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The fixture tests spawn rig templates, set up their Animator, skin or IK target, and then step
// the world before measuring, because a pose reaches the bones during a frame and not when it is
// set. Hold freezes an animator at a chosen phase, so the measured pose does not depend on how
// much time the step covers. LocalTo gives bone positions in the rig's own space for comparing
// poses. The last test stands outside the fixture: it installs a component registry of its own,
// builds templates from a temporary folder and clears the registry when it is done.
class Rigs : public test::RigFixture {
protected:
    // Holds the pose at `normalizedTime` of `state` (speed 0), applied by one frame.
    static void Hold(Animator& a, const char* state, float normalizedTime, int layer = 0) {
        // The time is a fraction of the clip, so 0.25 is a quarter of the way through whatever its
        // length. Play still jumps to a new phase when the speed is already 0, which lets the run
        // test call Hold twice on one animator.
        a.Play(state, layer, normalizedTime);
        a.speed = 0.0f;
    }
    // Going through the root's inverse transform removes the rig's own position and rotation,
    // leaving the movement of the bone within the body.
    Vector3 LocalTo(GameObject& rig, const char* bone) {
        return rig.GetTransform().InverseTransformPoint(Bone(rig, bone).Position());
    }
};

// The path starts below the rig's root, as Transform::Find is called on the root. Props hang under
// it by appending, for instance "/Sword".
const char* kWeaponR = "Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R/WeaponSocket_R";

}  // namespace

// Rows share one world, and earlier rigs are not destroyed before later ones spawn. A failed
// ASSERT leaves the whole test and skips the remaining rows, while a failed EXPECT lets the table
// go on.
TEST_F(Rigs, EveryRigIsAHumanoidWithItsBodyControllerAndProps) {
    struct Prop {
        std::string path;
        bool active;
    };
    // The props list may be empty, as for the two bystanders; the prop loop then does nothing.
    struct Case {
        const char* rig;
        const char* controller;
        const char* defaultState;
        std::vector<Prop> props;
    };
    // A std::string, because the table appends literals with +, which two plain character pointers
    // do not allow.
    std::string w = kWeaponR;
    for (const Case& c : std::vector<Case>{
             {"Hero", "anim/Hero.json", "Idle", {{w + "/Swords/Lightsaber", true}, {w + "/Swords/Katana", false}}},
             {"Businessman", "anim/Enemy.json", "Idle", {{w + "/Weapons/Sword", true}, {w + "/Weapons/Gun", false}}},
             {"Masked", "anim/Enemy.json", "Idle", {{w + "/Weapons/Sword", true}, {w + "/Weapons/Hammer", false}}},
             {"Clown", "anim/Enemy.json", "Idle", {{w + "/Weapons/Sword", true}, {w + "/Weapons/Flamethrower", false}}},
             {"Bandana", "anim/Enemy.json", "Idle", {{w + "/Weapons/Sword", true}}},
             {"Bearded", "anim/Enemy.json", "Idle", {{w + "/Weapons/Sword", true}, {"Hips/Spine/Chest/Fuel Tank", false}}},
             {"Boss", "anim/Boss.json", "Idle", {{w + "/Sword", true}}},
             {"Civilian", "anim/Bystander.json", "Terrified", {}},
             {"Hostage", "anim/Bystander.json", "Terrified", {}},
             {"Duel Fighter", "anim/Duel Fighter.json", "Movement", {{w + "/Sword", true}, {"Hips/Spine/Chest/Neck/Head/Sunglasses", false}}},
             {"Duel Opponent", "anim/Duel Fighter.json", "Movement", {{"Hips/Spine/Chest/Neck/Head/Sunglasses", true}}},
         }) {
        SCOPED_TRACE(c.rig);
        // The capture has to exist before Spawn so that complaints made while loading are counted
        // too. A new one for each row keeps one rig's messages out of the next rig's count.
        LogCapture log;
        GameObject* rig = Spawn(c.rig);
        ASSERT_NE(rig, nullptr);
        EXPECT_TRUE(HumanoidRig::Missing(rig->GetTransform()).empty());
        // Finisher framing reads the first child of the first child of the first child.
        EXPECT_EQ(rig->GetTransform().GetChild(0)->GetChild(0)->GetChild(0)->GetGameObject().Name(), "Chest");

        auto* body = rig->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
        // The props carry skinned renderers of their own, as the prop loop checks, so a search
        // from the root could come back with a sword. The body's place on the root object itself
        // is what makes it win.
        EXPECT_EQ(rig->GetComponentInChildren<SkinnedMeshRenderer>(), body) << "the body is found before any prop";
        ASSERT_TRUE(body->SharedMesh());
        std::vector<Transform*> bones = body->Bones();
        // Bones and BoneNames run in parallel. A name the rig lacks is bound to the hips instead
        // of being null, so only comparing names reveals a wrong binding.
        for (size_t i = 0; i < bones.size(); ++i)
            EXPECT_EQ(bones[i]->GetGameObject().Name(), body->SharedMesh()->BoneNames()[i]) << "every part on its bone";
        EXPECT_GT(body->BakeMesh().TriangleCount(), 500) << "a body, not a box";

        auto* animator = rig->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->Controller());
        EXPECT_EQ(animator->Controller()->name, c.controller);
        // Read before the frames below are stepped, so this is the state the animator starts in
        // and not one it has moved on to.
        EXPECT_EQ(animator->GetCurrentStateInfo().name, c.defaultState);
        for (const Prop& p : c.props) {
            Transform* t = rig->GetTransform().Find(p.path);
            ASSERT_NE(t, nullptr) << p.path;
            // ActiveSelf is the prop's own flag, whatever its parents are set to.
            EXPECT_EQ(t->GetGameObject().ActiveSelf(), p.active) << p.path;
            // Passing true includes inactive objects. Props that start hidden, such as the Katana,
            // are still expected to have a renderer.
            EXPECT_NE(t->GetGameObject().GetComponentInChildren<SkinnedMeshRenderer>(true), nullptr) << p.path;
        }
        world.StepFrames(3);
        // Neither count can be negative, so a sum of 0 means there were no warnings and no errors,
        // from the spawn through the three frames.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << "loads and plays without complaint";
    }
}

// The folder itself is the list of cases, so a template added there is tested without touching
// this code.
TEST_F(Rigs, RagdollTemplatesAreLimpCopiesOfTheRigs) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(RAZORLINE_CONTENT_DIR) / "templates/rigs/ragdolls")) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        // The running count also spaces the bodies along x, at 0, 2, 4 and so on, so that the
        // ragdolls do not spawn inside one another.
        GameObject* g = Instantiate(library.LoadTemplate("templates/rigs/ragdolls/" + name + ".json"), Vector3{count * 2.0f, 0, 0},
                                    Quaternion::identity);
        auto* ragdoll = g->GetComponent<Ragdoll>();
        ASSERT_TRUE(ragdoll && ragdoll->IsBuilt());
        EXPECT_FALSE(ragdoll->IsKinematic());
        // A running animator would write its pose over the bones that physics is meant to move.
        EXPECT_FALSE(g->GetComponent<Animator>()->Enabled());
        EXPECT_TRUE(g->GetComponent<SkinnedMeshRenderer>()->SharedMesh());
        ++count;
    }
    // An empty folder would pass the loop without checking anything. A lower bound catches that
    // and still lets templates be added.
    EXPECT_GE(count, 9);
}

TEST_F(Rigs, ARunPlaysOnTheRigAndMovesItsLegsAndArms) {
    GameObject* hero = Spawn("Hero");
    auto* a = hero->GetComponent<Animator>();
    a->SetFloat("MovementSpeed", 1.0f);
    // This has to be read before the run pose is applied, since it is the position the foot's
    // travel is measured from.
    Vector3 restL = LocalTo(*hero, HumanoidRig::kFootL);
    Hold(*a, "Run", 0.25f);
    // One step is enough to apply the pose, and with the speed at 0 the phase stays at 0.25, which
    // the sampling below relies on.
    world.Step(1.0f / 60);
    // Each bone the clip keys takes the clip's pose at that time.
    const AnimationClip* run = a->GetCurrentClip();
    ASSERT_TRUE(run && run->name == "Run");
    int keyed = 0;
    for (size_t i = 0; i < run->tracks.size(); ++i) {
        // Sample takes a time in the clip's own units, so the phase is multiplied by the length:
        // for a length of 0.8, a quarter is 0.2.
        BonePose pose = run->Sample(i, 0.25f * run->length);
        Transform* bone = hero->GetTransform().Find(run->tracks[i].path);
        ASSERT_NE(bone, nullptr) << run->tracks[i].path;
        // The rotation is optional. A track without one still has to name an existing bone, but
        // there is nothing to compare.
        if (pose.rotation) {
            // The comparison is exact, so any leftover blending with another state or drift in the
            // phase fails it.
            EXPECT_EQ(bone->LocalRotation(), *pose.rotation) << run->tracks[i].path;
        }
        keyed += pose.rotation.has_value();
    }
    EXPECT_GE(keyed, 17) << "every bone of the layout but the sockets";
    // A quarter into the cycle one foot is well ahead of the other, and the hips have dropped.
    Vector3 footL = LocalTo(*hero, HumanoidRig::kFootL), footR = LocalTo(*hero, HumanoidRig::kFootR);
    // The absolute value accepts either foot in front; the swap check further down deals with
    // which one leads.
    EXPECT_GT(std::abs(footL.z - footR.z), 0.4f) << "a running stride";
    EXPECT_GT((footL - restL).Magnitude(), 0.15f);
    // Half a cycle later the feet have swapped.
    Hold(*a, "Run", 0.75f);
    world.Step(1.0f / 60);
    Vector3 footL2 = LocalTo(*hero, HumanoidRig::kFootL), footR2 = LocalTo(*hero, HumanoidRig::kFootR);
    // Each factor is the lead of one foot over the other. If it goes from 0.5 to -0.5 the product
    // is -0.25; a negative product means the lead changed sides.
    EXPECT_LT((footL.z - footR.z) * (footL2.z - footR2.z), 0.0f);
    // The sword rides in the hand wherever the arm goes.
    Transform* saber = hero->GetTransform().Find(std::string(kWeaponR) + "/Swords/Lightsaber");
    EXPECT_LT((saber->Position() - Bone(*hero, HumanoidRig::kHandR).Position()).Magnitude(), 0.1f);
}

// Both heroes hold the same run phase, and only one also plays the attack on layer 1. The other is
// the reference, so any difference between them comes from that layer. Local rotations are
// compared, which makes their different positions irrelevant.
TEST_F(Rigs, TheUpperBodyLayerSwingsTheArmsAndLeavesTheLegsRunning) {
    GameObject* slashing = Spawn("Hero", {-2, 0, 0});
    GameObject* running = Spawn("Hero", {2, 0, 0});
    for (GameObject* g : {slashing, running}) {
        auto* a = g->GetComponent<Animator>();
        a->SetFloat("MovementSpeed", 1.0f);
        Hold(*a, "Run", 0.4f);
    }
    auto* a = slashing->GetComponent<Animator>();
    a->SetLayerWeight(1, 1.0f);
    // Play is enough here. Hold has already set this animator's speed to 0, so the attack stays at
    // 0.45 as the run stays at 0.4.
    a->Play("Attack 1", 1, 0.45f);
    world.Step(1.0f / 60);
    for (const char* leg : {HumanoidRig::kHips, HumanoidRig::kUpperLegL, HumanoidRig::kLowerLegR, HumanoidRig::kFootL})
        EXPECT_EQ(Bone(*slashing, leg).LocalRotation(), Bone(*running, leg).LocalRotation()) << leg;
    // The spine is expected to turn with the arm, so the upper body layer begins right above the
    // hips, which the loop before this one found unchanged.
    for (const char* arm : {HumanoidRig::kUpperArmR, HumanoidRig::kSpine})
        EXPECT_GT(Quaternion::Angle(Bone(*slashing, arm).LocalRotation(), Bone(*running, arm).LocalRotation()), 20.0f) << arm;
}

TEST_F(Rigs, ASkinSwapChangesTheBodyButNotTheRig) {
    GameObject* hero = Spawn("Hero");
    auto* body = hero->GetComponent<SkinnedMeshRenderer>();
    auto* a = hero->GetComponent<Animator>();
    Hold(*a, "Attack", 0.4f);
    world.Step(1.0f / 60);
    // The count is kept as a plain number before the swap, because the same renderer bakes the new
    // body later.
    int heroTriangles = body->BakeMesh().TriangleCount();

    AssetRef<SkinnedMesh> clown = library.Load<SkinnedMesh>("meshes/bodies/Clown.json");
    ASSERT_TRUE(clown);
    body->SetSharedMesh(clown.Shared());
    body->SetSharedMaterial(Material::Create(Shader::Lit(), Color::white, "Flash"));
    world.Step(1.0f / 60);
    const Mesh& posed = body->BakeMesh();
    EXPECT_EQ(posed.TriangleCount(), clown->TriangleCount());
    // Without this the swap could go unnoticed: if both bodies had equally many triangles, the
    // check above would pass with the old one still in place.
    EXPECT_NE(posed.TriangleCount(), heroTriangles);
    EXPECT_EQ(body->SharedMaterial()->Name(), "Flash");
    EXPECT_EQ(a->GetCurrentStateInfo().name, "Attack") << "the animation goes on";
    // Each vertex sits where its bone carries it in the current pose.
    const auto& names = clown->BoneNames();
    // Every seventh vertex is enough of a sample across the body.
    for (int i = 0; i < posed.VertexCount(); i += 7) {
        // Each vertex belongs to exactly one bone and its position is stored in that bone's space,
        // so the bone's transform alone gives the world position. VertexBones holds an index into
        // the mesh's name list, which leads to the bone by name.
        Transform& bone = Bone(*hero, names[clown->VertexBones()[i]].c_str());
        ASSERT_LT((posed.Vertices()[i] - bone.TransformPoint(clown->Positions()[i])).Magnitude(), 1e-4f) << i;
    }
    // The clown's red nose rides on the head.
    bool nose = false;
    // The && binds before |=, so one part that has both the name and the bone sets the flag, and
    // later parts cannot clear it.
    for (const MeshPart& p : clown->Parts()) nose |= p.name == "Red Nose" && p.bone == HumanoidRig::kHead;
    EXPECT_TRUE(nose);
}

TEST_F(Rigs, ABodyNamingABoneTheRigLacksRidesOnTheRootAndSaysSo) {
    GameObject* hero = Spawn("Hero");
    auto mesh = std::make_shared<SkinnedMesh>("Tail");
    MeshPart tail;
    tail.bone = "Tail";
    mesh->AddPart(tail);
    auto* body = hero->GetComponent<SkinnedMeshRenderer>();
    // Started after the spawn and before the swap, so that only messages caused by the new mesh
    // are counted.
    LogCapture log;
    body->SetSharedMesh(mesh);
    world.StepFrames(2);
    // The mesh has a single part, so index 0 is the unknown "Tail" bone. It falls back to the
    // hips, which keeps the list free of nulls.
    EXPECT_EQ(body->Bones()[0], &Bone(*hero, HumanoidRig::kHips));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "once, not every frame";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Tail\""));
}

TEST_F(Rigs, HandIKHoldsTheSwordHandOnItsTargetWhileTheFighterWalks) {
    GameObject* fighter = Spawn("Duel Fighter");
    auto* ik = fighter->GetComponent<TwoBoneIK>();
    ASSERT_TRUE(ik && ik->Enabled());
    Transform* effector = fighter->GetTransform().Find("Effector");
    ASSERT_NE(effector, nullptr);
    fighter->GetComponent<Animator>()->SetFloat("Speed", 0.6f);
    Transform& hand = Bone(*fighter, HumanoidRig::kHandR);
    // The targets are in the fighter's own space, since the effector is a child of its root.
    for (Vector3 local : {Vector3{0.25f, 1.05f, 0.35f}, Vector3{0.3f, 1.4f, 0.3f}, Vector3{0.2f, 1.1f, 0.35f},
                          Vector3{0.35f, 1.2f, 0.1f}}) {
        effector->SetLocalPosition(local);
        // Several frames pass for each target, so the walk cycle keeps moving the arm underneath
        // and the IK has to correct it again each time.
        world.StepFrames(5);
        EXPECT_LT((hand.Position() - effector->Position()).Magnitude(), 0.01f)
            << local.x << "," << local.y << "," << local.z;
    }
    ik->SetEnabled(false);
    world.StepFrames(5);
    // The effector still sits at the last target, so the distance shows that the arm is no longer
    // being pulled there.
    EXPECT_GT((hand.Position() - effector->Position()).Magnitude(), 0.05f) << "back to the animated arm";
}

TEST(SkinnedMeshRendererFile, TakesTheRendererFieldsAndKeepsTheBodyMaterialWithoutThem) {
    test::TempFolder content;
    // An ofstream does not create folders, so this has to come before the material is written.
    std::filesystem::create_directories(content / "materials");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the library reads it.
    auto write = [&](const char* path, const char* text) { std::ofstream(content / path) << text; };
    write("materials/Red.json", R"({"shader": "Lit", "color": "#FF0000"})");
    write("Dressed.json", R"({"root": {"name": "Dressed", "components": [{"type": "SkinnedMeshRenderer",
        "fields": {"materials": ["materials/Red.json"], "shadowCasting": "Off", "sortingOrder": 3}}]}})");
    write("Plain.json", R"({"root": {"name": "Plain", "components": [{"type": "SkinnedMeshRenderer"}]}})");

    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    // Installed before any template is instantiated, because the component types in the JSON are
    // looked up by name. The registry is held by address and must outlive its installation.
    ComponentRegistry::Install(&registry);
    {
        // The inner scope destroys the world and then the library while the registry is still
        // installed.
        ContentLibrary library(registry, content.Path());
        World world;
        auto* dressed = Instantiate(library.LoadTemplate("Dressed.json"))->GetComponent<SkinnedMeshRenderer>();
        auto* plain = Instantiate(library.LoadTemplate("Plain.json"))->GetComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(dressed && plain);
        ASSERT_TRUE(dressed->SharedMaterial());
        // FF is 255 of 255, which gives 1, and six digits without alpha come out fully opaque.
        EXPECT_EQ(dressed->SharedMaterial()->GetColor(), Color(1, 0, 0, 1));
        EXPECT_EQ(dressed->shadowCasting, ShadowCasting::Off);
        EXPECT_EQ(dressed->sortingOrder, 3);
        EXPECT_EQ(plain->SharedMaterial(), SkinnedMeshRenderer::DefaultMaterial()) << "no materials given";
    }
    ComponentRegistry::Install(nullptr);
}
