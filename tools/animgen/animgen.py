#!/usr/bin/env python3
"""Writes the character content: animator controllers with their clips (content/anim), body meshes and
props (content/meshes), rig and ragdoll templates (content/templates/rigs), the finisher templates
(content/templates/finishers) and the execution unlock record (content/records). Python 3, standard
library only; the output is committed, so the build never runs this.

    python3 tools/animgen/animgen.py            # from the repository root
    python3 tools/animgen/animgen.py --check    # fails when the committed files differ from the output

The formats are described in docs/animation.md."""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import clips  # noqa: E402
import finishers  # noqa: E402
import humanoid  # noqa: E402
import rigs  # noqa: E402


def scalar(v):
    return not isinstance(v, (dict, list))


def dump(v, indent=0):
    """JSON with small arrays and objects on one line, so keyframes and parts read one to a line."""
    flat = json.dumps(v, separators=(", ", ": "))
    if scalar(v) or len(flat) + indent <= 150:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dump(x, indent + 2) for x in v) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(x, indent + 2) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def outputs():
    files = {}
    for path, controller in clips.all_controllers().items():
        files[path] = controller
    for look in humanoid.looks():
        files["meshes/bodies/" + look["name"] + ".json"] = humanoid.human(look)
    for name, mesh in humanoid.props().items():
        files["meshes/props/" + name + ".json"] = mesh
    all_rigs = rigs.all_rigs()
    for name, template in all_rigs.items():
        files["templates/rigs/" + name + ".json"] = template
    for name, template in rigs.ragdolls(all_rigs).items():
        files["templates/rigs/ragdolls/" + name + ".json"] = template
    finisher_templates, _ = finishers.templates()
    files.update(finisher_templates)
    files["records/Execution Unlock Order.json"] = finishers.unlock_order()
    return {p: dump(v) + "\n" for p, v in files.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "..", "content"))
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    stale = []
    for rel, text in sorted(outputs().items()):
        target = os.path.normpath(os.path.join(args.content, rel))
        old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
        if old == text:
            continue
        if args.check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote", rel)
    if stale:
        print("out of date:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
