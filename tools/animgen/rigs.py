"""Rig templates: the bone objects of the layout, the body renderer and the animator on the root, and
the props in the hands; ragdoll templates are copies of them with a limp Ragdoll."""

import copy

from humanoid import LAYOUT, PARENT, REST, path


def bone_tree(extra_children):
    """The bone objects as template entries; `extra_children` maps a bone to objects hung below it."""
    children = {name: [] for name, _, _ in LAYOUT}
    roots = []
    for name, parent, _ in LAYOUT:
        (roots if parent is None else children[parent]).append(name)

    def entry(name):
        e = {"name": name, "transform": {"position": list(REST[name])}}
        kids = [entry(c) for c in children[name]] + extra_children.get(name, [])
        if kids:
            e["children"] = kids
        return e
    return [entry(r) for r in roots]


def prop(name, mesh, active=True, position=(0, 0, 0), rotation=(0, 0, 0)):
    e = {"name": name}
    if not active:
        e["active"] = False
    t = {}
    if any(position):
        t["position"] = list(position)
    if any(rotation):
        t["rotation"] = list(rotation)
    if t:
        e["transform"] = t
    e["components"] = [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "meshes/props/" + mesh + ".json"}}]
    return e


def holder(name, items):
    return {"name": name, "children": items}


def rig(name, body, controller, hands=None, extras=None, components=None, scale=None, children=None):
    """hands: {"WeaponSocket_R": [...objects], ...}; extras: {bone: [...objects]} beside the props."""
    hung = {}
    for bone, objs in list((hands or {}).items()) + list((extras or {}).items()):
        hung.setdefault(bone, []).extend(objs)
    root = {"name": name}
    if scale:
        root["transform"] = {"scale": [scale, scale, scale]}
    # The body's renderer sits on the root, so the first skinned mesh found in a character is its body
    # and not a prop in its hand.
    comps = [{"type": "Animator", "fields": {"controller": controller}},
             {"type": "SkinnedMeshRenderer", "fields": {"mesh": "meshes/bodies/" + body + ".json", "rootBone": "Hips"}}]
    comps += components or []
    root["components"] = comps
    root["children"] = bone_tree(hung) + (children or [])
    return {"root": root}


def hero_swords():
    """Every sword of the sword shop under one holder, named by sword name; a pistol in each hand, hidden."""
    swords = [prop("Lightsaber", "Lightsaber"), prop("Katana", "Katana", False),
              prop("Great Sword", "Great Sword", False)]
    return {"WeaponSocket_R": [holder("Swords", swords), prop("Pistol", "Pistol", False)],
            "WeaponSocket_L": [prop("Pistol", "Pistol", False)]}


def enemy_weapons(sword_active=True):
    return {"WeaponSocket_R": [holder("Weapons", [prop("Sword", "Katana", sword_active), prop("Gun", "Rifle", False),
                                                  prop("Hammer", "Hammer", False),
                                                  prop("Flamethrower", "Flamethrower", False),
                                                  prop("Grenade", "Grenade", False, (0, 0, 0.03))])],
            "WeaponSocket_L": [holder("Weapons", [prop("Sword", "Katana", False)])]}


def fuel_tank():
    return {"Chest": [prop("Fuel Tank", "Fuel Tank", False, (0, 0.1, -0.16))]}


def sunglasses(active):
    return {"Head": [prop("Sunglasses", "Sunglasses", active, (0, 0.135, 0.112))]}


def right_arm_ik(enabled, target):
    return {"type": "TwoBoneIK", "enabled": enabled,
            "fields": {"upper": path("UpperArm_R"), "lower": path("LowerArm_R"), "end": path("Hand_R"),
                       "target": target, "hint": "Elbow Hint"}}


def all_rigs():
    R = {}
    R["Hero"] = rig("Hero", "Hero", "anim/Hero.json", hands=hero_swords())
    for look in ["Businessman", "Masked", "Clown", "Bandana", "Bearded"]:
        R[look] = rig(look, look, "anim/Enemy.json", hands=enemy_weapons(), extras=fuel_tank())
    R["Boss"] = rig("Boss", "Boss", "anim/Boss.json", scale=1.3,
                    hands={"WeaponSocket_R": [prop("Sword", "Great Sword")], "WeaponSocket_L": [prop("Sword", "Katana")]},
                    components=[right_arm_ik(False, "Hand Target")],
                    children=[{"name": "Hand Target", "transform": {"position": [0.35, 1.2, 0.45]}},
                              {"name": "Elbow Hint", "transform": {"position": [0.6, 1.0, -0.3]}}])
    boss_parts = dict(components=[right_arm_ik(False, "Hand Target")],
                      children=[{"name": "Hand Target", "transform": {"position": [0.35, 1.2, 0.45]}},
                                {"name": "Elbow Hint", "transform": {"position": [0.6, 1.0, -0.3]}}])
    R["Pirate Boss"] = rig("Pirate Boss", "Pirate Boss", "anim/Boss.json", scale=1.3,
                           hands={"WeaponSocket_R": [prop("Sword", "Katana")], "WeaponSocket_L": [prop("Sword", "Katana")]},
                           **copy.deepcopy(boss_parts))
    R["Astronaut Boss"] = rig("Astronaut Boss", "Astronaut Boss", "anim/Boss.json", scale=1.3,
                              hands={"WeaponSocket_R": [prop("Gun", "Rifle", position=(0, 0, 0.05))]},
                              **copy.deepcopy(boss_parts))
    R["Civilian"] = rig("Civilian", "Civilian", "anim/Bystander.json")
    R["Hostage"] = rig("Hostage", "Hostage", "anim/Bystander.json")
    for name, body, glasses in [("Duel Fighter", "Duel Blue", False), ("Duel Opponent", "Duel Red", True)]:
        R[name] = rig(name, body, "anim/Duel Fighter.json",
                      hands={"WeaponSocket_R": [prop("Sword", "Katana")]}, extras=sunglasses(glasses),
                      components=[right_arm_ik(True, "Effector"), {"type": "Ragdoll", "fields": {"totalMass": 65}}],
                      children=[{"name": "Effector", "transform": {"position": [0.25, 1.05, 0.35]}},
                                {"name": "Elbow Hint", "transform": {"position": [0.7, 0.9, -0.35]}}])
    return R


def ragdolls(rigs):
    out = {}
    for name in rigs:
        if name.startswith("Duel"):
            continue  # duel fighters carry their own ragdoll, kinematic until they fall
        out[name + " Ragdoll"] = {"root": {"template": "templates/rigs/" + name + ".json", "name": name + " Ragdoll",
                                           "components": [{"type": "Ragdoll", "fields": {"kinematic": False}}]}}
    return out
