#!/usr/bin/env bash
# Draws the pictures of the demo's adventure and its eight activities: scene backgrounds and
# idle layers, Lumo (the player) in eight directions, Nilo the fisherman, Pico the parrot (the
# helper), inventory objects, cursors, the in-game menu and the activity boards and pieces.
# Needs ImageMagick (convert) and fonts-dejavu-core; no network. The outputs are committed, so
# a build never runs this; running it again gives the same bytes.
#
#   demo/tools/make_adventure.sh            (from anywhere)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RES="$ROOT/demo/resources"
CONVERT="${CONVERT:-convert}"
BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

command -v "$CONVERT" >/dev/null || { echo "ImageMagick convert is missing" >&2; exit 1; }
[ -f "$BOLD" ] || { echo "missing font $BOLD (package fonts-dejavu-core)" >&2; exit 1; }

ADV="$RES/common/images/adv"
ACT="$RES/common/images/act"
PLAYERS="$RES/common/players"
mkdir -p "$ADV" "$ACT" "$PLAYERS" "$RES/es/images/act" "$RES/en/images/act"

NAVY='#2B3A67'

# Same writer as make_assets.sh: 32-bit PNG, no time stamps, best compression.
save() {
  local out="${*: -1}"
  "$CONVERT" "${@:1:$#-1}" -strip -define png:compression-level=9 \
    -define png:exclude-chunks=date,time "PNG32:$out"
}
# Opaque pictures with a small palette: 8-bit indexed PNG keeps the backgrounds small.
save_flat() {
  local out="${*: -1}"
  "$CONVERT" "${@:1:$#-1}" -background white -alpha remove -strip +dither -colors 64 \
    -define png:compression-level=9 -define png:exclude-chunks=date,time "PNG8:$out"
}

# ---------------------------------------------------------------------------------------------
# Beach: a world 1200 pixels wide. The background is a layer at x 0, so the scene scrolls.

beach() {
  save_flat -size 1200x600 gradient:'#7CCBF7'-'#DDF3FF' \
    -fill '#2F9BD6' -draw "rectangle 0,250 1200,335" \
    -fill '#5BC0EB' -draw "rectangle 0,250 1200,258" \
    -fill '#F2D58E' -draw "rectangle 0,330 1200,600" \
    -fill '#E8C66F' -draw "ellipse 300,520 160,30 0,360" -draw "ellipse 900,560 200,26 0,360" \
    -fill '#FFE15A' -stroke '#FFB703' -strokewidth 4 -draw "circle 1080,80 1080,40" -stroke none \
    -fill white -draw "circle 160,90 160,62" -draw "circle 200,80 200,45" -draw "circle 240,96 240,70" \
    -draw "roundrectangle 130,88 270,120 16,16" \
    -draw "circle 700,70 700,50" -draw "circle 730,62 730,36" -draw "roundrectangle 680,66 770,92 12,12" \
    -fill '#8B5A2B' -draw "polygon 590,420 606,420 624,250 610,248" \
    -fill '#3FA34D' -draw "ellipse 580,250 50,15 0,360" -draw "ellipse 650,248 50,15 0,360" \
    -draw "ellipse 616,230 15,36 0,360" \
    -fill '#7D8491' -draw "ellipse 1110,380 90,70 0,360" -fill '#9AA1AD' -draw "ellipse 1090,360 50,36 0,360" \
    -fill '#C9A35C' -draw "rectangle 1160,350 1168,440" -fill '#E9C46A' -stroke "$NAVY" -strokewidth 2 \
    -draw "polygon 1130,352 1190,352 1198,368 1190,384 1130,384" -stroke none \
    -fill "$NAVY" -draw "polygon 1150,360 1175,360 1175,356 1185,368 1175,380 1175,376 1150,376" \
    -fill '#E76F51' -draw "polygon 290,520 330,470 370,520" -fill '#F4A261' -draw "rectangle 300,520 360,545" \
    -fill '#6D597A' -draw "ellipse 470,520 26,10 0,360" -fill '#D62828' -draw "ellipse 470,505 22,14 0,360" \
    -fill '#2A9D8F' -draw "polygon 760,540 760,500 770,480 780,500 780,540" -fill '#E9F5DB' -draw "rectangle 764,474 776,482" \
    -fill '#BC6C25' -draw "rectangle 880,470 980,530" -fill none -stroke '#6B4226' -strokewidth 2 \
    -draw "line 880,490 980,490" -draw "line 880,510 980,510" -draw "line 905,470 905,530" \
    -draw "line 930,470 930,530" -draw "line 955,470 955,530" \
    "$ADV/beach_bg.png"
  # Waves: three frames of a strip laid side by side, drawn over the shore line.
  local frames=() k shift
  for k in 0 1 2; do
    shift=$((k * 20))
    local draw=() x
    for x in $(seq -60 60 1200); do
      draw+=(-draw "arc $((x + shift)),2 $((x + shift + 50)),22 200,340")
    done
    frames+=("(" -size 1200x24 xc:none -fill none -stroke 'rgba(255,255,255,0.85)' -strokewidth 3 "${draw[@]}" ")")
  done
  save "${frames[@]}" +append "$ADV/waves.png"
  # Gulls: two wing positions.
  save "(" -size 70x30 xc:none -fill none -stroke "$NAVY" -strokewidth 3 \
         -draw "arc 4,8 34,28 200,340" -draw "arc 34,8 64,28 200,340" ")" \
       "(" -size 70x30 xc:none -fill none -stroke "$NAVY" -strokewidth 3 \
         -draw "arc 4,2 34,22 20,160" -draw "arc 34,2 64,22 20,160" ")" +append "$ADV/gulls.png"
  # Lumo's boat, a layer over the shore: bare, and with its sail for the ending, when it sails
  # away (the layer is placed at 60,240 of the beach).
  local hull=(-fill '#8B5A2B' -draw "polygon 10,90 170,90 145,128 35,128"
              -fill '#A86B36' -draw "polygon 20,90 160,90 154,100 26,100"
              -stroke "$NAVY" -strokewidth 3 -draw "line 90,90 90,10" -stroke none)
  save -size 180x130 xc:none "${hull[@]}" "$ADV/boat.png"
  # Lumo sails too: he stands in the boat, left of the mast, his legs behind the hull.
  local sailor=(-stroke "$NAVY" -strokewidth 2 -fill '#FF9F1C' -draw "roundrectangle 40,66 68,100 9,9"
                -fill '#F1C27D' -draw "circle 54,50 54,36" -fill '#6B4226' -draw "ellipse 56,38 15,7 0,360"
                -stroke none -fill "$NAVY" -draw "circle 47,50 47,53" -stroke "$NAVY" -fill none -draw "line 44,58 50,58")
  save -size 180x130 xc:none "${sailor[@]}" "${hull[@]}" -fill '#F1FAEE' -stroke "$NAVY" -strokewidth 3 \
    -draw "polygon 94,14 94,84 158,84" -fill '#E63946' -stroke none \
    -draw "polygon 96,50 127,50 138,62 96,62" "$ADV/boat_sail.png"
  # The key half buried in the sand.
  save -size 48x28 xc:none -fill '#E8C66F' -draw "ellipse 24,22 22,6 0,360" \
    -fill '#FFC300' -stroke '#9C6B00' -strokewidth 2 -draw "circle 12,12 12,4" \
    -draw "rectangle 18,10 44,14" -draw "rectangle 36,14 40,20" -stroke none -fill '#E8C66F' \
    -draw "circle 12,12 12,9" "$ADV/key_sand.png"
}

