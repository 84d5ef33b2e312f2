#!/usr/bin/env bash
# The end-to-end check: from the splash screen, the game plays itself through every level, level
# after level, and the last win leaves every level open in the progress file.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autoplay --frames 300000 --data-dir "$tmp/data" --log-file "$tmp/log" >/dev/null 2>&1 \
  || { tail -30 "$tmp/log"; exit 1; }
grep -q '^\[info\] autoplay: 10 levels won' "$tmp/log" || { grep autoplay "$tmp/log"; exit 1; }
if grep -q 'autoplay: level .* lost' "$tmp/log"; then grep autoplay "$tmp/log"; exit 1; fi
python3 -c "import json,sys; p=json.load(open(sys.argv[1])); assert p['Level'] >= 10, p" "$tmp/data/progress.json"

# With every level won there is no next level: the autoplay replays the last one and ends, well
# before the frame limit, instead of asking for a level that does not exist for ever.
"$bin" --headless --autoplay --frames 300000 --data-dir "$tmp/data" --log-file "$tmp/log2" >/dev/null 2>&1 \
  || { tail -30 "$tmp/log2"; exit 1; }
grep -q '^\[info\] autoplay: all 10 levels are won; replaying level 10' "$tmp/log2" || { grep autoplay "$tmp/log2"; exit 1; }
grep -q '^\[info\] autoplay: 1 levels won' "$tmp/log2" || { grep autoplay "$tmp/log2"; exit 1; }
if grep -q 'No level entry' "$tmp/log2"; then grep -m3 'No level entry' "$tmp/log2"; exit 1; fi
echo ok
