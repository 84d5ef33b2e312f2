#!/usr/bin/env bash
# The executable with sound and no window: SDL's disk audio driver records the main menu to a
# file, the frames follow the device's clock, and the recording is the length of the run and not
# silent; with the music volume at 0 in the preference store the same menu is silent.
set -euo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
record() {  # record <data dir> <file>
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" "$bin" --headless --sound --scene MainMenu --frames 90 \
    --data-dir "$1" --log-file "$1.log" >/dev/null 2>&1 || { tail -20 "$1.log"; exit 1; }
  grep -q 'driver disk' "$1.log" || { echo "the sound device did not open"; tail -20 "$1.log"; exit 1; }
}
record "$tmp/a" "$tmp/a.raw"
mkdir -p "$tmp/b"
echo '{"MusicVolume": 0}' > "$tmp/b/preferences.json"
record "$tmp/b" "$tmp/b.raw"
python3 - "$tmp/a.raw" "$tmp/b.raw" <<'PY'
import array, math, sys
def measure(name):
    samples = array.array("f")
    with open(name, "rb") as f:
        samples.frombytes(f.read())
    seconds = len(samples) / 2 / 44100
    rms = math.sqrt(sum(s * s for s in samples) / max(len(samples), 1))
    peak = max((abs(s) for s in samples), default=0.0)
    return seconds, rms, peak
seconds, rms, peak = measure(sys.argv[1])
print(f"menu: {seconds:.2f} s, RMS {rms:.4f}, peak {peak:.3f}")
assert 1.4 <= seconds <= 8.0, seconds  # 90 frames on the device's clock, plus the device's start
assert rms > 0.01, rms
assert peak < 0.95, peak
seconds, rms, peak = measure(sys.argv[2])
print(f"menu, music at 0: {seconds:.2f} s, RMS {rms:.4f}, peak {peak:.3f}")
assert peak == 0.0, peak
PY
