"""The humanoid bone layout (as engine/rig/HumanoidRig.h names it), its rest pose, and the body
meshes and props drawn over it. Everything is in metres, in each bone's own space; in the rest pose
every bone's rotation is the identity and the limbs hang straight down."""

# name, parent, local offset from the parent in the rest pose
LAYOUT = [
    ("Hips", None, (0.0, 0.95, 0.0)),
    ("Spine", "Hips", (0.0, 0.10, 0.0)),
    ("Chest", "Spine", (0.0, 0.17, 0.0)),
    ("Neck", "Chest", (0.0, 0.22, 0.0)),
    ("Head", "Neck", (0.0, 0.09, 0.0)),
    ("UpperArm_L", "Chest", (-0.2, 0.18, 0.0)),
    ("LowerArm_L", "UpperArm_L", (0.0, -0.27, 0.0)),
    ("Hand_L", "LowerArm_L", (0.0, -0.25, 0.0)),
    ("WeaponSocket_L", "Hand_L", (0.0, -0.055, 0.0)),
    ("UpperArm_R", "Chest", (0.2, 0.18, 0.0)),
    ("LowerArm_R", "UpperArm_R", (0.0, -0.27, 0.0)),
    ("Hand_R", "LowerArm_R", (0.0, -0.25, 0.0)),
    ("WeaponSocket_R", "Hand_R", (0.0, -0.055, 0.0)),
    ("UpperLeg_L", "Hips", (-0.10, -0.05, 0.0)),
    ("LowerLeg_L", "UpperLeg_L", (0.0, -0.42, 0.0)),
    ("Foot_L", "LowerLeg_L", (0.0, -0.41, 0.0)),
    ("UpperLeg_R", "Hips", (0.10, -0.05, 0.0)),
    ("LowerLeg_R", "UpperLeg_R", (0.0, -0.42, 0.0)),
    ("Foot_R", "LowerLeg_R", (0.0, -0.41, 0.0)),
]

PARENT = {name: parent for name, parent, _ in LAYOUT}
REST = {name: offset for name, _, offset in LAYOUT}
HIPS_HEIGHT = REST["Hips"][1]

# Bones clips turn (sockets only carry props).
ANIMATED = [n for n, _, _ in LAYOUT if not n.startswith("WeaponSocket")]
UPPER_BODY = ["Spine", "Chest", "Neck", "Head", "UpperArm_L", "LowerArm_L", "Hand_L",
              "UpperArm_R", "LowerArm_R", "Hand_R"]


def path(bone):
    """The bone's path from the character's root, as clip tracks and references name it."""
    parent = PARENT[bone]
    return bone if parent is None else path(parent) + "/" + bone


def mirror_name(bone):
    if bone.endswith("_L"):
        return bone[:-2] + "_R"
    if bone.endswith("_R"):
        return bone[:-2] + "_L"
    return bone


# ---- parts ----

def part(name, bone, shape, center, size, color, rotation=(0, 0, 0), segments=None):
    p = {"name": name, "bone": bone, "shape": shape, "center": list(center), "size": list(size), "color": color}
    if any(rotation):
        p["rotation"] = list(rotation)
    if segments:
        p["segments"] = segments
    return p


def both(name, bone, shape, center, size, color, rotation=(0, 0, 0), segments=None):
    """A part on a left bone and its mirror on the right one (center x and the y/z turns flip)."""
    x, y, z = center
    rx, ry, rz = rotation
    return [part(name + " L", bone, shape, (x, y, z), size, color, rotation, segments),
            part(name + " R", mirror_name(bone), shape, (-x, y, z), size, color, (rx, -ry, -rz), segments)]


SKIN = {"light": "#EDC3A0", "medium": "#D39C76", "tan": "#B97F58", "dark": "#7A4E32", "pale": "#F4F0E8"}


