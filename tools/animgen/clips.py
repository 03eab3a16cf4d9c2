"""Poses and keyframed clips for the humanoid rig, and the animator controllers that carry them.

A pose maps bone names to Euler turns away from the rest pose, in degrees (x, y, z as the engine's
Quaternion.Euler takes them); the key "pos" moves the hips from their rest place. On a hanging limb
+x swings it backward, -x forward, +z toward the character's right; on the spine +x leans forward,
+y turns to the right. Bones a pose leaves out stay at rest, so every clip keys every bone it owns and
switching clips never leaves a limb behind."""

import math

from humanoid import ANIMATED, HIPS_HEIGHT, REST, UPPER_BODY, mirror_name, path


def P(*poses, **bones):
    """Poses merged left to right, then single bones; `pos` adds to the hips offset."""
    out = {}
    for p in poses:
        for k, v in p.items():
            out[k] = tuple(v)
    for k, v in bones.items():
        out[k] = tuple(v)
    return out


def mirror(pose):
    out = {}
    for k, (x, y, z) in pose.items():
        if k == "pos":
            out[k] = (-x, y, z)
        else:
            out[mirror_name(k)] = (x, -y, -z)
    return out


def lerp_pose(a, b, t):
    keys = set(a) | set(b)
    return {k: tuple(x + (y - x) * t for x, y in zip(a.get(k, (0, 0, 0)), b.get(k, (0, 0, 0)))) for k in keys}


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


class Clip:
    def __init__(self, length, keys, loop=False, events=(), bones=ANIMATED):
        self.length = length
        self.keys = sorted(keys, key=lambda k: k[0])
        self.loop = loop
        self.events = list(events)
        self.bones = bones
        if loop and self.keys[-1][0] < length - 1e-6:
            self.keys.append((length, self.keys[0][1]))

    def to_json(self):
        tracks = []
        for bone in self.bones:
            track = {"path": path(bone),
                     "rotation": [[r(t), [r(c) for c in pose.get(bone, (0, 0, 0))]] for t, pose in self.keys]}
            if bone == "Hips":
                track["position"] = [[r(t), [r(REST["Hips"][0] + pose.get("pos", (0, 0, 0))[0]),
                                            r(HIPS_HEIGHT + pose.get("pos", (0, 0, 0))[1]),
                                            r(REST["Hips"][2] + pose.get("pos", (0, 0, 0))[2])]]
                                     for t, pose in self.keys]
            tracks.append(track)
        out = {"length": r(self.length)}
        if self.loop:
            out["loop"] = True
        out["tracks"] = tracks
        if self.events:
            out["events"] = [dict({"time": r(t), "function": f}, **extra) for t, f, *rest in self.events
                             for extra in [rest[0] if rest else {}]]
        return out


def cycle(length, sample, keys=8, events=()):
    """A loop from a function of the phase (0..1)."""
    return Clip(length, [(length * i / keys, sample(i / keys)) for i in range(keys)], loop=True, events=events)


# ---- standing poses ----

STAND = {"UpperLeg_L": (0, 0, -3), "UpperLeg_R": (0, 0, 3), "UpperArm_L": (4, 0, -7), "UpperArm_R": (4, 0, 7),
         "LowerArm_L": (-12, 0, 0), "LowerArm_R": (-12, 0, 0)}
# The sword hand held forward, blade up and ahead.
SWORD_READY = {"UpperArm_R": (-22, -8, 12), "LowerArm_R": (-62, 0, 0), "Hand_R": (-8, 0, 0)}
GUARD_STANCE = P(STAND, SWORD_READY, UpperLeg_L=(-14, 0, -5), LowerLeg_L=(10, 0, 0), Foot_L=(4, 0, 0),
                 UpperLeg_R=(12, 0, 6), LowerLeg_R=(12, 0, 0), Foot_R=(-18, 0, 0), pos=(0, -0.03, 0),
                 Spine=(4, 8, 0), Head=(-3, -8, 0))


def idle(base, breathe=2.0):
    def sample(p):
        s = math.sin(2 * math.pi * p)
        return P(base, Chest=(base.get("Chest", (0, 0, 0))[0] + 1.5 * s, 0, 0),
                 pos=(0, base.get("pos", (0, 0, 0))[1] + 0.006 * s, 0),
                 UpperArm_L=(base["UpperArm_L"][0] - 2 * s, base["UpperArm_L"][1], base["UpperArm_L"][2]),
                 Head=(base.get("Head", (0, 0, 0))[0] - 1.2 * s, base.get("Head", (0, 0, 0))[1], 0))
    return cycle(breathe, sample, keys=4)


def gait(length, stride, knee, lean, arms, bob, elbow, arm_pose=None, back=False, keys=8, events=()):
    """Walking and running: legs swing `stride` degrees either way, the knee of the leg coming forward
    folds by `knee`, arms swing the other way by `arms`. `arm_pose` pins the arms (a sword, pistols)."""
    def sample(p):
        ph = 2 * math.pi * (p if not back else -p)
        s, c = math.sin(ph), math.cos(ph)
        pose = {"pos": (0, -bob * 0.5 + bob * abs(math.cos(ph)) - bob * 0.5, 0),
                "Hips": (0, 6 * s, 0), "Spine": (lean, -4 * s, 0), "Chest": (lean * 0.3, -4 * s, 0),
                "Head": (-lean * 1.1, 2 * s, 0)}
        for side, sign in (("L", 1), ("R", -1)):
            leg = -stride * s * sign
            # The leg in the air (swinging the way the body goes) folds its knee.
            swing = c * sign
            pose["UpperLeg_" + side] = (leg, 0, -2 * sign)
            pose["LowerLeg_" + side] = (8 + knee * max(0.0, swing) ** 1.5, 0, 0)
            pose["Foot_" + side] = (-0.4 * leg - 5 * max(0.0, -swing), 0, 0)
            pose["UpperArm_" + side] = (arms * s * sign + 5, 0, -6 * sign)
            pose["LowerArm_" + side] = (-elbow - 10 * max(0.0, s * -sign), 0, 0)
        if arm_pose:
            pose.update(arm_pose)
        return pose
    return cycle(length, sample, keys=keys, events=events)


