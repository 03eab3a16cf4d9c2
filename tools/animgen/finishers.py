"""Finisher templates: one per move and enemy look, and the pistol one for every look. Each holds, under a
root with the ExecutionPrefab, the hero double (a copy of the hero rig with ExecutionPlayer, its
effects and the move's executioner controller) a step behind the place of the victim, and the victim
double (a copy of the look's rig with ExecutionEnemy, all weapons hidden and three blood effects)
facing it. The root's forward points from the hero toward the victim. Boss finishers swap the victim
for the boss model, listed per boss kind in `bossModels`."""

import copy

from humanoid import path
from rigs import all_rigs

# Execution number -> move; the unlock record lists the templates in this order for every look. The
# first STARTING moves are owned from the start; the others unlock through the win screen's bar.
MOVES = ["Slash", "Spin", "Cleave"]
STARTING = 2
LOOKS = [("BUSINESSMAN", "Businessman"), ("MASKED_CRIMINAL", "Masked"), ("CLOWN_CRIMINAL", "Clown"),
         ("BANDANA_CRIMINAL", "Bandana"), ("BEARDED_CRIMINAL", "Bearded")]
BOSS_KINDS = 12  # BossType values
BOSS_MODEL = "templates/finishers/Boss Model.json"
# Kinds with a look of their own (BossType value -> rig); the others play on the horned boss.
BOSS_LOOKS = {0: "Astronaut Boss", 3: "Pirate Boss"}


def boss_model_path(rig_name):
    return BOSS_MODEL if rig_name == "Boss" else "templates/finishers/" + rig_name + " Model.json"


def boss_models():
    return [boss_model_path(BOSS_LOOKS.get(kind, "Boss")) for kind in range(BOSS_KINDS)]
DELAY = 0.3
HERO_BACK = 1.3  # metres between the doubles


def particles(name, colour, count, position, speed=(1.5, 3.5), size=(0.06, 0.14), gravity=1.0, active=True):
    e = {"name": name, "transform": {"position": list(position)},
         "components": [{"type": "ParticleSystem", "fields": {
             "materials": ["materials/Sparks.json"],
             "main": {"duration": 0.5, "looping": False, "playOnAwake": False, "startLifetime": [0.3, 0.6],
                      "startSpeed": list(speed), "startSize": list(size), "startColor": colour,
                      "simulationSpace": "World", "gravityModifier": gravity},
             "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
             "shape": {"type": "Sphere", "radius": 0.12}}}]}
    if not active:
        e["active"] = False
    return e


def walk(entry, fn, prefix=""):
    fn(entry, prefix)
    for child in entry.get("children", []):
        walk(child, fn, (prefix + "/" if prefix else "") + child["name"])


def find(entry, rel):
    for name in rel.split("/"):
        entry = next(c for c in entry["children"] if c["name"] == name)
    return entry


def rehome(entry, name):
    """The rig's root renamed and hung below a template root: its references gain the new prefix."""
    entry["name"] = name
    for c in entry.get("components", []):
        for key in ("rootBone", "upper", "lower", "end", "target", "hint"):
            if key in c.get("fields", {}):
                c["fields"][key] = name + "/" + c["fields"][key]
    return entry


def set_active(entry, rel, active):
    e = find(entry, rel)
    if active:
        e.pop("active", None)
    else:
        e["active"] = False


def socket(hand):
    return path("WeaponSocket_" + hand)