# ---------------------------------------------------------------------------------------------
# Village: one screen, 800 by 600.

village() {
  save_flat -size 800x600 gradient:'#9AD6F9'-'#E9F7FF' \
    -fill '#6CC24A' -draw "ellipse 400,330 520,60 180,360" \
    -fill '#C9B79C' -draw "rectangle 0,330 800,600" \
    -fill '#B8A486' -draw "ellipse 200,480 150,30 0,360" -draw "ellipse 620,540 170,30 0,360" \
    -fill '#F4A261' -stroke "$NAVY" -strokewidth 3 -draw "rectangle 60,190 270,340" \
    -fill '#E76F51' -draw "polygon 40,195 165,110 290,195" \
    -fill '#FFF3B0' -draw "rectangle 200,230 245,270" \
    -fill '#A8DADC' -draw "rectangle 380,170 560,330" -fill '#457B9D' -draw "polygon 365,175 470,100 575,175" \
    -fill '#FFF3B0' -draw "rectangle 400,200 440,240" -draw "rectangle 500,200 540,240" \
    -fill '#6B4226' -draw "rectangle 450,260 490,330" \
    -fill '#6B4226' -draw "rectangle 300,250 306,340" -draw "rectangle 350,250 356,340" \
    -fill '#FFE8B0' -draw "rectangle 290,230 366,292" -stroke none \
    -fill "$NAVY" -draw "rectangle 300,240 356,244" -draw "rectangle 300,252 340,256" -draw "rectangle 300,264 350,268" \
    -fill '#6D6875' -draw "rectangle 636,110 642,330" \
    -fill '#2A9D8F' -stroke "$NAVY" -strokewidth 3 -draw "rectangle 660,360 790,420" -stroke none \
    -fill '#E63946' -draw "polygon 650,360 800,360 790,335 660,335" \
    -fill '#6B4226' -draw "rectangle 596,396 604,470" -fill '#FFD23F' -stroke "$NAVY" -strokewidth 2 \
    -draw "ellipse 600,388 22,18 180,360" -draw "line 578,388 622,388" -stroke none \
    -fill '#F4A261' -stroke "$NAVY" -strokewidth 2 -draw "rectangle 10,350 36,460" -stroke none \
    -fill "$NAVY" -draw "polygon 30,398 14,405 30,412" -draw "rectangle 22,403 32,407" \
    "$ADV/village_bg.png"
  # Flag: three frames of a waving pennant.
  local frames=() k
  for k in 0 1 2; do
    local a=$((k * 4))
    frames+=("(" -size 70x46 xc:none -fill '#FFD23F' -stroke "$NAVY" -strokewidth 2
             -draw "polygon 2,4 34,$((4 + a)) 66,4 66,34 34,$((34 + a)) 2,34" ")")
  done
  save "${frames[@]}" +append "$ADV/flag.png"
  # The shed door, closed and open: the shed is empty once open, since Lumo takes the sail as
  # the door opens.
  save -size 64x92 xc:none -fill '#8B5A2B' -stroke "$NAVY" -strokewidth 3 -draw "rectangle 2,2 61,89" \
    -fill none -stroke '#6B4226' -draw "line 20,4 20,88" -draw "line 42,4 42,88" \
    -fill '#FFC300' -stroke "$NAVY" -strokewidth 2 -draw "circle 50,48 50,43" "$ADV/door_closed.png"
  save -size 64x92 xc:none -fill '#3A2A1A' -stroke "$NAVY" -strokewidth 3 -draw "rectangle 2,2 61,89" \
    "$ADV/door_open.png"
  # The author's sign: a small question mark board.
  save -size 36x36 xc:none -fill '#FFFFFF' -stroke "$NAVY" -strokewidth 2 -draw "roundrectangle 1,1 34,34 6,6" \
    -stroke none -fill '#E63946' -font "$BOLD" -pointsize 24 -gravity center -annotate +0+0 "?" \
    "$ADV/author_sign.png"
}