WALK = dict(length=1.0, stride=24, knee=40, lean=3, arms=16, bob=0.025, elbow=14)
RUN = dict(length=0.66, stride=42, knee=95, lean=13, arms=38, bob=0.05, elbow=72)
SWORD_RUN_ARM = {"UpperArm_R": (12, 0, 14), "LowerArm_R": (-48, 0, 0), "Hand_R": (28, 0, 0)}
PISTOLS = {"UpperArm_L": (-78, 8, -4), "LowerArm_L": (-12, 0, 0), "UpperArm_R": (-78, -8, 4),
           "LowerArm_R": (-12, 0, 0), "Hand_L": (70, 0, 0), "Hand_R": (70, 0, 0)}
AIM = P(STAND, {"UpperArm_R": (-84, -14, 0), "LowerArm_R": (-8, 0, 0), "Hand_R": (78, 0, 0),
                "UpperArm_L": (-70, 30, -10), "LowerArm_L": (-38, 0, 0), "Hand_L": (60, 0, 0),
                "Spine": (2, 6, 0), "Head": (4, -6, 0)})


# ---- one-shots ----

def swing_clip(length, wind, strike, follow, hit, end, slash=None, extra_events=(), bones=ANIMATED):
    """A sword swing: rest (guard) -> wind-up -> strike -> follow-through -> back to guard."""
    keys = [(0, wind[0]), (length * 0.3, wind[1]), (length * 0.45, strike), (length * 0.62, follow),
            (length, wind[0])]
    events = [(hit, "AttackEffect"), (end, "AttackEnded")]
    if slash is not None:
        events.append((slash, "PlaySlashFX"))
    events.extend(extra_events)
    return Clip(length, keys, events=events, bones=bones)


def hit_reaction(side, knock_event=True, base=None, length=0.55):
    base = base or P(STAND, SWORD_READY)
    recoil = P(base, Spine=(-18, 12 * side, 6 * side), Chest=(-8, 0, 0), Head=(-20, -10 * side, 0),
               UpperArm_L=(-30, 0, -30), LowerArm_L=(-50, 0, 0), UpperArm_R=(-10, 0, 40), LowerArm_R=(-40, 0, 0),
               UpperLeg_L=(-10, 0, -3), UpperLeg_R=(14, 0, 3), LowerLeg_R=(20, 0, 0), pos=(0, -0.04, -0.05))
    keys = [(0, base), (0.12, recoil), (0.3, lerp_pose(recoil, base, 0.5)), (length, base)]
    return Clip(length, keys, events=[(length * 0.82, "KnockbackEnded")] if knock_event else ())


def death(base, length=1.3):
    buckle = P(base, Spine=(25, 0, 0), Head=(20, 0, 0), UpperLeg_L=(-40, 0, 0), UpperLeg_R=(-30, 0, 0),
               LowerLeg_L=(80, 0, 0), LowerLeg_R=(70, 0, 0), pos=(0, -0.35, -0.05),
               UpperArm_L=(-20, 0, -30), UpperArm_R=(-20, 0, 30))
    fall = P(Hips=(-70, 0, 0), Spine=(-10, 0, 0), Head=(-15, 0, 0), UpperLeg_L=(-50, 0, -8),
             UpperLeg_R=(-35, 0, 8), LowerLeg_L=(60, 0, 0), LowerLeg_R=(30, 0, 0), UpperArm_L=(-140, 0, -40),
             UpperArm_R=(-120, 0, 50), LowerArm_L=(-30, 0, 0), LowerArm_R=(-40, 0, 0), pos=(0, -0.7, -0.45))
    lying = P(Hips=(-90, 0, 0), Spine=(-4, 0, 0), Head=(-12, 20, 0), UpperLeg_L=(-8, 0, -10),
              UpperLeg_R=(-4, 0, 12), LowerLeg_L=(12, 0, 0), LowerLeg_R=(4, 0, 0), UpperArm_L=(-150, 0, -60),
              UpperArm_R=(-160, 0, 45), LowerArm_L=(-20, 0, 0), LowerArm_R=(-10, 0, 0), pos=(0, -0.8, -0.55))
    return Clip(length, [(0, base), (0.35, buckle), (0.8, fall), (length, lying)])


