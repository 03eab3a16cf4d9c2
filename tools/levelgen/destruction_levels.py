# Writes the destruction levels' scenes, projectile and prop templates and their level records:
#     python3 tools/levelgen/destruction_levels.py
# The scene list (content/scenes/scenes.json) is kept by hand: the loader scene at build index 3, the
# level scenes after it in the order of LEVELS.
import json, math, os
C=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content') + '/'
def dump(path, obj):
    with open(C+path,'w') as f:
        json.dump(obj, f, indent=1)
        f.write('\n')

# The reload clip follows each shot for weapons that reload after every shot.
ctl = json.load(open(C+'anim/Destruction Weapon.json'))
ctl['layers'][0]['transitions'][0] = {"from": "Fire", "to": "Reload Out Of Ammo", "exitTime": 1.0, "duration": 0.0}
dump('anim/Destruction Weapon Reload.json', ctl)

def mesh(prim, mat, **extra):
    comps=[{"type":"MeshFilter","fields":{"mesh":"primitive:"+prim}},
           {"type":"MeshRenderer","fields":dict({"materials":[mat]}, **extra)}]
    return comps

# Weapon and projectile models: coloured primitive parts in one mesh each (drawn with the vertex colour
# material). Weapons point along +z with the muzzle at z = 0.45, as their Muzzle child sits.
OLIVE, DARK, STEEL, WOOD, RED, BRASS = "#4F5A32", "#22252A", "#5C6168", "#7A5230", "#C8362B", "#C89B3C"
def part(shape, center, size, color, rotation=None):
    p = {"shape": shape, "center": center, "size": size, "color": color}
    if rotation: p["rotation"] = rotation
    return p
def tube(z, length, d, color, y=0.0, x=0.0):
    return part("Cylinder", [x, y, z], [d, length, d], color, [90, 0, 0])
WEAPON_MESHES = {
  "Rocket Launcher": [
    tube(0.06, 0.74, 0.15, OLIVE), tube(0.41, 0.07, 0.19, DARK), tube(-0.3, 0.08, 0.17, DARK),
    part("Sphere", [0, 0, 0.44], [0.12, 0.12, 0.14], RED),
    part("Cube", [0, -0.13, 0.08], [0.045, 0.14, 0.06], DARK, [-12, 0, 0]),
    part("Cube", [0, -0.12, -0.12], [0.04, 0.12, 0.05], DARK, [-12, 0, 0]),
    part("Cube", [0.0, 0.1, 0.12], [0.035, 0.06, 0.1], STEEL)],
  "Grenade Launcher": [
    tube(0.26, 0.4, 0.12, DARK), tube(0.45, 0.04, 0.14, STEEL),
    tube(-0.02, 0.18, 0.18, OLIVE),
    part("Cube", [0, 0.0, -0.2], [0.09, 0.11, 0.2], DARK),
    part("Cube", [0, -0.02, -0.4], [0.07, 0.13, 0.22], OLIVE),
    part("Cube", [0, -0.12, -0.14], [0.045, 0.14, 0.06], DARK, [-15, 0, 0]),
    part("Cube", [0, 0.09, 0.1], [0.03, 0.05, 0.07], STEEL)],
  "Assault Rifle": [
    part("Cube", [0, 0.0, 0.02], [0.07, 0.1, 0.42], DARK),
    tube(0.35, 0.24, 0.035, STEEL), tube(0.45, 0.05, 0.05, DARK),
    part("Cube", [0, -0.1, 0.08], [0.05, 0.16, 0.07], DARK, [18, 0, 0]),
    part("Cube", [0, -0.1, -0.1], [0.04, 0.12, 0.05], DARK, [-15, 0, 0]),
    part("Cube", [0, -0.01, -0.32], [0.06, 0.11, 0.24], WOOD),
    part("Cube", [0, 0.07, 0.12], [0.03, 0.04, 0.18], STEEL)],
  "Sniper Rifle": [
    part("Cube", [0, 0.0, -0.05], [0.06, 0.08, 0.36], DARK),
    tube(0.25, 0.44, 0.03, STEEL), tube(0.46, 0.06, 0.045, DARK),
    tube(0.02, 0.26, 0.06, DARK, y=0.085), tube(0.16, 0.04, 0.075, STEEL, y=0.085), tube(-0.12, 0.04, 0.07, STEEL, y=0.085),
    part("Cube", [0, -0.01, -0.36], [0.055, 0.12, 0.26], WOOD),
    part("Cube", [0, -0.1, -0.14], [0.04, 0.12, 0.05], DARK, [-15, 0, 0]),
    part("Cube", [0.05, 0.02, -0.02], [0.05, 0.02, 0.02], STEEL)],
  "Rocket": [
    tube(0.0, 0.5, 0.1, OLIVE), part("Sphere", [0, 0, 0.27], [0.1, 0.1, 0.16], RED),
    part("Cube", [0, 0, -0.22], [0.26, 0.02, 0.1], DARK), part("Cube", [0, 0, -0.22], [0.02, 0.26, 0.1], DARK),
    tube(-0.26, 0.04, 0.07, STEEL)],
  "Grenade Shell": [
    tube(-0.02, 0.12, 0.13, BRASS), part("Sphere", [0, 0, 0.06], [0.13, 0.13, 0.14], OLIVE),
    tube(-0.09, 0.03, 0.14, STEEL)],
}
for name, parts in WEAPON_MESHES.items():
    dump('meshes/weapons/%s.json' % name, {"name": name, "parts": parts})