# ---------------------------------------------------------------------------------------------
# Characters. Directions: 0 up, then clockwise to 7 up-left. Each direction's sheet holds nine
# frames side by side, 64x128 each: walk 0-3, stand 4, talk 5-6, take 7-8.

DX=(0 1 1 1 0 -1 -1 -1)
DY=(-1 -1 0 1 1 1 0 -1)

figure() {  # shirt colour, hair colour, direction, pose(walk0..3|stand|talk0|talk1|take0|take1) -> convert args
  local shirt="$1" hair="$2" d="$3" pose="$4"
  local dx=${DX[$d]} dy=${DY[$d]}
  local body=0 legl=0 legr=0 mouth=closed arm=0
  case "$pose" in
    walk0) legl=-8; legr=8 ;; walk1) legl=0; legr=0; body=-2 ;;
    walk2) legl=8; legr=-8 ;; walk3) legl=0; legr=0; body=-2 ;;
    talk1) mouth=open ;;
    take0) body=10; arm=20 ;; take1) body=18; arm=30 ;;
  esac
  local hx=$((32 + dx * 3)) hy=$((34 + body))
  local args=(-size 64x128 xc:none -stroke "$NAVY" -strokewidth 2
    -fill '#3D405B' -draw "roundrectangle $((22 + legl)),88 $((30 + legl)),124 3,3"
    -draw "roundrectangle $((34 + legr)),88 $((42 + legr)),124 3,3"
    -fill "$shirt" -draw "roundrectangle 16,$((56 + body)) 48,$((96 + body / 2)) 10,10"
    -fill '#F1C27D' -draw "roundrectangle $((44 + dx * 2)),$((62 + body)) $((52 + dx * 2)),$((86 + body + arm)) 4,4"
    -draw "roundrectangle $((12 + dx * 2)),$((62 + body)) $((20 + dx * 2)),$((86 + body + arm)) 4,4"
    -draw "circle $hx,$hy $hx,$((hy - 20))"
    -fill "$hair" -draw "ellipse $((hx - dx * 4)),$((hy - 14 - (dy < 0 ? -4 : 0))) 20,$((dy < 0 ? 14 : 9)) 0,360")
  if [ "$dy" -ge 0 ] || [ "$dx" -ne 0 ]; then   # the face shows unless the figure looks straight up
    local ex1=$((hx - 7 + dx * 5)) ex2=$((hx + 7 + dx * 5)) ey=$((hy + 1 + (dy > 0 ? 2 : 0)))
    args+=(-stroke none -fill "$NAVY")
    [ "$dx" -le 0 ] || [ "$dy" -ne 0 ] && args+=(-draw "circle $ex1,$ey $ex1,$((ey + 3))")
    [ "$dx" -ge 0 ] || [ "$dy" -ne 0 ] && args+=(-draw "circle $ex2,$ey $ex2,$((ey + 3))")
    local mx=$((hx + dx * 6)) my=$((hy + 10))
    if [ "$mouth" = open ]; then
      args+=(-fill '#C1121F' -draw "ellipse $mx,$my 5,4 0,360")
    else
      args+=(-fill none -stroke "$NAVY" -strokewidth 2 -draw "line $((mx - 4)),$my $((mx + 4)),$my")
    fi
  fi
  printf '%s\n' "${args[@]}"
}

sheet() {  # out, shirt, hair, direction
  local out="$1" shirt="$2" hair="$3" d="$4" frames=() pose
  for pose in walk0 walk1 walk2 walk3 stand talk0 talk1 take0 take1; do
    mapfile -t a < <(figure "$shirt" "$hair" "$d" "$pose")
    frames+=("(" "${a[@]}" ")")
  done
  save "${frames[@]}" +append "$out"
}

characters() {
  local d
  for d in 0 1 2 3 4 5 6 7; do sheet "$PLAYERS/lumo_$d.png" '#FF9F1C' '#6B4226' "$d"; done
  # Nilo faces the player (direction 5): stand, talk, talk.
  local frames=() pose
  for pose in stand talk0 talk1; do
    mapfile -t a < <(figure '#457B9D' '#EDEDED' 5 "$pose")
    frames+=("(" "${a[@]}" -stroke "$NAVY" -strokewidth 2 -fill '#FFD23F' -draw "polygon 8,18 56,18 44,4 20,4" ")")
  done
  save "${frames[@]}" +append "$PLAYERS/nilo.png"
}

# Pico the parrot: sitting (hidden state), appearing (3 frames), talking (2), silent, vanishing.
parrot_frame() {  # scale percent, beak open (0/1)
  local s="$1" beak="$2"
  local r=$((22 * s / 100)) cx=40 cy=$((80 - 22 * s / 100 - 4))
  local args=(-size 80x80 xc:none -stroke "$NAVY" -strokewidth 2
    -fill '#6B4226' -draw "rectangle 4,74 76,79")
  if [ "$s" -gt 0 ]; then
    args+=(-fill '#2ECC71' -draw "ellipse $cx,$cy $r,$((r + r / 3)) 0,360"
      -fill '#E63946' -draw "ellipse $cx,$((cy - r)) $((r * 2 / 3)),$((r * 2 / 3)) 0,360"
      -fill white -draw "circle $((cx + r / 3)),$((cy - r - 2)) $((cx + r / 3)),$((cy - r - 2 - r / 6))"
      -fill '#FFB703' -draw "polygon $((cx + r / 2)),$((cy - r + 2)) $((cx + r)),$((cy - r + 4 + beak * 6)) $((cx + r / 2)),$((cy - r + 8))")
  fi
  printf '%s\n' "${args[@]}"
}