def hero_clips():
    ready = P(STAND, SWORD_READY)
    c = {}
    c["Idle"] = idle(ready)
    c["Walk"] = gait(**WALK, arm_pose=SWORD_READY)
    c["Run"] = gait(**RUN, arm_pose=SWORD_RUN_ARM)
    c["Combo Run"] = gait(**RUN, arm_pose={"UpperArm_R": (-40, -10, 10), "LowerArm_R": (-40, 0, 0), "Hand_R": (30, 0, 0)})
    c["Pistol Idle"] = idle(P(STAND, PISTOLS))
    c["Pistol Run"] = gait(**RUN, arm_pose=PISTOLS)
    # Full-body overhead cut (Combo levels).
    up = P(ready, UpperArm_R=(-165, 0, 10), LowerArm_R=(-50, 0, 0), Hand_R=(20, 0, 0), Spine=(-8, 12, 0),
           UpperArm_L=(-40, 0, -20), UpperLeg_L=(-20, 0, -4), LowerLeg_L=(20, 0, 0), UpperLeg_R=(12, 0, 4))
    cut = P(ready, UpperArm_R=(-60, -25, -5), LowerArm_R=(-5, 0, 0), Hand_R=(-30, 0, 0), Spine=(22, -18, 0),
            Chest=(8, 0, 0), UpperArm_L=(10, 0, -35), UpperLeg_L=(-45, 0, -4), LowerLeg_L=(45, 0, 0),
            UpperLeg_R=(25, 0, 4), LowerLeg_R=(20, 0, 0), pos=(0, -0.1, 0.05))
    low = P(cut, UpperArm_R=(-20, -30, -15), Spine=(28, -25, 0))
    c["Attack"] = swing_clip(0.8, (ready, up), cut, low, hit=0.36, end=0.76, slash=0.3)
    # Upper-body slashes while running, alternating sides.
    side_open = P(ready, UpperArm_R=(-40, 0, 85), LowerArm_R=(-30, 0, 0), Hand_R=(0, 0, 0), Spine=(0, 30, 0),
                  Chest=(0, 15, 0))
    side_cut = P(ready, UpperArm_R=(-85, -70, 10), LowerArm_R=(-10, 0, 0), Hand_R=(-20, 0, 0), Spine=(4, -30, 0),
                 Chest=(0, -15, 0))
    c["Attack 1"] = swing_clip(0.6, (ready, side_open), side_cut, P(side_cut, UpperArm_R=(-60, -80, -25)),
                               hit=0.26, end=0.56, slash=0.22, bones=UPPER_BODY)
    back_open = P(ready, UpperArm_R=(-80, -60, -30), LowerArm_R=(-70, 0, 0), Spine=(0, -30, 0), Chest=(0, -12, 0))
    back_cut = P(ready, UpperArm_R=(-70, 20, 80), LowerArm_R=(-5, 0, 0), Hand_R=(10, 0, 0), Spine=(4, 28, 0),
                 Chest=(0, 14, 0))
    c["Attack 2"] = swing_clip(0.6, (ready, back_open), back_cut, P(back_cut, UpperArm_R=(-40, 40, 95)),
                               hit=0.26, end=0.56, slash=0.22, bones=UPPER_BODY)
    # Strong attack: a crouched two-stage launch upward.
    crouch = P(ready, UpperLeg_L=(-60, 0, -6), UpperLeg_R=(-20, 0, 6), LowerLeg_L=(80, 0, 0), LowerLeg_R=(90, 0, 0),
               Foot_R=(-40, 0, 0), pos=(0, -0.28, 0), Spine=(25, 20, 0), UpperArm_R=(30, 0, 30),
               LowerArm_R=(-30, 0, 0), Hand_R=(-60, 0, 0))
    launch = P(ready, UpperArm_R=(-175, 0, -10), LowerArm_R=(-5, 0, 0), Hand_R=(10, 0, 0), Spine=(-12, -15, 0),
               UpperLeg_L=(-20, 0, -4), UpperLeg_R=(15, 0, 4), LowerLeg_R=(30, 0, 0), pos=(0, 0.04, 0.05))
    c["Strong Attack"] = Clip(1.0, [(0, ready), (0.3, crouch), (0.45, crouch), (0.55, launch),
                                    (0.8, P(launch, UpperArm_R=(-150, 0, 10))), (1.0, ready)],
                              events=[(0.5, "PlaySlashFX"), (0.55, "AttackEffect"), (0.95, "AttackEnded")])
    # Slice attack: a full turn with the blade out.
    out = P(ready, UpperArm_R=(-85, 0, 70), LowerArm_R=(-5, 0, 0), Hand_R=(-10, 0, 0), UpperArm_L=(-60, 0, -60),
            pos=(0, -0.12, 0), UpperLeg_L=(-25, 0, -10), LowerLeg_L=(35, 0, 0), UpperLeg_R=(15, 0, 10))
    c["Slice Attack"] = Clip(0.9, [(0, ready), (0.2, P(out, Hips=(0, -40, 0))), (0.38, P(out, Hips=(0, 80, 0))),
                                   (0.52, P(out, Hips=(0, 200, 0))), (0.66, P(out, Hips=(0, 320, 0))),
                                   (0.9, P(ready, Hips=(0, 360, 0)))],
                             events=[(0.34, "PlaySlashFX"), (0.5, "AttackEffect"), (0.86, "AttackEnded")])
    # Combo: three cuts, each one hit.
    c1 = P(cut)
    c2 = P(side_cut, UpperLeg_L=(-30, 0, -5), LowerLeg_L=(30, 0, 0), pos=(0, -0.06, 0))
    c3 = P(launch)
    c["Combo"] = Clip(1.6, [(0, ready), (0.22, up), (0.36, c1), (0.55, side_open), (0.8, c2), (1.0, crouch),
                            (1.25, c3), (1.6, ready)],
                      events=[(0.32, "PlaySlashFX"), (0.36, "TriggerHit"), (0.76, "PlaySlashFX"), (0.8, "TriggerHit"),
                              (1.2, "PlaySlashFX"), (1.25, "TriggerHit"), (1.55, "ComboEnded")])
    tuck = P(ready, UpperLeg_L=(-70, 0, -4), UpperLeg_R=(-50, 0, 4), LowerLeg_L=(100, 0, 0), LowerLeg_R=(90, 0, 0),
             Spine=(12, 0, 0), UpperArm_L=(-40, 0, -40), pos=(0, -0.05, 0))
    c["Jump"] = Clip(0.9, [(0, ready), (0.12, P(crouch, Spine=(15, 0, 0))), (0.3, P(ready, UpperLeg_L=(-20, 0, -4),
                           UpperArm_L=(-150, 0, -20))), (0.55, tuck), (0.8, P(crouch, pos=(0, -0.18, 0))), (0.9, ready)])
    stagger = P(ready, Spine=(-28, 0, 0), Chest=(-10, 0, 0), Head=(-20, 0, 0), UpperArm_L=(-120, 0, -40),
                UpperArm_R=(-110, 0, 40), LowerArm_L=(-40, 0, 0), LowerArm_R=(-40, 0, 0), UpperLeg_L=(20, 0, -4),
                UpperLeg_R=(-30, 0, 4), LowerLeg_L=(20, 0, 0), pos=(0, -0.06, -0.12))
    c["Stumble Backwards"] = Clip(1.0, [(0, ready), (0.2, stagger), (0.45, P(stagger, UpperLeg_L=(-25, 0, -4),
                                  UpperLeg_R=(25, 0, 4), pos=(0, -0.1, -0.25))), (0.7, lerp_pose(stagger, ready, 0.5)),
                                  (1.0, ready)])
    c["Death"] = death(ready)
    c["Empty"] = Clip(0.1, [(0, {})], bones=[])
    return c