def model(name, **extra):
    return [{"type": "MeshFilter", "fields": {"mesh": "meshes/weapons/%s.json" % name}},
            {"type": "MeshRenderer", "fields": dict({"materials": ["materials/Vertex Colour.json"]}, **extra)}]

# A short burst of hot sparks along the muzzle's forward, held in the weapon's own space so it stays on
# the muzzle while the camera turns.
def muzzle_flash(count, size, colour="#FFD27A"):
    return {"type": "ParticleSystem", "fields": {
        "materials": ["materials/Sparks.json"],
        "main": {"duration": 0.05, "looping": False, "playOnAwake": False, "startLifetime": [0.05, 0.09],
                 "startSpeed": [0.6, 2.2], "startSize": [size * 0.6, size], "startColor": colour,
                 "simulationSpace": "Local"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
        "shape": {"type": "Cone", "radius": 0.02, "angle": 18},
        "lifetime": {"endColor": [1.0, 0.45, 0.1, 0.0], "endSize": size * 1.8}}}

def smoke_trail(width, time):
    return {"type": "TrailRenderer", "fields": {"materials": ["materials/Smoke Trail.json"], "shadowCasting": "Off",
            "time": time, "minVertexDistance": 0.08, "startWidth": width, "endWidth": width * 2.5,
            "startColor": [1.0, 0.75, 0.4, 0.9], "endColor": [0.6, 0.6, 0.6, 0.0]}}

# Projectiles
dump('templates/destruction/Rocket.json', {"root": {"name": "Rocket", "layer": "Ignore Raycast",
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 1.0, "useGravity": False, "collisionDetectionMode": "Continuous"}},
    {"type": "SphereCollider", "fields": {"radius": 0.15}},
    {"type": "Explosive", "fields": {"explodeOnCollision": True, "radius": 2.0, "force": 45, "overrideMax": -1,
                                     "explosion": "templates/level/Explosion.json"}}],
  "children": [{"name": "Body", "layer": "Ignore Raycast", "components": model("Rocket", shadowCasting="Off")},
               {"name": "Exhaust", "layer": "Ignore Raycast", "transform": {"position": [0, 0, -0.28]},
                "components": [smoke_trail(0.09, 0.45)]}]}})
dump('templates/destruction/Grenade Shell.json', {"root": {"name": "Grenade Shell", "layer": "Ignore Raycast",
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 0.5, "collisionDetectionMode": "Continuous"}},
    {"type": "SphereCollider", "fields": {"radius": 0.14}},
    {"type": "Explosive", "fields": {"explodeOnCollision": True, "radius": 1.6, "force": 110, "overrideMax": -1,
                                     "explosion": "templates/level/Explosion.json"}}],
  "children": [{"name": "Shell", "layer": "Ignore Raycast", "transform": {"scale": [1.6, 1.6, 1.6]},
                "components": model("Grenade Shell", shadowCasting="Off")},
               {"name": "Smoke", "layer": "Ignore Raycast", "components": [smoke_trail(0.06, 0.3)]}]}})