parrot() {
  local frames=() spec
  for spec in "100 0" "0 0" "40 0" "75 0" "100 1" "100 0" "75 0" "40 0" "0 0"; do
    mapfile -t a < <(parrot_frame $spec)
    frames+=("(" "${a[@]}" ")")
  done
  # 0 sitting, 1-3 appearing, 4-5 talking, 6-8 vanishing (frame 5 is also the silent pose)
  save "${frames[@]}" +append "$PLAYERS/pico.png"
}

# ---------------------------------------------------------------------------------------------
# Interface: text box strip, inventory panel and objects, menu button, cursors.

interface() {
  save -size 800x110 xc:none -fill '#0F1428' -stroke '#FFD23F' -strokewidth 3 \
    -draw "roundrectangle 6,4 793,105 18,18" "$ADV/textbox.png"
  save -size 230x74 xc:none -fill 'rgba(255,248,231,0.85)' -stroke "$NAVY" -strokewidth 3 \
    -draw "roundrectangle 2,2 227,71 14,14" -fill 'rgba(43,58,103,0.12)' -strokewidth 1 \
    -draw "roundrectangle 12,7 74,67 8,8" -draw "roundrectangle 84,7 146,67 8,8" \
    -draw "roundrectangle 156,7 218,67 8,8" "$ADV/inventory.png"
  local sel
  for sel in "" _sel; do
    local glow=()
    [ -n "$sel" ] && glow=(-fill 'rgba(255,210,63,0.6)' -stroke none -draw "circle 28,28 28,2")
    save -size 56x56 xc:none "${glow[@]}" -fill '#FFC300' -stroke '#9C6B00' -strokewidth 3 \
      -draw "circle 16,28 16,16" -draw "rectangle 26,25 52,31" -draw "rectangle 42,31 46,40" \
      -draw "rectangle 34,31 38,37" -fill none -draw "circle 16,28 16,22" "$ADV/obj_key$sel.png"
    save -size 56x56 xc:none "${glow[@]}" -fill '#F1FAEE' -stroke "$NAVY" -strokewidth 3 \
      -draw "polygon 10,6 46,6 40,44 16,44" -draw "line 28,4 28,52" -fill '#E63946' -stroke none \
      -draw "rectangle 16,20 40,28" "$ADV/obj_sail$sel.png"
  done
  for sel in "" _sel; do
    local body='#3FA7F5'; [ -n "$sel" ] && body='#FFD23F'
    save -size 52x52 xc:none -fill "$body" -stroke "$NAVY" -strokewidth 3 -draw "roundrectangle 2,2 49,49 12,12" \
      -stroke none -fill "$NAVY" -draw "rectangle 13,15 39,19" -draw "rectangle 13,24 39,28" \
      -draw "rectangle 13,33 39,37" "$ADV/btn_menu$sel.png"
    # The way back from an activity: an arrow pointing left.
    save -size 52x52 xc:none -fill "$body" -stroke "$NAVY" -strokewidth 3 -draw "roundrectangle 2,2 49,49 12,12" \
      -stroke none -fill "$NAVY" -draw "polygon 10,26 26,11 26,20 42,20 42,32 26,32 26,41" "$ADV/btn_leave$sel.png"
  done
  # Cursors: walk (an arrow to the right, and one to the left for a way out on a left edge),
  # look (an eye), speak (a bubble), take (a grabbing hand).
  save -size 32x32 xc:none -fill '#FFD23F' -stroke '#1E1E1E' -strokewidth 2 \
    -draw "polygon 2,11 18,11 18,3 30,16 18,29 18,21 2,21" "$ADV/cursor_walk.png"
  save -size 32x32 xc:none -fill '#FFD23F' -stroke '#1E1E1E' -strokewidth 2 \
    -draw "polygon 29,11 13,11 13,3 1,16 13,29 13,21 29,21" "$ADV/cursor_walk_left.png"
  save -size 32x32 xc:none -fill white -stroke '#1E1E1E' -strokewidth 2 -draw "ellipse 16,16 14,9 0,360" \
    -fill '#2A9D8F' -draw "circle 16,16 16,10" -fill '#1E1E1E' -draw "circle 16,16 16,13" "$ADV/cursor_look.png"
  save -size 32x32 xc:none -fill white -stroke '#1E1E1E' -strokewidth 2 -draw "roundrectangle 2,3 29,22 8,8" \
    -draw "polygon 8,21 14,21 6,30" -stroke none -fill '#1E1E1E' -draw "circle 9,12 9,10" \
    -draw "circle 16,12 16,10" -draw "circle 23,12 23,10" "$ADV/cursor_talk.png"
  save -size 32x32 xc:none -fill '#FFD23F' -stroke '#1E1E1E' -strokewidth 2 \
    -draw "roundrectangle 5,10 27,30 6,6" -draw "roundrectangle 7,4 12,16 2,2" -draw "roundrectangle 13,2 18,16 2,2" \
    -draw "roundrectangle 19,4 24,16 2,2" "$ADV/cursor_take.png"
  # No cursor: the picture the crabs' spade asks for (a name of one blank) while it is drawn.
  save -size 1x1 xc:none "$ADV/cursor_none.png"
  # The in-game menu's panel.
  save -size 800x600 xc:'rgba(0,0,0,0.55)' -fill '#FFF8E7' -stroke '#A66CFF' -strokewidth 8 \
    -draw "roundrectangle 30,110 770,585 36,36" "$ADV/gamemenu_bg.png"
}