# ---- controllers ----

def controller(parameters, clips, layers):
    return {"parameters": parameters, "clips": {n: clip.to_json() for n, clip in clips.items()}, "layers": layers}


def states(*names, clip_of=None, speed=None):
    out = []
    for n in names:
        s = {"name": n, "clip": (clip_of or {}).get(n, n)}
        if speed and n in speed:
            s["speedParameter"] = speed[n]
        out.append(s)
    return out


def back_to(target, *sources, duration=0.12):
    return [{"from": s, "to": target, "exitTime": 1.0, "duration": duration} for s in sources]


def hero():
    c = hero_clips()
    base = states("Idle", "Run", "Pistol Idle", "Pistol Run", "Combo Run", "Jump", "Stumble Backwards", "Combo",
                  "Attack", "Strong Attack", "Slice Attack", "Death",
                  speed={"Run": "MovementSpeed", "Pistol Run": "MovementSpeed", "Combo Run": "MovementSpeed"})
    base.append({"name": "Walk", "clip": "Walk", "speedParameter": "MovementSpeed"})
    return controller(
        [{"name": "Running", "type": "bool"}, {"name": "MovementSpeed", "type": "float", "default": 0}],
        c,
        [{"name": "Base", "default": "Idle", "states": base,
          "transitions": [{"from": "Idle", "to": "Run", "duration": 0.1, "conditions": [["Running", "if"]]}] +
          back_to("Idle", "Jump", "Stumble Backwards", "Combo", "Attack", "Strong Attack", "Slice Attack")},
         {"name": "Upper Body", "weight": 0, "mask": ["Hips/Spine"], "default": "Empty",
          "states": states("Empty", "Attack 1", "Attack 2"),
          "transitions": back_to("Empty", "Attack 1", "Attack 2", duration=0.0)}])


def enemy_clips():
    ready = P(STAND, SWORD_READY)
    c = {"Idle": idle(ready), "Walk": gait(**WALK, arm_pose=SWORD_READY), "Run": gait(**RUN, arm_pose=SWORD_RUN_ARM),
         "Aim": idle(AIM, breathe=1.6)}
    wind = P(STAND, UpperArm_R=(-150, 0, 30), LowerArm_R=(-70, 0, 0), Hand_R=(30, 0, 0), Spine=(-10, 25, 0),
             UpperLeg_L=(-20, 0, -4), UpperLeg_R=(12, 0, 4), UpperArm_L=(-60, 0, -20))
    throw = P(STAND, UpperArm_R=(-70, 0, 0), LowerArm_R=(-10, 0, 0), Hand_R=(-30, 0, 0), Spine=(20, -20, 0),
              UpperLeg_L=(-30, 0, -4), LowerLeg_L=(25, 0, 0), UpperLeg_R=(25, 0, 4), UpperArm_L=(20, 0, -20))
    c["Grenade Throw"] = Clip(1.2, [(0, STAND), (0.15, P(STAND, UpperArm_R=(-30, 0, 10), LowerArm_R=(-90, 0, 0))),
                                    (0.5, wind), (0.7, throw), (1.0, P(throw, UpperArm_R=(-40, 0, -10))),
                                    (1.2, STAND)],
                              events=[(0.15, "ShowGrenade"), (0.7, "ThrowGrenade")])
    c["Hit Reaction 1"] = hit_reaction(1, knock_event=False, base=AIM)
    c["Hit Reaction 2"] = hit_reaction(-1, knock_event=False, base=AIM)
    c["Death"] = death(ready)
    return c


def enemy():
    c = enemy_clips()
    return controller([], c, [{"name": "Base", "default": "Idle",
                               "states": states("Idle", "Walk", "Run", "Aim", "Grenade Throw", "Hit Reaction 1",
                                                "Hit Reaction 2", "Death"),
                               "transitions": back_to("Aim", "Hit Reaction 1", "Hit Reaction 2") +
                               back_to("Idle", "Grenade Throw")}])


def chaser():
    ready = P(STAND, SWORD_READY)
    strike_up = P(ready, UpperArm_R=(-160, 0, 20), LowerArm_R=(-40, 0, 0), Spine=(-6, 10, 0))
    strike = P(ready, UpperArm_R=(-50, -20, 0), LowerArm_R=(-5, 0, 0), Hand_R=(-20, 0, 0), Spine=(25, -10, 0),
               UpperLeg_L=(-35, 0, -4), LowerLeg_L=(35, 0, 0), UpperLeg_R=(20, 0, 4), pos=(0, -0.08, 0))
    c = {"Chase Idle": idle(ready), "Chase Walk": gait(**WALK, arm_pose=SWORD_READY),
         "Chase Attack": Clip(0.8, [(0, ready), (0.25, strike_up), (0.38, strike), (0.8, ready)],
                              events=[(0.38, "AttackEffect")])}
    return controller([], c, [{"name": "Base", "default": "Chase Idle",
                               "states": states("Chase Idle", "Chase Walk", "Chase Attack"),
                               "transitions": back_to("Chase Idle", "Chase Attack")}])