def human(look):
    """A body from a look: colours and sizes of the common parts, then the look's own extras.

    look keys: skin, hair, top, sleeves, forearms, hands, belt, pants, shoes, build (1 = the hero's
    frame; wider for brutes), hair_style ("short", "bald", "long", "topknot"), extras (parts)."""
    g = look.get("build", 1.0)
    skin = look.get("skin", SKIN["light"])
    top = look["top"]
    sleeves = look.get("sleeves", top)
    forearms = look.get("forearms", sleeves)
    hands = look.get("hands", skin)
    pants = look["pants"]
    shoes = look.get("shoes", "#2A2A2E")
    belt = look.get("belt", "#2B2522")
    parts = [
        # trunk
        part("Pelvis", "Hips", "Box", (0, -0.025, 0), (0.31 * g, 0.17, 0.2 * g), pants),
        part("Belt", "Hips", "Box", (0, 0.055, 0), (0.315 * g, 0.045, 0.205 * g), belt),
        part("Waist", "Spine", "Box", (0, 0.09, -0.005), (0.285 * g, 0.22, 0.175 * g), top),
        part("Torso", "Chest", "Box", (0, 0.1, 0), (0.36 * g, 0.24, 0.21 * g), top),
        part("Upper Torso", "Chest", "Capsule", (0, 0.165, -0.005), (0.15, 0.42 * g, 0.2 * g), top, (0, 0, 90), 10),
        part("Neck", "Neck", "Cylinder", (0, 0.035, 0.005), (0.095, 0.11, 0.095), skin, segments=8),
        # head
        part("Skull", "Head", "Sphere", (0, 0.115, 0.0), (0.2, 0.235, 0.215), skin, segments=12),
        part("Jaw", "Head", "Box", (0, 0.055, 0.035), (0.15, 0.08, 0.13), skin),
        part("Nose", "Head", "Box", (0, 0.105, 0.108), (0.032, 0.05, 0.035), skin),
        part("Mouth", "Head", "Box", (0, 0.058, 0.1), (0.055, 0.012, 0.01), look.get("mouth", "#7A2E2A")),
        *both("Eye", "Head", "Box", (-0.045, 0.132, 0.1), (0.034, 0.026, 0.012), look.get("eyes", "#1E1E24")),
        *both("Brow", "Head", "Box", (-0.045, 0.16, 0.102), (0.05, 0.013, 0.012), look.get("brows", look.get("hair", "#3B2A20"))),
        *both("Ear", "Head", "Sphere", (-0.102, 0.115, 0.0), (0.03, 0.055, 0.035), skin, segments=6),
        # arms
        *both("Shoulder", "Chest", "Sphere", (-0.2, 0.175, 0), (0.13 * g, 0.12, 0.13 * g), sleeves, segments=10),
        *both("Upper Arm", "UpperArm_L", "Capsule", (0, -0.13, 0), (0.1 * g, 0.3, 0.1 * g), sleeves, segments=10),
        *both("Forearm", "LowerArm_L", "Capsule", (0, -0.12, 0), (0.085 * g, 0.28, 0.085 * g), forearms, segments=10),
        *both("Fist", "Hand_L", "Box", (0, -0.05, 0.005), (0.07, 0.1, 0.09), hands),
        *both("Thumb", "Hand_L", "Box", (0.03, -0.035, 0.035), (0.025, 0.05, 0.025), hands),
        # legs
        *both("Thigh", "UpperLeg_L", "Capsule", (0, -0.2, 0), (0.145 * g, 0.47, 0.145 * g), pants, segments=10),
        *both("Shin", "LowerLeg_L", "Capsule", (0, -0.2, 0), (0.115 * g, 0.44, 0.115 * g), pants, segments=10),
        *both("Shoe", "Foot_L", "Box", (0, -0.035, 0.045), (0.105, 0.07, 0.25), shoes),
    ]
    hair = look.get("hair")
    style = look.get("hair_style", "short")
    if hair and style != "bald":
        parts.append(part("Hair", "Head", "Sphere", (0, 0.165, -0.012), (0.215, 0.16, 0.235), hair, segments=12))
        if style == "long":
            parts.append(part("Hair Back", "Head", "Box", (0, 0.08, -0.085), (0.2, 0.2, 0.07), hair))
        if style == "topknot":
            parts.append(part("Topknot", "Head", "Sphere", (0, 0.25, -0.05), (0.07, 0.07, 0.07), hair, segments=8))
    parts.extend(look.get("extras", []))
    return {"name": look["name"], "parts": parts}


# ---- the looks ----