# ---------------------------------------------------------------------------------------------
# Activities. Every board is a full screen; the pieces are small.

# The text of a language folder: the Spanish one for es, else the English one.
in_language() {  # lang, Spanish text, English text
  if [ "$1" = es ]; then echo "$2"; else echo "$3"; fi
}

board() {  # out, top colour, bottom colour, extra draw args...
  local out="$1" top="$2" bottom="$3"; shift 3
  save_flat -size 800x600 gradient:"$top"-"$bottom" "$@" "$out"
}

shell() {  # out, colour, highlight (none|sel|ok)
  local glow=()
  case "$3" in sel) glow=(-fill 'rgba(255,210,63,0.7)' -stroke none -draw "circle 32,32 32,1") ;;
               ok) glow=(-fill 'rgba(60,176,67,0.6)' -stroke none -draw "circle 32,32 32,1") ;; esac
  save -size 64x64 xc:none "${glow[@]}" -fill "$2" -stroke "$NAVY" -strokewidth 2 \
    -draw "polygon 32,6 58,48 6,48" -fill none -draw "line 32,8 20,46" -draw "line 32,8 44,46" \
    -draw "line 32,8 32,48" -fill "$2" -draw "roundrectangle 24,46 40,56 3,3" "$1"
}

star() {  # out, colour, highlight
  local glow=()
  case "$3" in sel) glow=(-fill 'rgba(255,210,63,0.7)' -stroke none -draw "circle 32,32 32,1") ;;
               ok) glow=(-fill 'rgba(60,176,67,0.6)' -stroke none -draw "circle 32,32 32,1") ;; esac
  save -size 64x64 xc:none "${glow[@]}" -fill "$2" -stroke "$NAVY" -strokewidth 2 \
    -draw "polygon 32,4 39,24 60,24 43,37 50,58 32,45 14,58 21,37 4,24 25,24" "$1"
}

fish() {  # out, colour, size
  local w="$3" h=$(( $3 * 5 / 8 ))
  save -size "${w}x${h}" xc:none -fill "$2" -stroke "$NAVY" -strokewidth 2 \
    -draw "ellipse $((w * 9 / 20)),$((h / 2)) $((w * 7 / 20)),$((h * 2 / 5)) 0,360" \
    -draw "polygon $((w * 3 / 4)),$((h / 2)) $((w - 2)),4 $((w - 2)),$((h - 4))" \
    -fill "$NAVY" -draw "circle $((w / 4)),$((h * 2 / 5)) $((w / 4)),$((h * 2 / 5 + 3))" "$1"
}

# A keyboard key seen from above, 48x44 at (x, y), appended to the array `keys`: a skirt, the
# lighter top face set back from its front edge, and an arrow on the face. A lit key has an
# orange rim (not the colour of a fish); a dim one is grey.
key_cap() {  # x, y, arrow (left|right|up|down), lit|dim
  local x="$1" y="$2" skirt='#ADB5BD' face='#F8F9FA' ink="$NAVY" rim='#FB8500'
  [ "$4" = dim ] && { skirt='#6C757D'; face='#ADB5BD'; ink='#6C757D'; rim='#495057'; }
  local cx=$((x + 24)) cy=$((y + 18)) arrow
  case "$3" in
    left)  arrow="$((cx - 13)),$cy $((cx - 1)),$((cy - 11)) $((cx - 1)),$((cy - 5)) $((cx + 13)),$((cy - 5)) $((cx + 13)),$((cy + 5)) $((cx - 1)),$((cy + 5)) $((cx - 1)),$((cy + 11))" ;;
    right) arrow="$((cx + 13)),$cy $((cx + 1)),$((cy - 11)) $((cx + 1)),$((cy - 5)) $((cx - 13)),$((cy - 5)) $((cx - 13)),$((cy + 5)) $((cx + 1)),$((cy + 5)) $((cx + 1)),$((cy + 11))" ;;
    up)    arrow="$cx,$((cy - 11)) $((cx - 10)),$((cy - 1)) $((cx - 4)),$((cy - 1)) $((cx - 4)),$((cy + 10)) $((cx + 4)),$((cy + 10)) $((cx + 4)),$((cy - 1)) $((cx + 10)),$((cy - 1))" ;;
    down)  arrow="$cx,$((cy + 11)) $((cx - 10)),$((cy + 1)) $((cx - 4)),$((cy + 1)) $((cx - 4)),$((cy - 10)) $((cx + 4)),$((cy - 10)) $((cx + 4)),$((cy + 1)) $((cx + 10)),$((cy + 1))" ;;
  esac
  keys+=(-fill "$skirt" -stroke "$rim" -strokewidth 3 -draw "roundrectangle $x,$y $((x + 47)),$((y + 43)) 8,8"
         -fill "$face" -stroke none -draw "roundrectangle $((x + 6)),$((y + 3)) $((x + 41)),$((y + 34)) 6,6"
         -fill "$ink" -draw "polygon $arrow")
}