def advanced_enemy():
    ready = P(STAND, SWORD_READY)
    dual = P(ready, mirror(SWORD_READY))
    c = {"Idle": idle(dual), "Walk": gait(**WALK, arm_pose=P(SWORD_READY, mirror(SWORD_READY))),
         "Run": gait(**RUN, arm_pose=P(SWORD_RUN_ARM, mirror(SWORD_RUN_ARM)))}
    c["Aim"] = idle(AIM, breathe=1.6)
    lunge_up = P(dual, UpperArm_R=(-150, 0, 35), UpperArm_L=(-150, 0, -35), LowerArm_R=(-40, 0, 0),
                 LowerArm_L=(-40, 0, 0), Spine=(-10, 0, 0), pos=(0, -0.05, 0))
    lunge = P(dual, UpperArm_R=(-55, -25, -10), UpperArm_L=(-55, 25, 10), LowerArm_R=(-5, 0, 0), LowerArm_L=(-5, 0, 0),
              Spine=(28, 0, 0), UpperLeg_L=(-55, 0, -4), LowerLeg_L=(50, 0, 0), UpperLeg_R=(30, 0, 4),
              LowerLeg_R=(15, 0, 0), pos=(0, -0.16, 0.1))
    c["Attack"] = Clip(0.9, [(0, dual), (0.25, lunge_up), (0.4, lunge), (0.6, lunge), (0.9, dual)],
                       events=[(0.3, "StartAttack"), (0.62, "EndAttack")])
    reach = P(STAND, UpperArm_R=(-170, 0, 30), UpperArm_L=(-170, 0, -30), LowerArm_R=(-120, 0, 0),
              LowerArm_L=(-120, 0, 0), Head=(-10, 0, 0))
    c["Draw"] = Clip(0.8, [(0, STAND), (0.3, reach), (0.5, reach), (0.8, dual)], events=[(0.5, "WeaponSwitch")])
    hop = P(dual, UpperLeg_L=(-40, 0, -4), UpperLeg_R=(-30, 0, 4), LowerLeg_L=(60, 0, 0), LowerLeg_R=(60, 0, 0),
            Spine=(15, 0, 0), pos=(0, -0.05, 0))
    c["Dash"] = Clip(0.5, [(0, dual), (0.1, P(hop, pos=(0, -0.2, 0))), (0.3, hop), (0.5, P(dual, pos=(0, -0.1, 0)))],
                     events=[(0.5, "Land")])
    c["Hit 1"] = hit_reaction(1, base=dual)
    c["Hit 2"] = hit_reaction(-1, base=dual)
    c["Death"] = death(dual)
    sts = states("Aim", "Attack", "Draw", "Dash", "Hit 1", "Hit 2", "Death")
    sts.insert(0, {"name": "Movement", "blend": {"parameter": "Speed", "children": [[0, "Idle"], [0.5, "Walk"], [1, "Run"]]}})
    return controller([{"name": "Speed", "type": "float"}], c,
                      [{"name": "Base", "default": "Movement", "states": sts,
                        "transitions": back_to("Movement", "Attack", "Draw", "Dash", "Hit 1", "Hit 2")}])


def boss():
    ready = P(STAND, SWORD_READY, mirror(SWORD_READY))
    c = {"Idle": idle(ready, breathe=2.4), "Run": gait(**dict(RUN, length=0.8, stride=36),
                                                       arm_pose=P(SWORD_RUN_ARM, mirror(SWORD_RUN_ARM)))}
    raise_ = P(ready, UpperArm_R=(-170, 0, 25), UpperArm_L=(-170, 0, -25), LowerArm_R=(-30, 0, 0),
               LowerArm_L=(-30, 0, 0), Spine=(-14, 0, 0), pos=(0, 0.02, 0))
    slam = P(ready, UpperArm_R=(-40, -20, 0), UpperArm_L=(-40, 20, 0), LowerArm_R=(0, 0, 0), LowerArm_L=(0, 0, 0),
             Hand_R=(-40, 0, 0), Hand_L=(-40, 0, 0), Spine=(35, 0, 0), UpperLeg_L=(-40, 0, -6), LowerLeg_L=(50, 0, 0),
             UpperLeg_R=(20, 0, 6), LowerLeg_R=(30, 0, 0), pos=(0, -0.2, 0.05))
    c["Attack"] = Clip(1.3, [(0, ready), (0.45, raise_), (0.6, slam), (0.95, slam), (1.3, ready)],
                       events=[(0.5, "StartAttack"), (0.95, "EndAttack")])
    c["Hit 1"] = hit_reaction(1, base=ready, length=0.6)
    c["Hit 2"] = hit_reaction(-1, base=ready, length=0.6)
    c["Death"] = death(ready, length=1.6)
    sts = states("Idle", "Run", "Hit 1", "Hit 2", "Attack", "Death")
    sts.append({"name": "Movement", "blend": {"parameter": "Speed", "children": [[0, "Idle"], [1, "Run"]]}})
    return controller([{"name": "Speed", "type": "float"}], c,
                      [{"name": "Base", "default": "Idle", "states": sts,
                        "transitions": [
                            {"from": "Idle", "to": "Movement", "duration": 0.15, "conditions": [["Speed", ">", 0.05]]},
                            {"from": "Movement", "to": "Idle", "duration": 0.15, "conditions": [["Speed", "<", 0.05]]}] +
                        back_to("Idle", "Hit 1", "Hit 2", "Attack")}])


