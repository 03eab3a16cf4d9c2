# The layers of the source tree, lowest first; the modules of one layer are separated by spaces. A file may
# include headers of its own module and of modules in lower layers, never of its own layer or above, and a
# module's targets link only to lower layers (tests/layers checks both). A folder belongs to the longest
# entry that is a prefix of it: engine/core/math is engine/core, engine/EngineRegistry.cpp is engine.
set(RAZORLINE_LAYERS
  "engine/core"
  "engine/prefs engine/data engine/jobs engine/platform"
  "engine/physics engine/nav engine/anim engine/render engine/input engine/audio"
  "engine/ui engine/rig"
  "engine"
  "sdk"
  "game"
  "app")
