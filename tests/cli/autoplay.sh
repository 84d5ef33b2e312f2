#!/usr/bin/env bash
# The game plays itself headless from the splash screen through the menus and wins level 1; the
# win reaches the progress file, and the scene dump shows the gameplay scene's state. A level
# scene that cannot be loaded stops the run with a failure instead of leaving it waiting forever.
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

assets="$(cd "$(dirname "$0")/../.." && pwd)/assets"
cp -r "$assets" "$tmp/assets"
echo '{ broken' >"$tmp/assets/scenes/Gameplay.json"
status=0
timeout 120 "$bin" --headless --autoplay --data-dir "$tmp/broken" --assets "$tmp/assets" \
  --log-file "$tmp/broken.log" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || { echo "a run that cannot load its level exited $status, not 1"; tail -5 "$tmp/broken.log"; exit 1; }
grep -q "autoplay: still in scene 'PlayerSelection'" "$tmp/broken.log" || { tail -5 "$tmp/broken.log"; exit 1; }
echo ok
