#!/usr/bin/env bash
# Speaks the adventure's voice lines and writes their catalogues, and synthesises the activity
# sound effects. Voice lines: every row of lines.tsv is spoken by espeak-ng in Spanish and in
# English, converted by sox to 16 kHz mono Ogg Vorbis, and listed in the catalogue of its
# language (resources/<lang>/dialogs/lumo.txt, Latin-1, the encoding the engine's fonts draw).
# Effects: short tones made with Python's standard library, packed by sox the same way.
# sox writes a random Ogg stream serial number; it is replaced by a fixed one (with the page
# checksums made again) and dithering is off, so running the script again gives the same bytes. No network.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RES="$ROOT/demo/resources"
TOOLS="$ROOT/demo/tools"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

for tool in espeak-ng sox python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

# Ogg pages carry the stream serial at bytes 14-17 and a CRC-32 (polynomial 0x04C11DB7, no
# reflection) at bytes 22-25 computed with those four bytes zeroed.
fix_ogg() {
  python3 - "$1" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
table = []
for i in range(256):
    r = i << 24
    for _ in range(8):
        r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
    table.append(r & 0xFFFFFFFF)
pos = 0
while pos < len(data):
    assert data[pos:pos + 4] == b"OggS", "not an Ogg page"
    nseg = data[pos + 26]
    size = 27 + nseg + sum(data[pos + 27:pos + 27 + nseg])
    data[pos + 14:pos + 18] = (0x4C554D4F).to_bytes(4, "little")
    data[pos + 22:pos + 26] = b"\0\0\0\0"
    crc = 0
    for b in data[pos:pos + size]:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ table[(crc >> 24) ^ b]
    data[pos + 22:pos + 26] = crc.to_bytes(4, "little")
    pos += size
open(path, "wb").write(bytes(data))
PY
}

to_ogg() {  # in.wav out.ogg: 16 kHz mono, quality 0 (about 45 kbit/s peak), peaks at -1 dB
  sox -D "$1" -r 16000 -c 1 -C 0 "$2" norm -1
  fix_ogg "$2"
}

# ---------------------------------------------------------------------------------------------
# Voice lines and catalogues

declare -A VOICE=([es]=es [en]=en-gb)
for lang in es en; do
  dir="$RES/$lang/dialogs"
  mkdir -p "$dir/voices"
  python3 - "$TOOLS/lines.tsv" "$lang" "$dir/lumo.txt" "$TMP/$lang.list" <<'PY'
import sys
table, lang, catalogue, speech = sys.argv[1:5]
column = 7 if lang == "es" else 8
out, say = [], []
for line in open(table, encoding="utf-8"):
    if line.startswith("#") or not line.strip():
        continue
    f = [x if x != "-" else "" for x in line.rstrip("\n").split("\t")]
    group, code, actor, final, sentence, colour, nexttime = f[:7]
    text = f[column]
    voice = "voices/%s.ogg" % code.lower()
    fields = [group, code, text, actor, final, sentence, colour, voice, "", nexttime]
    out.append(";".join('"%s"' % x for x in fields))
    say.append("%s\t%s" % (code.lower(), text))
with open(catalogue, "w", encoding="latin-1", newline="\n") as c:
    c.write("\n".join(out) + "\n")
with open(speech, "w", encoding="utf-8") as s:
    s.write("\n".join(say) + "\n")
PY
  while IFS=$'\t' read -r code text; do
    espeak-ng -v "${VOICE[$lang]}" -s 150 -w "$TMP/line.wav" "$text"
    to_ogg "$TMP/line.wav" "$dir/voices/$code.ogg"
  done < "$TMP/$lang.list"
done

# ---------------------------------------------------------------------------------------------
# Activity sound effects (the file names the activities ask for)

FX="$RES/common/actividades/fx"
mkdir -p "$FX"
python3 - "$TMP" <<'PY'
import math, struct, sys, wave
RATE = 22050
tmp = sys.argv[1]

def write(name, samples):
    with wave.open("%s/%s.wav" % (tmp, name), "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))

def tones(notes, decay=6.0):
    """Notes as (frequency, start s, length s), mixed, each plucked with an exponential decay."""
    total = max(start + length for _, start, length in notes)
    buf = [0.0] * int(total * RATE)
    for f, start, length in notes:
        first = int(start * RATE)
        for i in range(int(length * RATE)):
            t = i / RATE
            buf[first + i] += 0.5 * math.sin(2 * math.pi * f * t) * math.exp(-t * decay)
    return buf

def sweep(f0, f1, length, decay):
    buf, phase = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += 2 * math.pi * (f0 + (f1 - f0) * t / length) / RATE
        buf.append(0.8 * math.sin(phase) * math.exp(-t * decay))
    return buf

write("acierto", tones([(659, 0, 0.3), (784, 0.1, 0.3), (1047, 0.2, 0.45)]))
write("fallo", sweep(330, 160, 0.45, 4))
write("Sel", sweep(1200, 1500, 0.06, 30))
write("Boing", sweep(180, 520, 0.25, 8))
write("Dado", [0.6 * math.sin(2 * math.pi * 90 * i / RATE) * (1 if (i // 700) % 2 else 0.3) for i in range(int(0.6 * RATE))])
write("Ficha", sweep(700, 500, 0.08, 25))
write("golpe", sweep(140, 60, 0.15, 20))
write("nace", sweep(400, 900, 0.2, 10))
write("muere", sweep(900, 400, 0.2, 10))
write("campana", tones([(880, 0, 0.9), (1320, 0, 0.9)], 4.0))
PY
for name in acierto fallo Sel Boing Dado Ficha golpe nace muere campana; do
  to_ogg "$TMP/$name.wav" "$FX/$name.ogg"
done

du -sh "$RES/es/dialogs" "$RES/en/dialogs" "$FX"