def bullet(name, scale, size):
    return {"root": {"name": name, "layer": "Ignore Raycast",
      "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.05, "useGravity": False, "collisionDetectionMode": "ContinuousDynamic"}},
        {"type": "SphereCollider", "fields": {"radius": size}},
        {"type": "VoxelCollider", "fields": {"collisionScale": scale}}],
      "children": [{"name": "Tracer", "layer": "Ignore Raycast", "transform": {"scale": [size, size, size*8]},
                    "components": mesh("Cube", "materials/Warning Yellow.json")}]}}
dump('templates/destruction/Rifle Bullet.json', bullet("Rifle Bullet", 0.12, 0.05))
dump('templates/destruction/Sniper Bullet.json', bullet("Sniper Bullet", 0.45, 0.08))

dump('templates/destruction/Explosive Barrel.json', {"root": {"name": "Explosive Barrel",
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 4.0}},
    {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [0.7, 1.0, 0.7]}},
    {"type": "Explosive", "fields": {"radius": 2.6, "force": 90, "overrideMax": -1,
                                     "explosion": "templates/level/Explosion.json"}}],
  "children": [
    {"name": "Drum", "transform": {"position": [0, 0.5, 0], "scale": [0.7, 0.5, 0.7]},
     "components": mesh("Cylinder", "materials/Danger.json")},
    {"name": "Warning Light", "transform": {"position": [0, 1.05, 0], "scale": [0.2, 0.1, 0.2]},
     "components": mesh("Cube", "materials/Warning Red.json") +
        [{"type": "BlinkingMaterials", "fields": {"blinkDelay": 0.4, "blinkMat1": "materials/Warning Red.json",
                                                  "blinkMat2": "materials/Warning Yellow.json"}}]}]}})

# pos: hovering on the start screen; inGame: where it waits in play, clear of the progress bar.
def helicopter(pos, inGame):
    return {"name": "Helicopter", "transform": {"position": pos},
      "components": [{"type": "Helicopter", "fields": {"mainBlades": "Helicopter/Main Blades", "backBlades": "Helicopter/Tail/Back Blades",
         "mainBladesSpeed": 900, "sideBladesSpeed": 1200, "swayDistance": 0.4, "swaySpeed": 1.6,
         "positionOnGameStart": inGame}}],
      "children": [
        {"name": "Body", "transform": {"scale": [1.2, 1.0, 2.6]}, "components": mesh("Cube", "materials/Boss.json")},
        {"name": "Main Blades", "transform": {"position": [0, 0.65, 0]},
         "children": [{"name": "Blade", "transform": {"scale": [5.0, 0.05, 0.25]}, "components": mesh("Cube", "materials/Wall.json")}]},
        {"name": "Tail", "transform": {"position": [0, 0.2, -2.2]},
         "children": [{"name": "Boom", "transform": {"scale": [0.3, 0.3, 2.0]}, "components": mesh("Cube", "materials/Boss.json")},
                      {"name": "Back Blades", "transform": {"position": [0.25, 0, -0.9]},
                       "children": [{"name": "Blade", "transform": {"scale": [0.05, 1.4, 0.2]}, "components": mesh("Cube", "materials/Wall.json")}]}]}]}

BUILDINGS = {"house": 32, "tower": 64, "flats": 128}
SCALE = 0.1

def building(name, model, x, z, extra=None):
    n = BUILDINGS[model]
    fields = {"path": "Buildings/%s.vox" % model, "objectScale": SCALE, "destructible": True,
              "destructionType": "PreCalculatedFragments", "generationType": "Fast",
              "collapse": True, "physicsOnCollapse": False, "collapsePhysicsLimit": 2000, "looseLayer": "Debris",
              "totalMass": 400, "destructionGS": {"maxVoxelDistance": 3, "collisionStrength": 4},
              "destructionSS": {"collisionClip": ["Destruction1"]}}
    if extra: fields.update(extra)
    # The model spans x in [0, n], z in [-n, 0] (times the scale) from its object: centre it on (x, z).
    return {"name": name, "transform": {"position": [round(x - n*SCALE/2, 3), 0, round(z + n*SCALE/2, 3)]},
            "components": [{"type": "VoxelObject", "fields": fields}]}

