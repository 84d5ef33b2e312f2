#!/usr/bin/env bash
# The executable's options: help, bad values, scene validation of good and broken assets.
set -euo pipefail
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin" --help >"$tmp/help"
for opt in --headless --frames --scene --data-dir --seed --autoplay --autoplay-level --autoplay-car \
  --screenshot --window --fullscreen --log-file --check-scenes --assets --script --dump-scene; do
  grep -q -- "$opt" "$tmp/help" || { echo "help does not list $opt"; exit 1; }
done

expect_code() {
  local want=$1; shift
  set +e
  "$@" >"$tmp/out" 2>&1
  local got=$?
  set -e
  if [ "$got" -ne "$want" ]; then
    echo "expected exit $want, got $got: $*"; cat "$tmp/out"; exit 1
  fi
}
expect_code 2 "$bin" --headless --scene Nowhere --data-dir "$tmp/d"
grep -q 'no scene named "Nowhere"' "$tmp/out"
expect_code 2 "$bin" --headless --window big --data-dir "$tmp/d"

expect_code 0 "$bin" --check-scenes
cp -r "$src/assets" "$tmp/assets"
python3 - "$tmp/assets/scenes/SplashScreen.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
next(o for o in d["objects"] if o.get("id") == "splash")["components"][0]["WaitTiem"] = 1
json.dump(d, open(p, "w"))
PY
expect_code 1 "$bin" --check-scenes --assets "$tmp/assets"
grep -q 'scenes/SplashScreen.json: objects\[1\].components\[0\].WaitTiem: unknown field "WaitTiem"' "$tmp/out" || { cat "$tmp/out"; exit 1; }
echo ok
