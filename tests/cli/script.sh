#!/usr/bin/env bash
# A scripted run: the splash screen hands over to the main menu, a click on the settings button
# opens the settings panel, and the dump shows it open.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/script" <<'S'
# wait out the splash screen (2 s), then open the settings
200 click SettingsButton
230 quit
S
"$bin" --headless --script "$tmp/script" --data-dir "$tmp/data" --log-file "$tmp/log" --dump-scene "$tmp/dump.json" >/dev/null 2>&1
python3 - "$tmp/dump.json" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
assert dump["scene"] == "MainMenu", dump["scene"]
found = []
def walk(o):
    if o["name"] == "SettingsPanel":
        found.append(o["activeInHierarchy"])
    for k in o["children"]:
        walk(k)
for o in dump["objects"]:
    walk(o)
assert found == [True], found
PY
if grep -q 'nothing to click' "$tmp/log"; then cat "$tmp/log"; exit 1; fi
echo ok