WEAPONS = [
  # name, projectile, fields
  ("Grenade Launcher", "templates/destruction/Grenade Shell.json",
   {"showCrosshairOnAim": False, "throwingAngle": 0.0, "throwingForce": 24, "throwingTorque": 4}),
  ("Rocket Launcher", "templates/destruction/Rocket.json",
   {"showCrosshairOnAim": True, "throwingForce": 30}),
  ("Assault Rifle", "templates/destruction/Rifle Bullet.json",
   {"showCrosshairOnAim": True, "autoFire": True, "fireRate": 8, "throwingForce": 70}),
  ("Sniper Rifle", "templates/destruction/Sniper Bullet.json",
   {"showCrosshairOnAim": True, "reloadAfterShot": True, "throwingForce": 90}),
]

# Sparks per shot and their size: the launchers a big puff, the rifles a small sharp one.
FLASHES = {"Grenade Launcher": (14, 0.12), "Rocket Launcher": (22, 0.16), "Assault Rifle": (8, 0.07),
           "Sniper Rifle": (12, 0.1)}

def weapons(camPath, maxDist):
    kids=[]
    for i,(name, proj, f) in enumerate(WEAPONS):
        path = camPath + "/Weapons/" + name
        fields = {"mainCamera": camPath, "aimSensitivity": 160, "crosshair": "Canvas/Safe Area/Playing Screen/Crosshair",
                  "projectile": proj, "spawnPoint": path + "/Muzzle", "maxVoxelDistance": maxDist,
                  "hitLayer": ["Default", "Ground"], "muzzleFlash": path + "/Muzzle/Flash", "disableOnFire": None}
        fields.update(f)
        comps = [{"type": "Animator", "fields": {"controller": "anim/Destruction Weapon Reload.json" if f.get("reloadAfterShot") else "anim/Destruction Weapon.json"}},
                 {"type": "Demo_Weapon", "fields": fields}]
        if not f.get("showCrosshairOnAim", True):
            comps.insert(0, {"type": "LineRenderer", "fields": {"materials": ["materials/Path Line.json"], "startWidth": 0.08, "endWidth": 0.05}})
        # In the lower right of a portrait view: the muzzle well inside the picture, the back end short of
        # the near plane.
        kids.append({"name": name, "active": False, "transform": {"position": [0.15, -0.2, 0.7], "scale": [0.62, 0.62, 0.62]},
                     "components": comps,
                     "children": [{"name": "Model", "components": model(name, shadowCasting="Off")},
                                  {"name": "Muzzle", "transform": {"position": [0, 0, 0.47]},
                                   "children": [{"name": "Flash", "components": [muzzle_flash(*FLASHES[name])]}]}]})
    return {"name": "Weapons", "components": [{"type": "WeaponManager"}], "children": kids}

def button(name, label, pos, color, clicks, size=(360, 130), extra=()):
    return {"name": name, "layer": "UI", "transform": {"position": pos},
            "components": list(extra) + [{"type": "UiRect", "fields": {"sizeDelta": list(size)}},
                           {"type": "UiImage", "fields": {"color": color}},
                           {"type": "Button", "fields": {"transition": "None", "onClick": clicks}}],
            "children": [{"name": "Label", "layer": "UI",
                          "components": [{"type": "UiRect", "fields": {"sizeDelta": list(size)}},
                                         {"type": "Text", "fields": {"text": label, "fontSize": 60, "alignment": "MiddleCenter",
                                                                     "color": "#FFFFFF", "raycastTarget": False}}]}]}

def gm(op): return {"target": "Canvas", "component": "DestructionLevel.GameManager", "operation": op}

def text(name, t, pos, size=80, color="#FFFFFF", box=(1000, 160)):
    return {"name": name, "layer": "UI", "transform": {"position": pos},
            "components": [{"type": "UiRect", "fields": {"sizeDelta": list(box)}},
                           {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": "MiddleCenter", "color": color,
                                                       "raycastTarget": False}}]}

def panel(name, state, children):
    return {"name": name, "active": False, "layer": "UI",
            "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                           {"type": "ActivateOnStatePanel", "fields": {"_state": state}}],
            "children": children}

