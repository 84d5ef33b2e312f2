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

# Numbers are whole and in range, or the run is refused with status 2 and says why.
for bad in "--frames 99999999999999999999" "--frames -1" "--seed -1" "--seed 18446744073709551616" \
  "--autoplay-level 1.5" "--autoplay-car -3" "--window 99999999999x720" "--window 1280x"; do
  # shellcheck disable=SC2086
  expect_code 2 "$bin" --headless $bad --data-dir "$tmp/d"
  grep -q -- "${bad%% *}" "$tmp/out" || { echo "no message naming ${bad%% *}"; cat "$tmp/out"; exit 1; }
done
expect_code 2 "$bin" --headless --frames "" --data-dir "$tmp/d"
grep -q 'is not a whole number' "$tmp/out"
expect_code 2 "$bin" --headless --no-such-option
expect_code 2 "$bin" --headless --data-dir ""
expect_code 0 "$bin" --headless --frames 0 --seed 18446744073709551615 --data-dir "$tmp/d"

# A directory (or anything but a readable file) as the script is an error, not an empty script.
expect_code 2 "$bin" --headless --script "$tmp" --data-dir "$tmp/d"
grep -q 'cannot read the script' "$tmp/out"

# --check-scenes needs the assets folder, every scene of the scene list and every prefab a scene uses.
expect_code 1 "$bin" --check-scenes --assets "$tmp/no-such-folder"
grep -q 'no assets folder' "$tmp/out"
mkdir "$tmp/empty-assets"
expect_code 1 "$bin" --check-scenes --assets "$tmp/empty-assets"
grep -q 'scenes/MainMenu.json: missing' "$tmp/out"
rm -rf "$tmp/assets" && cp -r "$src/assets" "$tmp/assets" && rm "$tmp/assets/scenes/City.json"
expect_code 1 "$bin" --check-scenes --assets "$tmp/assets"
grep -q 'scenes/City.json: missing' "$tmp/out"
rm -rf "$tmp/assets" && cp -r "$src/assets" "$tmp/assets" && rm -r "$tmp/assets/prefabs/cars"
expect_code 1 "$bin" --check-scenes --assets "$tmp/assets"
grep -q 'prefab' "$tmp/out" || { cat "$tmp/out"; exit 1; }
echo ok