def bystander():
    cower = P(STAND, UpperArm_L=(-120, -20, 20), UpperArm_R=(-120, 20, -20), LowerArm_L=(-120, 0, 0),
              LowerArm_R=(-120, 0, 0), Hand_L=(-20, 0, 0), Hand_R=(-20, 0, 0), Spine=(25, 0, 0), Chest=(10, 0, 0),
              Head=(20, 0, 0), UpperLeg_L=(-30, 0, -8), UpperLeg_R=(-25, 0, 8), LowerLeg_L=(55, 0, 0),
              LowerLeg_R=(50, 0, 0), Foot_L=(-20, 0, 0), Foot_R=(-20, 0, 0), pos=(0, -0.17, 0.02))

    def tremble(p):
        s = math.sin(2 * math.pi * p * 3)
        return P(cower, Head=(20 + 4 * s, 8 * math.sin(2 * math.pi * p), 0), Spine=(25 + 2 * s, 0, 0),
                 pos=(0, -0.17 + 0.005 * s, 0.02))
    c = {"Terrified": cycle(1.2, tremble, keys=12), "Idle": idle(STAND),
         "Run": gait(**RUN), "Walk": gait(**WALK), "Death": death(STAND)}
    return controller([{"name": "Run", "type": "bool"}], c,
                      [{"name": "Base", "default": "Terrified", "states": states("Terrified", "Idle", "Run", "Walk", "Death"),
                        "transitions": [
                            {"from": "Terrified", "to": "Run", "duration": 0.15, "conditions": [["Run", "if"]]},
                            {"from": "Idle", "to": "Run", "duration": 0.15, "conditions": [["Run", "if"]]},
                            {"from": "Walk", "to": "Run", "duration": 0.15, "conditions": [["Run", "if"]]},
                            {"from": "Run", "to": "Idle", "duration": 0.15, "conditions": [["Run", "ifnot"]]}]}])


def duel_fighter():
    stance = GUARD_STANCE
    walk = dict(WALK, stride=18, arms=6)
    c = {"Idle": idle(stance), "Walk": gait(**walk, arm_pose=SWORD_READY),
         "Walk Back": gait(**walk, arm_pose=SWORD_READY, back=True)}
    c["Hit Reaction 1"] = hit_reaction(1, base=stance)
    c["Hit Reaction 2"] = hit_reaction(-1, base=stance)
    win = P(STAND, UpperArm_R=(-175, 0, 10), LowerArm_R=(-10, 0, 0), Hand_R=(-10, 0, 0), UpperArm_L=(0, 0, -25),
            LowerArm_L=(-60, 0, 0), Spine=(-8, 0, 0), Head=(-15, 0, 0))
    c["Win Pose"] = Clip(1.0, [(0, stance), (0.4, P(win, UpperArm_R=(-150, 0, 20))), (0.6, win), (1.0, win)])
    c["Death"] = death(stance)
    sts = [{"name": "Movement", "blend": {"parameter": "Speed", "children": [[-1, "Walk Back"], [0, "Idle"], [1, "Walk"]]}}]
    sts += states("Hit Reaction 1", "Hit Reaction 2", "Win Pose", "Death")
    return controller([{"name": "Speed", "type": "float"}], c,
                      [{"name": "Base", "default": "Movement", "states": sts,
                        "transitions": back_to("Movement", "Hit Reaction 1", "Hit Reaction 2")}])


# ---- staged finishers: one controller per double, playing its one move from creation ----

def finisher(clip):
    return controller([], {"Execution": clip}, [{"name": "Base", "default": "Execution",
                                                 "states": states("Execution")}])


def run_finishers():
    ready = P(STAND, SWORD_READY)
    up = P(ready, UpperArm_R=(-165, 0, 10), LowerArm_R=(-50, 0, 0), Spine=(-8, 12, 0))
    cut = P(ready, UpperArm_R=(-55, -25, -5), LowerArm_R=(-5, 0, 0), Hand_R=(-30, 0, 0), Spine=(24, -18, 0),
            UpperLeg_L=(-45, 0, -4), LowerLeg_L=(45, 0, 0), UpperLeg_R=(25, 0, 4), pos=(0, -0.1, 0.05))
    thrust = P(ready, UpperArm_R=(-90, 0, 0), LowerArm_R=(0, 0, 0), Hand_R=(-90, 0, 0), Spine=(15, 0, 0),
               UpperLeg_L=(-50, 0, -4), LowerLeg_L=(50, 0, 0), UpperLeg_R=(30, 0, 4), pos=(0, -0.15, 0.12))
    side = P(ready, UpperArm_R=(-40, 0, 85), LowerArm_R=(-30, 0, 0), Spine=(0, 30, 0))
    sweep = P(ready, UpperArm_R=(-85, -70, 10), LowerArm_R=(-10, 0, 0), Spine=(4, -30, 0))
    stagger = P(STAND, Spine=(-20, 0, 0), Head=(-25, 0, 0), UpperArm_L=(-40, 0, -40), UpperArm_R=(-40, 0, 40),
                pos=(0, -0.05, -0.05))
    kneel = P(STAND, UpperLeg_L=(-80, 0, -5), LowerLeg_L=(80, 0, 0), UpperLeg_R=(10, 0, 5), LowerLeg_R=(100, 0, 0),
              Foot_R=(-30, 0, 0), Spine=(20, 0, 0), Head=(25, 0, 0), UpperArm_L=(-20, 0, -10),
              UpperArm_R=(-20, 0, 10), pos=(0, -0.45, 0))
    lying = death(STAND).keys[-1][1]
    out = {}
    # Slash: two cuts and a finishing thrust.
    out["Slash"] = (
        Clip(2.2, [(0, ready), (0.3, up), (0.45, cut), (0.8, side), (0.95, sweep), (1.4, up), (1.6, thrust),
                   (2.2, ready)],
             events=[(0.1, "ZoomIn"), (0.42, "PlaySlashFX"), (0.92, "PlaySlashFX"), (1.58, "PlaySlashFX"),
                     (2.0, "ZoomOut")]),
        Clip(2.2, [(0, STAND), (0.45, STAND), (0.55, stagger), (0.95, mirror(stagger)), (1.2, kneel), (1.6, kneel),
                   (1.75, P(kneel, Spine=(-20, 0, 0), Head=(-30, 0, 0))), (2.2, lying)],
             events=[(0.47, "PlayBlood1"), (0.97, "PlayBlood2"), (1.62, "PlayBlood3")]))
    # Spin: a turn into a rising cut.
    spin = P(side, UpperLeg_L=(-25, 0, -10), LowerLeg_L=(35, 0, 0), pos=(0, -0.12, 0))
    out["Spin"] = (
        Clip(2.0, [(0, ready), (0.25, P(spin, Hips=(0, -40, 0))), (0.45, P(spin, Hips=(0, 100, 0))),
                   (0.6, P(spin, Hips=(0, 240, 0))), (0.75, P(sweep, Hips=(0, 360, 0))), (1.1, P(up, Hips=(0, 360, 0))),
                   (1.3, P(cut, Hips=(0, 360, 0))), (2.0, P(ready, Hips=(0, 360, 0)))],
             events=[(0.15, "ZoomIn"), (0.7, "PlaySlashFX"), (1.28, "PlaySlashFX"), (1.8, "ZoomOut")]),
        Clip(2.0, [(0, STAND), (0.7, STAND), (0.8, stagger), (1.3, stagger), (1.45, kneel), (2.0, lying)],
             events=[(0.74, "PlayBlood1"), (1.32, "PlayBlood2"), (1.5, "PlayBlood3")]))
    # Cleave: an overhead chop, a thrust and a rising cut (the move a full unlock bar offers first).
    chop = P(cut, Spine=(32, -4, 0), UpperArm_R=(-35, -10, -5))
    out["Cleave"] = (
        Clip(1.9, [(0, ready), (0.3, up), (0.5, chop), (0.85, ready), (1.05, thrust), (1.35, side), (1.5, sweep),
                   (1.9, ready)],
             events=[(0.1, "ZoomIn"), (0.48, "PlaySlashFX"), (1.03, "PlaySlashFX"), (1.48, "PlaySlashFX"),
                     (1.7, "ZoomOut")]),
        Clip(1.9, [(0, STAND), (0.5, STAND), (0.6, stagger), (1.05, stagger), (1.15, mirror(stagger)), (1.5, kneel),
                   (1.9, lying)],
             events=[(0.52, "PlayBlood1"), (1.07, "PlayBlood2"), (1.52, "PlayBlood3")]))
    # Pistols: both guns, left then right, then both.
    pist = P(STAND, PISTOLS)
    kick_l = P(pist, UpperArm_L=(-95, 8, -4))
    kick_r = P(pist, UpperArm_R=(-95, -8, 4))
    out["Pistol"] = (
        Clip(1.8, [(0, pist), (0.4, kick_l), (0.5, pist), (0.8, kick_r), (0.9, pist), (1.2, P(kick_l, kick_r)),
                   (1.8, pist)],
             events=[(0.1, "ZoomIn"), (0.4, "PlayMuzzleFlashL"), (0.8, "PlayMuzzleFlashR"), (1.2, "PlayMuzzleFlashL"),
                     (1.21, "PlayMuzzleFlashR"), (1.6, "ZoomOut")]),
        Clip(1.8, [(0, STAND), (0.4, STAND), (0.5, stagger), (0.8, stagger), (0.9, mirror(stagger)), (1.2, kneel),
                   (1.8, lying)],
             events=[(0.42, "PlayBlood1"), (0.82, "PlayBlood2"), (1.22, "PlayBlood3")]))
    return out