def canvas(title):
    return {"name": "Canvas", "layer": "UI",
      "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
        {"type": "UiRaycaster"},
        {"type": "DestructionLevel.GameManager", "fields": {
           "levelData": "records/DestructionLevelData.json",
           "destructionProgressBar": "Canvas/Safe Area/Playing Screen/Progress Bar",
           "ammoDisplay": "Canvas/Safe Area/Playing Screen/Ammo Display",
           "blackFadeIn": "Canvas/Black Fade", "delayAfterFade": 0.2,
           "winScreenDelay": 1.5, "failScreenDelay": 2.5}}],
      "children": [
        {"name": "Safe Area", "layer": "UI",
         "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                        {"type": "PanelController"}],
         "children": [
           panel("Start Prompt", "PreGame", [text("Title", title, [0, 700, 0], 96),
                                             text("Hint", "TAP TO START", [0, -600, 0], 72, "#FFD23F")]),
           panel("Playing Screen", "Game", [
              {"name": "Progress Bar", "layer": "UI", "transform": {"position": [0, 820, 0]},
               "components": [{"type": "UiRect", "fields": {"sizeDelta": [760, 56]}},
                              {"type": "UiImage", "fields": {"color": "#00000080", "raycastTarget": False}},
                              {"type": "Slider", "fields": {"fillRect": "Canvas/Safe Area/Playing Screen/Progress Bar/Fill Area/Fill",
                                                            "minValue": 0, "maxValue": 1, "value": 1}}],
               "children": [{"name": "Fill Area", "layer": "UI",
                             "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-12, -12]}}],
                             "children": [{"name": "Fill", "layer": "UI",
                                           "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                                          {"type": "UiImage", "fields": {"color": "#F0483C", "raycastTarget": False}}]}]}]},
              text("Goal Label", "DESTROY", [0, 740, 0], 48, "#FFFFFF", (760, 80)),
              {"template": "templates/ui/Ammo Display.json", "name": "Ammo Display", "active": True},
              {"name": "Crosshair", "active": False, "layer": "UI",
               "components": [{"type": "UiRect", "fields": {"sizeDelta": [90, 90]}},
                              {"type": "UiImage", "fields": {"sprite": "sprites/Disc.png", "color": "#FFFFFF90", "raycastTarget": False}}]}]),
           panel("Win Panel", "EndGame", [text("Title", "DEMOLISHED!", [0, 400, 0], 110, "#FFD23F"),
              button("Next Button", "NEXT", [0, -250, 0], "#3FB45A",
                     [{"target": "Canvas/Safe Area/Win Panel/Next Button", "component": "DestructionEntry", "operation": "OpenDestruction"}], extra=[{"type": "DestructionEntry"}]),
              button("Menu Button", "MENU", [0, -450, 0], "#8A8F99", [gm("ReturnToMainScene")])]),
           panel("Fail Panel", "Revive", [text("Title", "OUT OF AMMO", [0, 400, 0], 110, "#F0483C"),
              button("Retry Button", "RETRY", [0, -200, 0], "#3FB45A", [gm("Restart")]),
              button("Skip Button", "SKIP", [0, -380, 0], "#7A5CE0", [gm("SkipLevel")]),
              button("Menu Button", "MENU", [0, -560, 0], "#8A8F99", [gm("ReturnToMainScene")])])]},
        {"name": "Black Fade", "active": False, "layer": "UI",
         "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                        {"type": "UiImage", "fields": {"color": "#00000000", "raycastTarget": False}},
                        {"type": "ScreenFade", "fields": {"hiddenColor": [0, 0, 0, 1], "in": {"delay": 0.0, "duration": 0.4},
                                                          "playInOnEnable": True, "startHidden": True}}]}]}

SUN = {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
  "components": [
    {"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0", "intensity": 1.05, "shadows": "Soft", "shadowStrength": 0.6}},
    {"type": "SceneLighting", "fields": {"settings": {
      "skyTopColor": "#5E9BDB", "skyHorizonColor": "#D3E4F3", "skyBottomColor": "#9FB4D0",
      "ambientSkyColor": "#A9BEDD", "ambientEquatorColor": "#9AA3B3", "ambientGroundColor": "#6B6460",
      "fog": True, "fogColor": "#AFC2DA", "fogStartDistance": 60, "fogEndDistance": 160, "shadowDistance": 60}}}]}

GROUND = {"name": "Ground", "layer": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [120, 1, 120]},
          "components": mesh("Cube", "materials/Stone.json", shadowCasting="Off") + [{"type": "BoxCollider"}]}

def level(title, buildings, props, centre_y, dist, extra=None):
    h = centre_y + dist * 0.35
    pitch = math.degrees(math.atan2(h - centre_y, dist))
    cam = "Camera Rig/Main Camera"
    rig = {"name": "Camera Rig", "components": [{"type": "DestructionLevel.CameraController",
                                                  "fields": {"rotationSpeed": 4, "resumeRotationDelay": 1.5}}],
           "children": [
             {"name": "Main Camera", "tag": "MainCamera",
              "transform": {"position": [0, round(h + dist*0.12, 2), round(-dist*1.35, 2)], "rotation": [round(pitch, 2), 0, 0]},
              "components": [
                {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 300, "clearFlags": "Sky"}},
                {"type": "CameraNoise", "fields": {"amplitudeGain": 0, "frequencyGain": 1, "frequency": 8,
                                                    "positionAmplitude": [0.15, 0.15, 0], "rotationAmplitude": [1.5, 1.5, 0.5]}},
                {"type": "MoveToTarget", "fields": {"target": "Camera Rig/Play Point", "delay": 0, "duration": 0.5}}],
              "children": [weapons(cam, 3)]},
             {"name": "Play Point", "transform": {"position": [0, round(h, 2), round(-dist, 2)]}}]}
    objs = [SUN, GROUND] + buildings + props + [rig, canvas(title),
            {"template": "templates/Cue Players.json"},
            {"name": "Sound Pool", "components": [{"type": "SoundManager", "fields": {"sounds": [
                {"name": "Destruction1", "clip": "sounds/explosion.wav", "volume": 0.8, "pitch": 1.0, "use3Daudio": True,
                 "maxDis": 60, "pitchRandomize": 0.1}]}}]}]
    if extra: objs += extra
    return {"objects": objs}

