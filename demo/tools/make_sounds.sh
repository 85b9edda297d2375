#!/usr/bin/env bash
# Makes the demo's sounds (a looping theme, the intro's jingle, a button click) and the test
# fixture tone. The tunes are our own, synthesised note by note with Python's standard library;
# ffmpeg packs the longer ones as Ogg Vorbis, which SDL_mixer loads like a WAV file. No network.
# The outputs are committed, so a build never runs this.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RES="$ROOT/demo/resources/common"
FIXTURES="$ROOT/tests/fixtures/media"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

command -v ffmpeg >/dev/null || { echo "ffmpeg is missing" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing" >&2; exit 1; }
mkdir -p "$RES/music" "$RES/sounds" "$RES/video" "$FIXTURES"

python3 - "$TMP" "$RES/sounds/click.wav" <<'PY'
import math, struct, sys, wave

RATE = 22050
tmp, click_path = sys.argv[1], sys.argv[2]

def freq(name):
    """Equal-tempered frequency of a note such as C5 or F#3 (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)

def mix_note(buf, start, length, f, amp, decay, harmonics):
    """Adds a plucked note (fast attack, exponential decay) into buf."""
    first = int(start * RATE)
    count = int(length * RATE)
    attack = int(0.008 * RATE)
    for i in range(count):
        if first + i >= len(buf):
            break
        t = i / RATE
        env = min(1.0, i / attack) * math.exp(-t * decay)
        s = sum(a * math.sin(2 * math.pi * f * k * t) for k, a in harmonics)
        buf[first + i] += amp * env * s

def write(path, buf):
    peak = max(1e-9, max(abs(x) for x in buf))
    scale = 0.85 * 32767 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(x * scale)) for x in buf))

BELL = [(1, 1.0), (2, 0.35), (3, 0.12)]
SOFT = [(1, 1.0), (2, 0.15)]

# Theme: four bars at 120 beats a minute, eighth notes of 0.25 s, 8 s in all; every note has
# died away before the end, so the loop joins without a click.
EIGHTH = 0.25
melody = [("C5", 1), ("E5", 1), ("G5", 1), ("E5", 1), ("A5", 2), ("G5", 2),
          ("F5", 1), ("A5", 1), ("G5", 1), ("F5", 1), ("E5", 2), ("C5", 2),
          ("D5", 1), ("E5", 1), ("F5", 1), ("D5", 1), ("E5", 1), ("G5", 1), ("C6", 2),
          ("B4", 1), ("D5", 1), ("G5", 1), ("F5", 1), ("E5", 2), ("C5", 2)]
bass = [("C3", 4), ("G3", 4), ("F3", 4), ("C3", 4), ("D3", 4), ("G3", 4), ("G2", 4), ("C3", 4)]
theme = [0.0] * int(8 * RATE)
t = 0.0
for name, eighths in melody:
    mix_note(theme, t, min(eighths * EIGHTH + 0.3, 8 - t), freq(name), 0.5, 5.0, BELL)
    t += eighths * EIGHTH
t = 0.0
for name, eighths in bass:
    mix_note(theme, t, eighths * EIGHTH, freq(name), 0.35, 3.0, SOFT)
    t += eighths * EIGHTH
write(f"{tmp}/theme.wav", theme)

# Intro jingle: a rising arpeggio and a closing chord, 4 s like the intro video.
jingle = [0.0] * int(4 * RATE)
for i, name in enumerate(["C4", "E4", "G4", "C5", "E5", "G5"]):
    mix_note(jingle, 0.3 + i * 0.22, 1.2, freq(name), 0.4, 3.0, BELL)
for name in ["C5", "E5", "G5", "C6"]:
    mix_note(jingle, 1.9, 2.0, freq(name), 0.3, 1.8, BELL)
write(f"{tmp}/intro.wav", jingle)

# Click: a short falling "pop".
click = []
n = int(0.09 * RATE)
phase = 0.0
for i in range(n):
    t = i / RATE
    f = 950 - 4500 * t
    phase += 2 * math.pi * f / RATE
    click.append(math.sin(phase) * math.exp(-t * 45))
write(click_path, click)
PY

ogg() { ffmpeg -nostdin -loglevel error -y -i "$1" -map_metadata -1 -c:a libvorbis -q:a 3 -bitexact "$2"; }
ogg "$TMP/theme.wav" "$RES/music/theme.ogg"
ogg "$TMP/intro.wav" "$RES/video/intro.ogg"

# Test fixture: one second of a 440 Hz tone, 22050 Hz mono 16-bit PCM.
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" \
  -map_metadata -1 -c:a pcm_s16le -bitexact "$FIXTURES/tone_1s.wav"

echo "sounds written under $RES and $FIXTURES"