def duel_finishers():
    stance = GUARD_STANCE
    ready = P(STAND, SWORD_READY)
    kick = P(ready, UpperLeg_R=(-95, 0, 4), LowerLeg_R=(10, 0, 0), Spine=(-20, 0, 0), UpperArm_L=(-40, 0, -40),
             UpperLeg_L=(0, 0, -4), LowerLeg_L=(10, 0, 0))
    up = P(ready, UpperArm_R=(-165, 0, 10), LowerArm_R=(-50, 0, 0), Spine=(-8, 12, 0))
    cut = P(ready, UpperArm_R=(-55, -25, -5), LowerArm_R=(-5, 0, 0), Hand_R=(-30, 0, 0), Spine=(24, -18, 0),
            UpperLeg_L=(-45, 0, -4), LowerLeg_L=(45, 0, 0), UpperLeg_R=(25, 0, 4), pos=(0, -0.1, 0.05))
    doubled = P(STAND, Spine=(45, 0, 0), Chest=(15, 0, 0), Head=(10, 0, 0), UpperArm_L=(-60, 20, 10),
                UpperArm_R=(-60, -20, -10), LowerArm_L=(-70, 0, 0), LowerArm_R=(-70, 0, 0), UpperLeg_L=(-20, 0, -4),
                UpperLeg_R=(-10, 0, 4), LowerLeg_L=(30, 0, 0), LowerLeg_R=(20, 0, 0), pos=(0, -0.08, -0.15))
    kneel = P(STAND, UpperLeg_L=(-80, 0, -5), LowerLeg_L=(80, 0, 0), UpperLeg_R=(10, 0, 5), LowerLeg_R=(100, 0, 0),
              Foot_R=(-30, 0, 0), Spine=(20, 0, 0), Head=(25, 0, 0), pos=(0, -0.45, 0))
    lying = death(STAND).keys[-1][1]
    gun_up = P(kneel, UpperArm_R=(-85, -10, 0), LowerArm_R=(-5, 0, 0), Hand_R=(75, 0, 0))
    out = {}
    out["Kick"] = (
        Clip(2.4, [(0, stance), (0.3, P(ready, Spine=(0, -10, 0))), (0.5, kick), (0.8, ready), (1.2, up), (1.4, cut),
                   (1.7, P(cut, UpperArm_R=(-20, -30, -15))), (2.4, ready)],
             events=[(0.1, "ZoomIn"), (0.5, "PlayKick"), (1.36, "PlaySlashFX"), (2.1, "ZoomOut")]),
        Clip(2.4, [(0, stance), (0.5, stance), (0.6, doubled), (1.0, doubled), (1.2, P(doubled, Spine=(30, 0, 0))),
                   (1.45, P(kneel, Spine=(-10, 0, 0), Head=(-30, 0, 0))), (1.8, kneel), (2.4, lying)],
             events=[(0.55, "PlayGrunt"), (1.4, "PlayBlood1"), (1.5, "PlayBlood2"), (1.6, "PlayBlood3")]))
    thrust = P(ready, UpperArm_R=(-90, 0, 0), LowerArm_R=(0, 0, 0), Hand_R=(-90, 0, 0), Spine=(15, 0, 0),
               UpperLeg_L=(-50, 0, -4), LowerLeg_L=(50, 0, 0), UpperLeg_R=(30, 0, 4), pos=(0, -0.15, 0.12))
    out["Last Shot"] = (
        Clip(2.6, [(0, stance), (0.5, stance), (0.7, P(ready, Spine=(0, 30, 0), UpperArm_R=(-60, 60, 40))),
                   (0.9, thrust), (1.3, thrust), (1.5, up), (1.7, cut), (2.6, ready)],
             events=[(0.1, "ZoomIn"), (0.88, "PlaySlashFX"), (1.68, "PlaySlashFX"), (2.3, "ZoomOut")]),
        Clip(2.6, [(0, stance), (0.2, kneel), (0.45, gun_up), (0.6, gun_up), (0.9, P(doubled, pos=(0, -0.2, -0.1))),
                   (1.3, doubled), (1.7, kneel), (2.0, P(kneel, Spine=(-15, 0, 0))), (2.6, lying)],
             events=[(0.5, "PlayMuzzleFlash"), (0.9, "PlayBlood1"), (1.1, "PlayBlood2"), (1.3, "PlayGrunt"),
                     (1.7, "PlayBlood3"), (1.8, "PlayBlood4"), (1.95, "PlayBlood5")]))
    return out