def hero_double(move):
    root = rehome(copy.deepcopy(all_rigs()["Hero"]["root"]), "Hero Double")
    root["components"][0]["fields"]["controller"] = "anim/finishers/" + move + " Executioner.json"
    pistols = move == "Pistol"
    for hand in ("L", "R"):
        set_active(root, socket(hand) + "/Pistol", pistols)
    set_active(root, socket("R") + "/Swords", not pistols)
    # The slash effect's holder is shown only when the finisher asks for slash effects.
    root["children"].append({"name": "Slash FX", "active": False, "children": [
        particles("Slash", "#BDF4FF", 30, (0.2, 1.2, 0.7), speed=(2.5, 5), gravity=0.0)]})
    root["children"].append(particles("Muzzle Flash L", "#FFD36B", 12, (-0.2, 1.3, 0.75), speed=(2, 4), gravity=0.0))
    root["children"].append(particles("Muzzle Flash R", "#FFD36B", 12, (0.2, 1.3, 0.75), speed=(2, 4), gravity=0.0))
    root["transform"] = {"position": [0, 0, -HERO_BACK]}
    root["components"].append({"type": "ExecutionPlayer", "fields": {
        "slashFX": "Hero Double/Slash FX/Slash",
        "muzzleFlashL": "Hero Double/Muzzle Flash L",
        "muzzleFlashR": "Hero Double/Muzzle Flash R",
        "sword": "Hero Double/" + socket("R") + "/Swords"}})
    return root


def blood(prefix):
    return [particles("Blood " + str(i), "#B0121B", 26, (0, 1.25 - 0.2 * (i - 1), 0.1), gravity=1.5)
            for i in (1, 2, 3)]


def execution_enemy(prefix, weapons):
    fields = {"blood1Particles": prefix + "Blood 1", "blood2Particles": prefix + "Blood 2",
              "blood3Particles": prefix + "Blood 3"}
    if weapons:
        r, l = prefix + socket("R") + "/Weapons/", prefix + socket("L") + "/Weapons/"
        fields.update({"gun": r + "Gun", "hammer": r + "Hammer",
                       "flamethrowerParts": [r + "Flamethrower", prefix + path("Chest") + "/Fuel Tank"],
                       "swords": [r + "Sword", l + "Sword"]})
    return {"type": "ExecutionEnemy", "fields": fields}


def victim_double(look, move):
    root = rehome(copy.deepcopy(all_rigs()[look]["root"]), "Victim Double")
    root["components"][0]["fields"]["controller"] = "anim/finishers/" + move + " Victim.json"
    set_active(root, socket("R") + "/Weapons/Sword", False)  # SetWeapon shows the enemy's own
    root["children"] += blood("Victim Double/")
    root["transform"] = {"rotation": [0, 180, 0]}
    root["components"].append(execution_enemy("Victim Double/", True))
    return root


def finisher(name, look, move):
    return {"root": {"name": name, "components": [
        {"type": "ExecutionPrefab", "fields": {"delayAfterExecution": DELAY, "bossModels": boss_models()}}],
        "children": [hero_double(move), victim_double(look, move)]}}


def boss_model(rig_name="Boss"):
    root = copy.deepcopy(all_rigs()[rig_name]["root"])
    root["name"] = rig_name + " Model" if rig_name != "Boss" else "Boss Model"
    root["children"] += blood("")
    root["components"].append(execution_enemy("", False))
    return {"root": root}


def templates():
    """content path -> template; and the unlock record's lists, look -> [paths by execution number]."""
    out, lists = {}, {}
    for skin, look in LOOKS:
        for move in MOVES:
            p = "templates/finishers/" + move + " " + look + ".json"
            out[p] = finisher(move + " " + look, look, move)
            lists.setdefault(skin, []).append(p)
    out["templates/finishers/Pistol.json"] = finisher("Pistol", "Businessman", "Pistol")
    for rig_name in ["Boss"] + sorted(set(BOSS_LOOKS.values())):
        out[boss_model_path(rig_name)] = boss_model(rig_name)
    return out, lists


def unlock_order():
    _, lists = templates()
    return {"type": "ExecutionUnlockOrder", "fields": {
        "executions": [{"Skin": skin, "Executions": lists[skin]} for skin, _ in LOOKS],
        "startingUnlockedExecutions": STARTING, "progressIncrease": 20}}
