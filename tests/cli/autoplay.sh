#!/usr/bin/env bash
# The game plays itself headless from the splash screen through the menus and wins level 1; the
# win reaches the progress file, and the scene dump shows the gameplay scene's state.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --autoplay-level 1 --frames 20000 --data-dir "$tmp/data" \
  --log-file "$tmp/log" --dump-scene "$tmp/dump.json" --seed 7 >/dev/null 2>&1 || { tail -30 "$tmp/log"; exit 1; }
grep -q '^\[info\] autoplay: level 1 won' "$tmp/log" || { echo "level 1 was not won"; tail -40 "$tmp/log"; exit 1; }
python3 - "$tmp/data/progress.json" "$tmp/dump.json" <<'PY'
import json, sys
progress = json.load(open(sys.argv[1]))
assert progress["Level"] >= 2, progress
assert progress["Coins"] > 0, progress
dump = json.load(open(sys.argv[2]))
assert dump["scene"] == "Gameplay", dump["scene"]
types = set()
def walk(o):
    for c in o["components"]:
        types.add(c["type"])
    for k in o["children"]:
        walk(k)
for o in dump["objects"]:
    walk(o)
assert "zelko_GameController" in types, types
PY
echo ok