# ---- objects that are not people: the rating popup, the destruction weapon, the shoot-out gun ----

class RootClip(Clip):
    """A clip on a few named paths (not humanoid bones): entries of `keys` map path -> (rotation, scale)."""

    def __init__(self, length, keys, loop=False, events=(), paths=("",)):
        super().__init__(length, keys, loop, events, bones=[])
        self.paths = paths

    def to_json(self):
        out = {"length": r(self.length)}
        if self.loop:
            out["loop"] = True
        out["tracks"] = []
        for p in self.paths:
            track = {"path": p}
            rot = [[r(t), [r(c) for c in pose[p][0]]] for t, pose in self.keys if p in pose and pose[p][0] is not None]
            scale = [[r(t), [r(c) for c in pose[p][1]]] for t, pose in self.keys if p in pose and pose[p][1] is not None]
            if rot:
                track["rotation"] = rot
            if scale:
                track["scale"] = scale
            out["tracks"].append(track)
        if self.events:
            out["events"] = [{"time": r(t), "function": f} for t, f in self.events]
        return out


def popup():
    one, big, none = (1, 1, 1), (1.08, 1.08, 1.08), (0.001, 0.001, 0.001)
    c = {"Open": RootClip(0.3, [(0, {"": (None, none)}), (0.2, {"": (None, big)}), (0.3, {"": (None, one)})]),
         "Shown": RootClip(1.0, [(0, {"": (None, one)})], loop=True),
         "Close": RootClip(0.25, [(0, {"": (None, one)}), (0.08, {"": (None, big)}), (0.25, {"": (None, none)})])}
    return controller([{"name": "Close", "type": "trigger"}], c,
                      [{"name": "Base", "default": "Open", "states": states("Open", "Shown", "Close"),
                        "transitions": [{"from": "Open", "to": "Shown", "exitTime": 1.0},
                                        {"from": "Any", "to": "Close", "conditions": [["Close", "trigger"]]}]}])


def destruction_weapon():
    rest = {"Model": ((0, 0, 0), None)}
    c = {"Idle": RootClip(1.0, [(0, rest)], loop=True, paths=("Model",)),
         "Fire": RootClip(0.35, [(0, rest), (0.05, {"Model": ((-14, 0, 0), None)}), (0.35, rest)], paths=("Model",)),
         # Rolled onto its side with the muzzle up a little, so the stock drops out of view while it reloads.
         "Reload Out Of Ammo": RootClip(1.2, [(0, rest), (0.2, {"Model": ((-12, 0, -40), None)}),
                                              (0.9, {"Model": ((-12, 0, -40), None)}), (1.2, rest)],
                                        events=[(0.1, "ReloadStart"), (1.1, "ReloadComplete")], paths=("Model",))}
    return controller([], c, [{"name": "Base", "default": "Idle", "states": states("Idle", "Fire", "Reload Out Of Ammo"),
                               "transitions": back_to("Idle", "Fire", "Reload Out Of Ammo", duration=0.0)}])


def gunner():
    rest = {"Gun": ((0, 0, 0), None)}
    c = {"Idle": RootClip(1.0, [(0, rest)], loop=True, paths=("Gun",)),
         "Fire": RootClip(0.15, [(0, rest), (0.03, {"Gun": ((-8, 0, 0), None)}), (0.15, rest)], paths=("Gun",))}
    return controller([], c, [{"name": "Base", "default": "Idle", "states": states("Idle", "Fire"),
                               "transitions": back_to("Idle", "Fire", duration=0.0)}])


def all_controllers():
    out = {"anim/Hero.json": hero(), "anim/Enemy.json": enemy(), "anim/Chaser.json": chaser(),
           "anim/Advanced Enemy.json": advanced_enemy(), "anim/Boss.json": boss(), "anim/Bystander.json": bystander(),
           "anim/Duel Fighter.json": duel_fighter(), "anim/Popup.json": popup(),
           "anim/Destruction Weapon.json": destruction_weapon(), "anim/Gunner.json": gunner()}
    for name, (executioner, victim) in run_finishers().items():
        out["anim/finishers/" + name + " Executioner.json"] = finisher(executioner)
        out["anim/finishers/" + name + " Victim.json"] = finisher(victim)
    for name, (executioner, victim) in duel_finishers().items():
        out["anim/duel/" + name + " Executioner.json"] = finisher(executioner)
        out["anim/duel/" + name + " Victim.json"] = finisher(victim)
    return out