def looks():
    L = []
    L.append({"name": "Hero", "top": "#2B3A67", "pants": "#3A3A42", "shoes": "#E8E8E8", "hair": "#3B2A20",
              "extras": [
                  part("Headband", "Head", "Cylinder", (0, 0.175, -0.005), (0.225, 0.035, 0.24), "#D92B2B", segments=12),
                  part("Headband Tail", "Head", "Box", (0.03, 0.16, -0.13), (0.03, 0.09, 0.02), "#D92B2B", (20, 0, 15)),
                  part("Hood", "Chest", "Capsule", (0, 0.2, -0.1), (0.1, 0.3, 0.12), "#243158", (0, 0, 90), 10),
                  part("Pocket", "Spine", "Box", (0, 0.06, 0.09), (0.2, 0.08, 0.02), "#24315A"),
              ]})
    L.append({"name": "Businessman", "top": "#2E3138", "pants": "#24262B", "shoes": "#101012", "hair": "#18181A",
              "skin": SKIN["medium"], "extras": [
                  part("Shirt", "Chest", "Box", (0, 0.13, 0.1), (0.11, 0.2, 0.02), "#F2F2F0"),
                  part("Tie", "Chest", "Box", (0, 0.1, 0.113), (0.04, 0.2, 0.012), "#A01C28"),
                  part("Tie Knot", "Chest", "Box", (0, 0.215, 0.112), (0.045, 0.035, 0.02), "#A01C28"),
                  part("Sunglasses", "Head", "Box", (0, 0.135, 0.107), (0.15, 0.035, 0.02), "#0C0C0E"),
              ]})
    L.append({"name": "Masked", "top": "#1C1C1F", "pants": "#26262A", "shoes": "#111111", "hands": "#1A1A1A",
              "skin": SKIN["tan"], "hair": "#1E1E20", "hair_style": "bald", "extras": [
                  part("Balaclava", "Head", "Sphere", (0, 0.12, 0.0), (0.21, 0.245, 0.225), "#202024", segments=12),
                  part("Eye Slit", "Head", "Box", (0, 0.135, 0.098), (0.15, 0.045, 0.025), SKIN["tan"]),
                  part("Strap", "Chest", "Box", (0, 0.12, 0.0), (0.05, 0.34, 0.23), "#3A3A30", (0, 0, 35)),
              ]})
    L.append({"name": "Clown", "top": "#F2C12E", "sleeves": "#D6302F", "pants": "#3C8DDB", "shoes": "#D6302F",
              "skin": SKIN["pale"], "hands": "#F7F7F7", "hair": "#3DBB4A", "hair_style": "bald",
              "mouth": "#D6302F", "extras": [
                  part("Red Nose", "Head", "Sphere", (0, 0.105, 0.12), (0.055, 0.055, 0.055), "#E01E1E", segments=8),
                  part("Frizz L", "Head", "Sphere", (-0.11, 0.16, -0.02), (0.13, 0.12, 0.14), "#3DBB4A", segments=8),
                  part("Frizz R", "Head", "Sphere", (0.11, 0.16, -0.02), (0.13, 0.12, 0.14), "#3DBB4A", segments=8),
                  part("Grin", "Head", "Box", (0, 0.06, 0.101), (0.09, 0.025, 0.012), "#D6302F"),
                  part("Button 1", "Chest", "Sphere", (0, 0.16, 0.11), (0.04, 0.04, 0.03), "#D6302F", segments=6),
                  part("Button 2", "Chest", "Sphere", (0, 0.07, 0.11), (0.04, 0.04, 0.03), "#3C8DDB", segments=6),
                  part("Ruff", "Neck", "Cylinder", (0, 0.0, 0.0), (0.24, 0.05, 0.22), "#FFFFFF", segments=10),
              ]})
    L.append({"name": "Bandana", "top": "#EDEDE6", "sleeves": SKIN["medium"], "pants": "#35507A",
              "shoes": "#5A3B24", "skin": SKIN["medium"], "hair": "#22180F", "hair_style": "bald", "extras": [
                  part("Bandana", "Head", "Sphere", (0, 0.17, -0.01), (0.222, 0.15, 0.24), "#C62828", segments=12),
                  part("Bandana Knot", "Head", "Box", (0, 0.15, -0.125), (0.05, 0.05, 0.04), "#C62828"),
                  part("Face Cloth", "Head", "Box", (0, 0.065, 0.07), (0.19, 0.085, 0.1), "#C62828"),
                  part("Tank Strap L", "Chest", "Box", (-0.09, 0.2, 0.0), (0.04, 0.1, 0.215), "#EDEDE6"),
                  part("Tank Strap R", "Chest", "Box", (0.09, 0.2, 0.0), (0.04, 0.1, 0.215), "#EDEDE6"),
              ]})
    L.append({"name": "Bearded", "top": "#5C6B7A", "pants": "#3B4756", "shoes": "#3A2A1E", "hair": "#5A3A22",
              "skin": SKIN["light"], "extras": [
                  part("Beanie", "Head", "Sphere", (0, 0.19, -0.005), (0.23, 0.15, 0.245), "#2F4F3A", segments=12),
                  part("Beanie Brim", "Head", "Cylinder", (0, 0.16, -0.005), (0.232, 0.04, 0.248), "#27432F", segments=12),
                  part("Beard", "Head", "Box", (0, 0.05, 0.06), (0.19, 0.11, 0.1), "#5A3A22"),
                  part("Moustache", "Head", "Box", (0, 0.08, 0.108), (0.09, 0.022, 0.02), "#5A3A22"),
                  part("Stripe 1", "Chest", "Box", (0, 0.04, 0.0), (0.365, 0.03, 0.215), "#2E3740"),
                  part("Stripe 2", "Chest", "Box", (0, 0.12, 0.0), (0.365, 0.03, 0.215), "#2E3740"),
              ]})
    L.append({"name": "Boss", "build": 1.3, "top": "#6B4A33", "sleeves": SKIN["light"], "pants": "#3D2C22",
              "shoes": "#2A1D14", "hands": "#4A3526", "hair": "#D8782E", "skin": SKIN["light"], "extras": [
                  part("Belly", "Spine", "Sphere", (0, 0.06, 0.04), (0.42, 0.36, 0.34), "#6B4A33", segments=12),
                  part("Chest Plate", "Chest", "Box", (0, 0.12, 0.11), (0.34, 0.22, 0.04), "#8A8F98"),
                  part("Helmet", "Head", "Sphere", (0, 0.175, -0.005), (0.235, 0.17, 0.25), "#8A8F98", segments=12),
                  part("Horn L", "Head", "Cone", (-0.14, 0.23, 0), (0.05, 0.16, 0.05), "#ECE6D2", (0, 0, 35), 8),
                  part("Horn R", "Head", "Cone", (0.14, 0.23, 0), (0.05, 0.16, 0.05), "#ECE6D2", (0, 0, -35), 8),
                  part("Beard", "Head", "Box", (0, 0.035, 0.065), (0.2, 0.14, 0.1), "#D8782E"),
                  part("Moustache", "Head", "Box", (0, 0.08, 0.11), (0.11, 0.025, 0.02), "#D8782E"),
                  part("Shoulder Plate L", "Chest", "Sphere", (-0.25, 0.2, 0), (0.19, 0.13, 0.19), "#8A8F98", segments=10),
                  part("Shoulder Plate R", "Chest", "Sphere", (0.25, 0.2, 0), (0.19, 0.13, 0.19), "#8A8F98", segments=10),
                  part("Bracer L", "LowerArm_L", "Cylinder", (0, -0.15, 0), (0.12, 0.12, 0.12), "#4A3526", segments=8),
                  part("Bracer R", "LowerArm_R", "Cylinder", (0, -0.15, 0), (0.12, 0.12, 0.12), "#4A3526", segments=8),
              ]})
    # The dual-sword boss: a pirate captain in a long red coat, tricorne and eye patch.
    L.append({"name": "Pirate Boss", "build": 1.3, "top": "#8E1F24", "sleeves": "#8E1F24", "pants": "#2B2B33",
              "shoes": "#1A1410", "hands": SKIN["tan"], "hair": "#1B1512", "skin": SKIN["tan"], "extras": [
                  part("Belly", "Spine", "Sphere", (0, 0.06, 0.04), (0.4, 0.34, 0.32), "#8E1F24", segments=12),
                  part("Shirt", "Chest", "Box", (0, 0.12, 0.11), (0.14, 0.22, 0.03), "#EFE7D2"),
                  part("Coat Tail", "Hips", "Box", (0, -0.12, -0.08), (0.4, 0.34, 0.06), "#7A1A1F"),
                  part("Sash", "Hips", "Box", (0, 0.055, 0), (0.41, 0.07, 0.27), "#D9A629"),
                  part("Tricorne", "Head", "Cylinder", (0, 0.235, -0.005), (0.34, 0.05, 0.3), "#1A1A1E", segments=3),
                  part("Hat Crown", "Head", "Sphere", (0, 0.23, -0.005), (0.22, 0.12, 0.23), "#1A1A1E", segments=10),
                  part("Eye Patch", "Head", "Box", (0.045, 0.132, 0.104), (0.05, 0.045, 0.015), "#0C0C0E"),
                  part("Patch Strap", "Head", "Box", (0, 0.15, 0.0), (0.22, 0.015, 0.232), "#0C0C0E", (0, 0, -18)),
                  part("Beard", "Head", "Box", (0, 0.035, 0.065), (0.19, 0.12, 0.1), "#1B1512"),
                  *both("Cuff", "LowerArm_L", "Cylinder", (0, -0.2, 0), (0.13, 0.08, 0.13), "#D9A629", segments=8),
              ]})
    # The sniper boss: an astronaut in a white suit with a gold visor and an oxygen pack.
    L.append({"name": "Astronaut Boss", "build": 1.3, "top": "#E9ECEF", "sleeves": "#E9ECEF", "pants": "#DADFE4",
              "shoes": "#5A616B", "hands": "#5A616B", "skin": SKIN["light"], "hair_style": "bald", "extras": [
                  part("Belly", "Spine", "Sphere", (0, 0.06, 0.04), (0.4, 0.34, 0.32), "#E9ECEF", segments=12),
                  part("Helmet", "Head", "Sphere", (0, 0.125, 0.0), (0.31, 0.33, 0.31), "#F4F6F8", segments=14),
                  part("Visor", "Head", "Box", (0, 0.13, 0.13), (0.2, 0.13, 0.06), "#D4A017"),
                  part("Collar Ring", "Neck", "Cylinder", (0, 0.0, 0.0), (0.3, 0.06, 0.3), "#9AA3AD", segments=12),
                  part("Oxygen Pack", "Chest", "Box", (0, 0.08, -0.17), (0.32, 0.36, 0.14), "#C8CDD3"),
                  part("Chest Panel", "Chest", "Box", (0, 0.1, 0.115), (0.16, 0.1, 0.03), "#2F6FD0"),
                  part("Flag Patch", "UpperArm_L", "Box", (-0.05, -0.08, 0), (0.02, 0.06, 0.08), "#C62828"),
                  *both("Knee Pad", "LowerLeg_L", "Box", (0, -0.02, 0.06), (0.13, 0.1, 0.04), "#9AA3AD"),
              ]})
    L.append({"name": "Civilian", "top": "#4FA3D9", "sleeves": "#4FA3D9", "forearms": SKIN["medium"],
              "pants": "#3D5A80", "shoes": "#DDDDDD", "hair": "#6B4A2E", "skin": SKIN["medium"], "hair_style": "long"})
    L.append({"name": "Hostage", "top": "#D8D2C4", "pants": "#6B5640", "shoes": "#3A3026", "hair": "#2A2A2A",
              "skin": SKIN["tan"], "extras": [
                  part("Tape", "Head", "Box", (0, 0.06, 0.103), (0.11, 0.045, 0.015), "#9A9A9A"),
                  part("Rope L", "LowerArm_L", "Cylinder", (0, -0.22, 0), (0.1, 0.03, 0.1), "#B89B64", segments=8),
                  part("Rope R", "LowerArm_R", "Cylinder", (0, -0.22, 0), (0.1, 0.03, 0.1), "#B89B64", segments=8),
              ]})
    for name, gi, trim in [("Duel Blue", "#27324F", "#E9E4D8"), ("Duel Red", "#7A1F1F", "#E9E4D8"),
                           ("Duel Black", "#1D1D22", "#C9A227")]:
        L.append({"name": name, "top": gi, "pants": "#16161A", "shoes": "#2B2118", "hair": "#121214",
                  "hair_style": "topknot", "skin": SKIN["medium"] if name != "Duel Black" else SKIN["tan"],
                  "extras": [
                      part("Collar L", "Chest", "Box", (-0.045, 0.12, 0.105), (0.035, 0.25, 0.015), trim, (0, 0, -20)),
                      part("Collar R", "Chest", "Box", (0.045, 0.12, 0.105), (0.035, 0.25, 0.015), trim, (0, 0, 20)),
                      part("Sash", "Hips", "Box", (0, 0.06, 0), (0.325, 0.06, 0.215), trim),
                      *both("Hakama", "UpperLeg_L", "Capsule", (0, -0.3, 0), (0.19, 0.62, 0.19), "#16161A", segments=10),
                  ]})
    return L


