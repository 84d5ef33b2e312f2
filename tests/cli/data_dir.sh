#!/usr/bin/env bash
# The data directory: one copy of the game at a time, and never a directory relative to wherever the
# game was started.
set -euo pipefail
bin=$(realpath "$1")
tmp=$(mktemp -d)
first=
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
d="$tmp/data"

# A first copy runs (a script with a late action keeps it going) and has saved.
printf '1000000 click Nothing\n' >"$tmp/long.script"
"$bin" --headless --data-dir "$d" --script "$tmp/long.script" >"$tmp/first.log" 2>&1 &
first=$!
for _ in $(seq 1 200); do
  [ -f "$d/progress.json" ] && [ -f "$d/preferences.json" ] && break
  sleep 0.05
done
[ -f "$d/progress.json" ] || { echo "the first copy never saved"; cat "$tmp/first.log"; exit 1; }
# A temporary as a save in progress of the first copy would leave it.
echo '{"Coi' >"$d/.progress.json.tmp-Ab12Cd"
snapshot() { (cd "$d" && find . -printf '%p %s %T@\n' | sort && cat ./* 2>/dev/null | sha256sum); }
before=$(snapshot)

set +e
"$bin" --headless --frames 5 --data-dir "$d" >"$tmp/second.log" 2>&1
code=$?
set -e
[ "$code" -ne 0 ] || { echo "a second copy on the same data directory started"; cat "$tmp/second.log"; exit 1; }
grep -q "already running" "$tmp/second.log" || { echo "no clear message:"; cat "$tmp/second.log"; exit 1; }
[ "$(snapshot)" = "$before" ] || { echo "the second copy touched the data directory"; exit 1; }
kill "$first"; wait "$first" 2>/dev/null || true; first=

# Once the first copy is gone the directory is free, and the temporary is cleared away.
"$bin" --headless --frames 5 --data-dir "$d" >"$tmp/third.log" 2>&1 || { cat "$tmp/third.log"; exit 1; }
[ ! -e "$d/.progress.json.tmp-Ab12Cd" ] || { echo "leftover temporary kept"; exit 1; }

# A relative XDG_DATA_HOME is ignored; a relative --data-dir is taken from the working directory.
mkdir -p "$tmp/home" "$tmp/cwd"
(cd "$tmp/cwd" && env HOME="$tmp/home" XDG_DATA_HOME=relative "$bin" --headless --frames 2 >/dev/null 2>&1)
[ -f "$tmp/home/.local/share/drivetime/progress.json" ] || { echo "relative XDG_DATA_HOME not ignored"; exit 1; }
[ ! -e "$tmp/cwd/relative" ] || { echo "data written under the working directory"; exit 1; }
(cd "$tmp/cwd" && "$bin" --headless --frames 2 --data-dir mine >/dev/null 2>&1)
[ -f "$tmp/cwd/mine/progress.json" ]

# No absolute home anywhere (a user the password database does not know): refuse, write nothing.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && ! getent passwd 54321 >/dev/null; then
  chmod 777 "$tmp/cwd"
  set +e
  (cd "$tmp/cwd" && env -u HOME -u XDG_DATA_HOME setpriv --reuid 54321 --regid 54321 --clear-groups \
    "$bin" --headless --frames 2 >"$tmp/nohome.log" 2>&1)
  code=$?
  set -e
  [ "$code" -ne 0 ] || { echo "started without a data directory"; cat "$tmp/nohome.log"; exit 1; }
  grep -q "No data directory" "$tmp/nohome.log" || { cat "$tmp/nohome.log"; exit 1; }
  [ -z "$(ls -A "$tmp/cwd" | grep -v '^mine$')" ] || { echo "wrote into the working directory"; ls -A "$tmp/cwd"; exit 1; }
fi
echo ok
