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
echo ok