# ---- props: parts bound to the prop's own object ("" bone), blades along +z ----

def props():
    P = {}
    P["Lightsaber"] = [
        part("Hilt", "", "Cylinder", (0, 0, 0.0), (0.045, 0.24, 0.045), "#8C9096", (90, 0, 0), 10),
        part("Grip", "", "Cylinder", (0, 0, -0.02), (0.05, 0.12, 0.05), "#2A2C30", (90, 0, 0), 10),
        part("Emitter", "", "Cylinder", (0, 0, 0.125), (0.055, 0.03, 0.055), "#B8BCC2", (90, 0, 0), 10),
        part("Blade", "", "Capsule", (0, 0, 0.58), (0.042, 0.9, 0.042), "#7FF3FF", (90, 0, 0), 8),
    ]
    P["Katana"] = [
        part("Grip", "", "Cylinder", (0, 0, 0.0), (0.034, 0.25, 0.034), "#1E1E22", (90, 0, 0), 8),
        part("Guard", "", "Cylinder", (0, 0, 0.13), (0.09, 0.015, 0.07), "#C9A227", (90, 0, 0), 10),
        part("Blade", "", "Box", (0, 0, 0.53), (0.012, 0.035, 0.78), "#D9DEE4"),
        part("Tip", "", "Cone", (0, 0, 0.95), (0.012, 0.07, 0.035), "#D9DEE4", (90, 0, 0), 4),
    ]
    P["Great Sword"] = [
        part("Grip", "", "Cylinder", (0, 0, 0.02), (0.045, 0.32, 0.045), "#3A2A1E", (90, 0, 0), 8),
        part("Guard", "", "Box", (0, 0, 0.19), (0.28, 0.04, 0.05), "#6E737A"),
        part("Blade", "", "Box", (0, 0, 0.75), (0.02, 0.1, 1.05), "#AEB4BC"),
        part("Tip", "", "Cone", (0, 0, 1.32), (0.02, 0.12, 0.1), "#AEB4BC", (90, 0, 0), 4),
    ]
    P["Pistol"] = [
        part("Grip", "", "Box", (0, -0.02, -0.02), (0.03, 0.1, 0.045), "#1B1B1E", (-15, 0, 0)),
        part("Slide", "", "Box", (0, 0.04, 0.05), (0.032, 0.045, 0.18), "#2B2D31"),
        part("Muzzle", "", "Cylinder", (0, 0.045, 0.145), (0.018, 0.02, 0.018), "#111111", (90, 0, 0), 6),
    ]
    P["Rifle"] = [
        part("Grip", "", "Box", (0, -0.03, -0.01), (0.03, 0.1, 0.045), "#1B1B1E", (-15, 0, 0)),
        part("Body", "", "Box", (0, 0.04, 0.12), (0.045, 0.08, 0.4), "#2B2D31"),
        part("Stock", "", "Box", (0, 0.02, -0.18), (0.04, 0.09, 0.22), "#6B4A2E"),
        part("Magazine", "", "Box", (0, -0.05, 0.14), (0.03, 0.13, 0.05), "#1B1B1E", (20, 0, 0)),
        part("Barrel", "", "Cylinder", (0, 0.05, 0.43), (0.022, 0.25, 0.022), "#111111", (90, 0, 0), 6),
    ]
    P["Hammer"] = [
        part("Handle", "", "Cylinder", (0, 0, 0.25), (0.04, 0.75, 0.04), "#6B4A2E", (90, 0, 0), 8),
        part("Head", "", "Box", (0, 0.0, 0.62), (0.14, 0.3, 0.14), "#55595F"),
    ]
    P["Flamethrower"] = [
        part("Grip", "", "Box", (0, -0.03, -0.01), (0.03, 0.1, 0.045), "#1B1B1E", (-15, 0, 0)),
        part("Body", "", "Cylinder", (0, 0.04, 0.15), (0.07, 0.4, 0.07), "#B03A1E", (90, 0, 0), 8),
        part("Nozzle", "", "Cone", (0, 0.04, 0.4), (0.08, 0.12, 0.08), "#333333", (-90, 0, 0), 8),
    ]
    P["Fuel Tank"] = [
        part("Tank L", "", "Capsule", (-0.06, 0, 0), (0.1, 0.35, 0.1), "#B03A1E", segments=8),
        part("Tank R", "", "Capsule", (0.06, 0, 0), (0.1, 0.35, 0.1), "#B03A1E", segments=8),
    ]
    P["Sunglasses"] = [
        part("Lens L", "", "Box", (-0.045, 0, 0), (0.06, 0.035, 0.012), "#0C0C0E"),
        part("Lens R", "", "Box", (0.045, 0, 0), (0.06, 0.035, 0.012), "#0C0C0E"),
        part("Bridge", "", "Box", (0, 0.01, 0), (0.04, 0.01, 0.01), "#0C0C0E"),
    ]
    P["Grenade"] = [part("Body", "", "Sphere", (0, 0, 0), (0.07, 0.08, 0.07), "#3F5230", segments=8)]
    return {name: {"name": name, "parts": parts} for name, parts in P.items()}
