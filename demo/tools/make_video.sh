#!/usr/bin/env bash
# Makes the demo's intro clip and the tiny test clip as MPEG-1 system streams (mpeg1video, no
# audio track: the engine plays a video's sound from a separate file). Both pictures are drawn
# by ffmpeg's own sources and filters, so the content is ours. Needs ffmpeg with libfreetype and
# fonts-dejavu-core; no network. The outputs are committed, so a build never runs this.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="$ROOT/demo/resources/common/video"
FIXTURES="$ROOT/tests/fixtures/media"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

command -v ffmpeg >/dev/null || { echo "ffmpeg is missing" >&2; exit 1; }
[ -f "$FONT" ] || { echo "missing $FONT (package fonts-dejavu-core)" >&2; exit 1; }
mkdir -p "$OUT" "$FIXTURES"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# smpeg reads these streams cleanly only with the Video CD mux rate: at ffmpeg's default rate
# (written into the system header's rate bound too) it warns of pictures before the sequence
# header and draws none, and a clip made of a single GOP does not open. The authoring guide's
# "Making a video" gives the same commands for a game's own videos.
mpeg1() {  # filter graph source, seconds, quality, output
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "$1" -t "$2" -an -map_metadata -1 \
    -c:v mpeg1video -q:v "$3" -g 12 -bf 0 -pix_fmt yuv420p -r 25 -bitexact \
    -f mpeg -muxrate 1411200 "$4"
}

# Intro, 4 s at 320x240: a sky with the sun rising out of the sea, the title fading in, then a fade
# to black. The sun and the sea are drawn pixel by pixel with geq.
SUN='lt(hypot(X-265,Y-(200-22*T)),26)'
SKY_R="if(gt(Y,170),47,if($SUN,255,110+Y*0.5))"
SKY_G="if(gt(Y,170),164+10*sin(X/9+T*4),if($SUN,215,195+Y*0.2))"
SKY_B="if(gt(Y,170),217,if($SUN,70,245))"
TITLE="drawtext=fontfile=$FONT:text='Lumo':fontsize=64:fontcolor=0xFFD23F:borderw=5:bordercolor=0x2B3A67"
TITLE="$TITLE:x=(w-text_w)/2-30:y=40:alpha='min(1,max(0,t-0.8))'"
# The subtitle comes from a file: an apostrophe cannot be quoted safely inside the filter graph.
printf '%s' "La isla de Lumo  -  Lumo's Island" > "$TMP/subtitle.txt"
SUB="drawtext=fontfile=$FONT:textfile=$TMP/subtitle.txt:fontsize=16:fontcolor=white"
SUB="$SUB:borderw=2:bordercolor=0x2B3A67:x=(w-text_w)/2:y=200:alpha='min(1,max(0,t-1.8))'"
mpeg1 "color=c=black:s=320x240:r=25:d=4,format=yuv444p,geq=r='$SKY_R':g='$SKY_G':b='$SKY_B',$TITLE,$SUB,fade=t=out:st=3.4:d=0.6" \
  4 5 "$OUT/intro.mpg"

# Test clip, 1 s at 160x120: ffmpeg's test pattern with a frame counter.
mpeg1 "testsrc=s=160x120:r=25:d=1" 1 6 "$FIXTURES/tiny.mpg"

ls -l "$OUT/intro.mpg" "$FIXTURES/tiny.mpg"