def barrel(name, x, z):
    return {"template": "templates/destruction/Explosive Barrel.json", "name": name, "transform": {"position": [x, 0, z]}}

LEVELS = [
  # file, title, weapon, goal, ammo, scene
  ("Destruction House", "KNOCK IT DOWN", "ROCKET_LAUNCHER", 30, 8,
   level("KNOCK IT DOWN", [building("House", "house", 0, 0)], [], 1.6, 7.5)),
  ("Destruction Tower", "TOPPLE THE TOWER", "SNIPER_RIFLE", 15, 14,
   level("TOPPLE THE TOWER", [building("Tower", "tower", 0, 0)], [], 3.2, 11)),
  ("Destruction Flats", "FLATTEN THE FLATS", "GRENADE_LAUNCHER", 12, 10,
   level("FLATTEN THE FLATS", [building("Flats", "flats", 0, 0)], [], 6.4, 20, [helicopter([-9, 14, 6], [4, 14, 4])])),
  ("Destruction Depot", "FUEL DEPOT", "ASSAULT_RIFLE", 30, 80,
   level("FUEL DEPOT", [building("House", "house", 0, 0)],
         [barrel("Barrel 1", -0.9, -2.2), barrel("Barrel 2", 0.0, -2.4), barrel("Barrel 3", 0.9, -2.2)], 1.6, 8)),
  ("Destruction Block", "CITY BLOCK", "ROCKET_LAUNCHER", 20, 10,
   level("CITY BLOCK", [building("Tower", "tower", 0, 0), building("House", "house", 6.0, 1.5)],
         [barrel("Barrel 1", -1.2, -4.2), barrel("Barrel 2", 1.2, -4.0), barrel("Barrel 3", 4.6, -1.6)], 3.2, 13)),
]

records = []
for i, (fname, title, weapon, goal, ammo, scene) in enumerate(LEVELS):
    dump('scenes/%s.json' % fname, scene)
    build_index = 4 + i
    records.append({"sceneNumberToLoad": build_index - 1, "destructionGoal": goal, "weapon": weapon,
                    "ammoIcon": "templates/ui/Bullet Icon.json", "ammo": ammo})
dump('records/DestructionLevelData.json', {"type": "DestructionLevelData", "fields": {"levels": records}})
dump('scenes/Destruction.json', {"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"clearFlags": "Sky"}}]},
  {"name": "Level Loader", "components": [{"type": "LevelLoader", "fields": {"levelData": "records/DestructionLevelData.json"}}]}]})
print("ok")