activities() {
  # Drag and drop: two buckets in the sand, shells to the pink one, stars to the orange one.
  board "$ACT/dd_bg.png" '#BDE7FF' '#F2D58E' -fill '#F2D58E' -draw "rectangle 0,260 800,600"
  local sel
  for sel in "" _sel; do
    local rim="$NAVY"; [ -n "$sel" ] && rim='#FFD23F'
    save -size 180x150 xc:none -fill '#FFAFCC' -stroke "$rim" -strokewidth 6 -draw "polygon 10,20 170,20 150,146 30,146" \
      -fill none -stroke "$NAVY" -strokewidth 3 -draw "arc 20,0 160,40 180,360" "$ACT/bucket_pink$sel.png"
    save -size 180x150 xc:none -fill '#FFB703' -stroke "$rim" -strokewidth 6 -draw "polygon 10,20 170,20 150,146 30,146" \
      -fill none -stroke "$NAVY" -strokewidth 3 -draw "arc 20,0 160,40 180,360" "$ACT/bucket_orange$sel.png"
  done
  shell "$ACT/shell.png" '#FFAFCC' none; shell "$ACT/shell_sel.png" '#FFAFCC' sel; shell "$ACT/shell_ok.png" '#FFAFCC' ok
  star "$ACT/star.png" '#FF9F1C' none; star "$ACT/star_sel.png" '#FF9F1C' sel; star "$ACT/star_ok.png" '#FF9F1C' ok

  # Card cycling: sixteen cards, four of each kind (fish, shells, stars, boats), and the back.
  # The activity deals its top row at y 15, under the subtitle strip and beside Pico: every card
  # picture carries a transparent band of CARD_DROP pixels above the card, so the whole table is
  # drawn that much lower and clear of both. A card's clickable area is its whole picture, band
  # included; only the hand is clickable and the band above it covers empty table.
  local CARD_DROP=150
  board "$ACT/cards_bg.png" '#2A9D8F' '#1D6F65' -fill 'rgba(255,255,255,0.15)' \
    -draw "roundrectangle 150,$((300 + CARD_DROP)) 610,$((420 + CARD_DROP)) 20,20"
  local drop=(-background none -gravity south -extent "96x$((76 + CARD_DROP))")
  save -size 96x76 xc:none -fill '#457B9D' -stroke white -strokewidth 3 -draw "roundrectangle 2,2 93,73 10,10" \
    -fill none -stroke 'rgba(255,255,255,0.5)' -draw "circle 48,38 48,20" "${drop[@]}" "$ACT/card_back.png"
  local colours=('#FF6B6B' '#FFD23F' '#5BC0EB' '#9BE564') k kind
  for k in $(seq 0 15); do
    kind=$((k / 4))
    local c="${colours[$((k % 4))]}" pic=()
    case $kind in
      0) pic=(-fill "$c" -stroke "$NAVY" -strokewidth 2 -draw "ellipse 42,38 22,14 0,360" -draw "polygon 60,38 80,24 80,52") ;;
      1) pic=(-fill "$c" -stroke "$NAVY" -strokewidth 2 -draw "polygon 48,12 70,58 26,58") ;;
      2) pic=(-fill "$c" -stroke "$NAVY" -strokewidth 2 -draw "polygon 48,8 54,28 74,28 58,40 64,62 48,50 32,62 38,40 22,28 42,28") ;;
      3) pic=(-fill "$c" -stroke "$NAVY" -strokewidth 2 -draw "polygon 20,46 76,46 66,62 30,62" -draw "polygon 48,12 48,44 70,44") ;;
    esac
    save -size 96x76 xc:none -fill white -stroke "$NAVY" -strokewidth 3 -draw "roundrectangle 2,2 93,73 10,10" \
      "${pic[@]}" "${drop[@]}" "$ACT/card_$(printf %02d "$k").png"
  done

  # Lane sorting: three lanes of 200 pixels on the left, each with its basket at the bottom, and
  # fish falling from the top. The fish are steered from the keyboard, not by clicks: the right
  # column, where no lane runs, holds a piece of keyboard, its four arrow keys drawn as key caps
  # with the two that steer lit, under words that say so; no fish and no basket ever cover them.
  # One board per language, for its words.
  local lang words keys=()
  key_cap 622 530 left lit; key_cap 676 530 down dim; key_cap 730 530 right lit; key_cap 676 480 up dim
  for lang in es en; do
    words=$(in_language "$lang" "Usa las flechas\ndel teclado" "Use the arrow\nkeys on your\nkeyboard")
    board "$RES/$lang/images/act/lanes_bg.png" '#90E0EF' '#0077B6' \
      -fill 'rgba(13,27,42,0.25)' -draw "rectangle 600,0 800,600" \
      -fill none -stroke 'rgba(255,255,255,0.4)' -strokewidth 3 -draw "line 200,0 200,480" -draw "line 400,0 400,480" \
      -stroke "$NAVY" -strokewidth 3 -fill '#FF6B6B' -draw "roundrectangle 20,480 180,590 20,20" \
      -fill '#FFD23F' -draw "roundrectangle 220,480 380,590 20,20" -fill '#9BE564' -draw "roundrectangle 420,480 580,590 20,20" \
      -fill '#343A40' -strokewidth 2 -draw "roundrectangle 612,470 788,584 12,12" "${keys[@]}" \
      -font "$BOLD" -pointsize 20 -interline-spacing 2 -gravity north \
      -fill "$NAVY" -stroke "$NAVY" -strokewidth 6 -annotate +300+380 "$words" \
      -fill white -stroke none -annotate +300+380 "$words"
  done
  fish "$ACT/fish_red.png" '#FF6B6B' 96; fish "$ACT/fish_yellow.png" '#FFD23F' 96; fish "$ACT/fish_green.png" '#9BE564' 96

  # Board quiz: a winding path of nine squares, a die and a token; the answers lie on a dark
  # panel, since the box draws them in light colours.
  local path=() pos=("80,470" "170,430" "260,470" "350,430" "440,470" "530,430" "620,470" "700,400" "700,310") p
  for p in "${pos[@]}"; do
    local x=${p%,*} y=${p#*,}
    path+=(-draw "roundrectangle $((x - 34)),$((y - 26)) $((x + 34)),$((y + 26)) 10,10")
  done
  board "$ACT/quiz_bg.png" '#FFE5EC' '#FFC2D1' -fill '#FFF8E7' -stroke "$NAVY" -strokewidth 3 "${path[@]}" \
    -fill '#FFD23F' -draw "roundrectangle 666,284 734,336 10,10" \
    -fill 'rgba(43,58,103,0.78)' -stroke none -draw "roundrectangle 160,150 400,350 20,20"
  local n dots
  save -size 80x80 xc:none -fill white -stroke "$NAVY" -strokewidth 3 -draw "roundrectangle 2,2 77,77 14,14" \
    -stroke none -fill "$NAVY" -font "$BOLD" -pointsize 40 -gravity center -annotate +0+0 "?" "$ACT/die_prompt_0.png"
  # While it waits for a click the die blinks between that picture and a lit one: roll me.
  save -size 80x80 xc:none -fill '#FFF3B0' -stroke '#FFB703' -strokewidth 6 -draw "roundrectangle 3,3 76,76 14,14" \
    -stroke none -fill '#E63946' -font "$BOLD" -pointsize 46 -gravity center -annotate +0+0 "?" "$ACT/die_prompt_1.png"
  for n in 1 2 3 4 5 6; do
    case $n in
      1) dots="40,40" ;; 2) dots="22,22 58,58" ;; 3) dots="22,22 40,40 58,58" ;;
      4) dots="22,22 58,22 22,58 58,58" ;; 5) dots="22,22 58,22 40,40 22,58 58,58" ;;
      6) dots="22,20 58,20 22,40 58,40 22,60 58,60" ;;
    esac
    local dd=() xy
    for xy in $dots; do dd+=(-draw "circle $xy ${xy%,*},$(( ${xy#*,} + 7 ))"); done
    save -size 80x80 xc:none -fill white -stroke "$NAVY" -strokewidth 3 -draw "roundrectangle 2,2 77,77 14,14" \
      -stroke none -fill "$NAVY" "${dd[@]}" "$ACT/die_$n.png"
  done
  save "(" -size 40x56 xc:none -fill '#E63946' -stroke "$NAVY" -strokewidth 2 -draw "polygon 8,54 32,54 26,20 14,20" \
         -draw "circle 20,14 20,4" ")" \
       "(" -size 40x56 xc:none -fill '#E63946' -stroke "$NAVY" -strokewidth 2 -draw "polygon 8,44 32,44 26,10 14,10" \
         -draw "circle 20,8 20,0" ")" +append "$ACT/token.png"

  # Choose the option: fruit on a market table.
  board "$ACT/choose_bg.png" '#FFF3B0' '#FFD6A5' -fill '#BC6C25' -draw "rectangle 0,470 800,600"
  save -size 110x110 xc:none -fill '#FFD23F' -stroke "$NAVY" -strokewidth 3 \
    -draw "path 'M 10,36 Q 26,112 100,56 Q 44,66 10,36 Z'" \
    -fill '#6B4F2A' -stroke none -draw "circle 11,37 11,31" -draw "polygon 96,54 106,46 105,60" "$ACT/fruit_banana.png"
  save -size 110x110 xc:none -fill '#E63946' -stroke "$NAVY" -strokewidth 3 -draw "circle 55,60 55,18" \
    -fill '#3FA34D' -draw "ellipse 66,16 14,6 0,360" "$ACT/fruit_apple.png"
  save -size 110x110 xc:none -fill '#FF9F1C' -stroke "$NAVY" -strokewidth 3 -draw "circle 55,58 55,16" \
    -fill none -draw "arc 30,34 80,84 200,250" "$ACT/fruit_orange.png"
  save -size 110x110 xc:none -fill '#6A4C93' -stroke "$NAVY" -strokewidth 2 \
    -draw "circle 42,40 42,26" -draw "circle 68,40 68,26" -draw "circle 55,62 55,48" -draw "circle 42,84 42,70" \
    -draw "circle 68,84 68,70" -fill '#3FA34D' -draw "rectangle 52,10 58,26" "$ACT/fruit_grapes.png"
  # A fruit under the mouse (and a right one as it jumps away) stands on a light plate; a wrong
  # one is crossed out in red while the stall rests.
  for fruit in banana apple orange grapes; do
    save -size 110x110 xc:none -fill 'rgba(255,255,255,0.8)' -stroke '#FFD23F' -strokewidth 4 \
      -draw "roundrectangle 3,3 106,106 18,18" "$ACT/fruit_$fruit.png" -composite "$ACT/fruit_${fruit}_sel.png"
    save "$ACT/fruit_$fruit.png" -fill none -stroke '#D62828' -strokewidth 9 \
      -draw "line 18,18 92,92" -draw "line 92,18 18,92" "$ACT/fruit_${fruit}_error.png"
  done

  # Whack-a-mole: crabs popping out of holes; the hammer is a spade.
  board "$ACT/moles_bg.png" '#BDE7FF' '#F2D58E' -fill '#F2D58E' -draw "rectangle 0,230 800,600" \
    -fill '#8D6E63' -draw "ellipse 160,360 80,22 0,360" -draw "ellipse 400,360 80,22 0,360" \
    -draw "ellipse 640,360 80,22 0,360" -draw "ellipse 280,490 80,22 0,360" -draw "ellipse 520,490 80,22 0,360"
  local crab=() st
  # 0 hidden, 1 half out, 2 out, 3 under the spade or hit: orange, as high as 2, so the number
  # drawn above the crab stays clear of its claws.
  for st in 0 1 2 3; do
    local top=$((100 - st * 30)); [ $st -eq 3 ] && top=40
    local colour='#E63946'; [ $st -eq 3 ] && colour='#F4A261'
    crab=(-size 160x110 xc:none)
    if [ $st -gt 0 ]; then
      crab+=(-fill "$colour" -stroke "$NAVY" -strokewidth 3 -draw "ellipse 80,$((top + 45)) 55,35 0,360"
             -draw "circle 28,$((top + 20)) 28,$((top + 6))" -draw "circle 132,$((top + 20)) 132,$((top + 6))"
             -fill white -draw "circle 64,$((top + 20)) 64,$((top + 12))" -draw "circle 96,$((top + 20)) 96,$((top + 12))"
             -fill "$NAVY" -draw "circle 64,$((top + 20)) 64,$((top + 16))" -draw "circle 96,$((top + 20)) 96,$((top + 16))")
    fi
    crab+=(-fill '#5D4037' -stroke none -draw "ellipse 80,100 80,12 0,360")
    save "${crab[@]}" "$ACT/crab_$st.png"
  done
  # 4, hit with a wrong answer: the crab out, crossed out in red as a wrong fruit is.
  save "$ACT/crab_2.png" -fill none -stroke '#D62828' -strokewidth 9 \
    -draw "line 40,14 120,94" -draw "line 120,14 40,94" "$ACT/crab_4.png"
  save -size 64x64 xc:none -fill '#9AA1AD' -stroke "$NAVY" -strokewidth 2 -draw "roundrectangle 2,2 40,30 6,6" \
    -fill '#8B5A2B' -draw "polygon 30,22 38,16 62,56 54,62" "$ACT/spade.png"
  # The blow raises a puff of sand under the blade, where or whatever it hits.
  save -size 64x64 xc:none -fill '#E8C66F' -stroke '#B08D3C' -strokewidth 2 \
    -draw "circle 12,54 12,46" -draw "circle 26,58 26,49" -draw "circle 40,55 40,48" \
    -fill '#9AA1AD' -stroke "$NAVY" -strokewidth 2 -draw "roundrectangle 6,22 44,50 6,6" \
    -fill '#8B5A2B' -draw "polygon 36,38 40,30 62,40 58,48" "$ACT/spade_hit.png"

  # Generic activity: three bells to ring.
  board "$ACT/bells_bg.png" '#CDB4DB' '#FFC8DD' -fill '#6B4226' -draw "rectangle 80,120 720,136"
  local b colour2
  for b in 1 2 3; do
    case $b in 1) colour2='#FFD23F' ;; 2) colour2='#5BC0EB' ;; 3) colour2='#9BE564' ;; esac
    save -size 120x140 xc:none -fill "$colour2" -stroke "$NAVY" -strokewidth 3 \
      -draw "polygon 60,10 96,40 104,110 16,110 24,40" -draw "circle 60,122 60,110" "$ACT/bell_$b.png"
    save -size 120x140 xc:none -fill 'rgba(255,255,255,0.6)' -stroke none -draw "circle 60,70 60,4" \
      -fill "$colour2" -stroke "$NAVY" -strokewidth 3 \
      -draw "polygon 60,10 96,40 104,110 16,110 24,40" -draw "circle 70,122 70,110" "$ACT/bell_${b}_sel.png"
    save -size 120x140 xc:none -fill '#C9CED6' -stroke '#8A909C' -strokewidth 3 \
      -draw "polygon 60,10 96,40 104,110 16,110 24,40" -draw "circle 60,122 60,110" "$ACT/bell_${b}_dis.png"
  done
  # A bell's ring: sound waves on both sides of it, two frames side by side (the first wave,
  # then a second one further out). A frame laid 20 pixels left of a bell's picture, level with
  # its top, centres the waves on the bell's body.
  local inner=() outer=() seg
  # Arcs of 70 degrees round the centre (80, 60) on both sides, drawn as short lines.
  waves() {  # radius
    awk -v r="$1" 'BEGIN { p = 3.14159265 / 180
      for (s = 0; s <= 180; s += 180) for (a = -35; a < 35; a += 7)
        printf "line %d,%d %d,%d\n", 80 + r * cos((a + s) * p), 60 + r * sin((a + s) * p),
          80 + r * cos((a + 7 + s) * p), 60 + r * sin((a + 7 + s) * p) }'
  }
  while read -r seg; do inner+=(-draw "$seg"); done < <(waves 60)
  while read -r seg; do outer+=(-draw "$seg"); done < <(waves 74)
  save "(" -size 160x120 xc:none -fill none -stroke white -strokewidth 9 "${inner[@]}" \
           -stroke '#FB8500' -strokewidth 5 "${inner[@]}" ")" \
       "(" -size 160x120 xc:none -fill none -stroke white -strokewidth 9 "${inner[@]}" "${outer[@]}" \
           -stroke '#FB8500' -strokewidth 5 "${inner[@]}" "${outer[@]}" ")" +append "$ACT/ring.png"

  # Test screen: a dark board for authors (its word is drawn in yellow) that says how to leave,
  # in each language.
  local lang way
  for lang in es en; do
    way=$(in_language "$lang" "Pantalla de prueba. Escape o la flecha: volver al pueblo." \
      "Test screen. Escape or the arrow: back to the village.")
    board "$RES/$lang/images/act/test_bg.png" '#1B263B' '#0D1B2A' -fill none -stroke '#778DA9' -strokewidth 4 \
      -draw "roundrectangle 150,200 650,400 20,20" -stroke none -fill white -font "$BOLD" -pointsize 22 \
      -gravity north -annotate +0+470 "$way"
  done
}

beach
village
characters
parrot
interface
activities
echo "adventure pictures written under $RES/common"
