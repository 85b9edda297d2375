#!/usr/bin/env bash
# Draws every image of the demo game at its final size, copies the fonts the game asks for, and
# writes the small image fixtures of the tests. Needs ImageMagick (convert) and fonts-dejavu-core;
# no network. The outputs are committed, so a build never runs this.
#
#   demo/tools/make_assets.sh            (from anywhere)
#
# Layout: resources/common holds what every language shares (backgrounds, widgets, cursor,
# fonts); resources/es and resources/en hold the pictures that carry words.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DEMO="$ROOT/demo"
RES="$DEMO/resources"
FIXTURES="$ROOT/tests/fixtures/media"
CONVERT="${CONVERT:-convert}"
DEJAVU=/usr/share/fonts/truetype/dejavu
BOLD="$DEJAVU/DejaVuSans-Bold.ttf"
REGULAR="$DEJAVU/DejaVuSans.ttf"

command -v "$CONVERT" >/dev/null || { echo "ImageMagick convert is missing" >&2; exit 1; }
for f in "$BOLD" "$REGULAR" "$DEJAVU/DejaVuSansMono.ttf"; do
  [ -f "$f" ] || { echo "missing font $f (package fonts-dejavu-core)" >&2; exit 1; }
done

COMMON="$RES/common/images"
mkdir -p "$COMMON" "$RES/es/images" "$RES/en/images" "$RES/common/fonts" "$FIXTURES"

# Palette: deep navy outlines, warm sunny fills.
NAVY='#2B3A67'
SUN='#FFD23F'
CREAM='#FFF8E7'

# Writes with the full colour depth and alpha, so SDL_image always gets a 32-bit surface, and
# without time stamps, so running the script again gives the same bytes.
# Each takes the convert arguments with the output file last.
save() {
  local out="${*: -1}"
  "$CONVERT" "${@:1:$#-1}" -strip -define png:compression-level=9 \
    -define png:exclude-chunks=date,time "$out"
}
save_rgba() { local out="${*: -1}"; save "${@:1:$#-1}" "PNG32:$out"; }
save_rgb()  { local out="${*: -1}"; save "${@:1:$#-1}" -background white -alpha remove "PNG24:$out"; }

# ---------------------------------------------------------------------------------------------
# Backgrounds (800x600, opaque)

main_background() {
  save_rgb -size 800x600 gradient:'#6EC3F5'-'#E6F6FF' \
    -fill '#FFE15A' -stroke '#FFB703' -strokewidth 4 -draw "circle 730,80 730,35" \
    -stroke '#FFB703' -strokewidth 5 \
    -draw "line 730,10 730,23" -draw "line 730,137 730,150" -draw "line 660,80 673,80" \
    -draw "line 787,80 799,80" -draw "line 690,40 681,31" -draw "line 770,120 779,129" \
    -draw "line 770,40 779,31" -draw "line 690,120 681,129" \
    -stroke none -fill white \
    -draw "circle 120,110 120,78" -draw "circle 160,95 160,55" -draw "circle 205,112 205,82" \
    -draw "roundrectangle 90,100 235,140 20,20" \
    -draw "circle 470,70 470,48" -draw "circle 500,60 500,32" -draw "circle 532,74 532,52" \
    -draw "roundrectangle 450,62 552,94 16,16" \
    -fill '#2FA4D9' -draw "rectangle 0,430 800,600" \
    -fill '#5BC0EB' -draw "rectangle 0,430 800,445" \
    -stroke '#A8E0F7' -strokewidth 4 -fill none \
    -draw "arc 420,480 470,500 200,340" -draw "arc 560,520 610,540 200,340" \
    -draw "arc 690,470 740,490 200,340" -draw "arc 470,560 520,580 200,340" \
    -draw "arc 640,575 690,595 200,340" \
    -stroke none -fill '#F4D58D' -draw "ellipse 190,480 170,50 0,360" \
    -fill '#6CC24A' -draw "ellipse 170,462 110,40 180,360" \
    -fill '#8B5A2B' -draw "polygon 232,470 244,470 262,330 250,328" \
    -fill '#3FA34D' \
    -draw "ellipse 225,330 45,14 0,360" -draw "ellipse 290,328 45,14 0,360" \
    -draw "ellipse 256,312 14,34 0,360" \
    -fill '#FF6B6B' -draw "circle 252,342 252,334" -fill '#FF9F1C' -draw "circle 266,345 266,338" \
    -fill '#FFFFFF' -stroke "$NAVY" -strokewidth 3 \
    -draw "polygon 600,395 600,330 648,395" \
    -fill '#FF6B6B' -draw "polygon 560,398 680,398 660,425 580,425" \
    -stroke "$NAVY" -strokewidth 3 -draw "line 600,330 600,398" \
    "$COMMON/menu_bg.png"
}

panel_background() {   # out, top colour, bottom colour, panel border colour
  local out="$1" top="$2" bottom="$3" border="$4"
  save_rgb -size 800x600 gradient:"$top"-"$bottom" \
    -fill 'rgba(255,255,255,0.35)' \
    -draw "circle 60,60 60,20" -draw "circle 740,90 740,40" -draw "circle 90,520 90,470" \
    -draw "circle 720,540 720,505" -draw "circle 400,40 400,25" \
    -fill "$CREAM" -stroke "$border" -strokewidth 8 \
    -draw "roundrectangle 30,110 770,585 36,36" \
    "$out"
}

# ---------------------------------------------------------------------------------------------
# Words drawn as pictures

title_image() {  # out, width, height, point size, text
  local out="$1" w="$2" h="$3" size="$4" text="$5"
  save_rgba -size "${w}x${h}" xc:none -font "$BOLD" -pointsize "$size" -gravity center \
    -fill "$NAVY" -stroke "$NAVY" -strokewidth 14 -annotate +4+6 "$text" \
    -fill white -stroke white -strokewidth 10 -annotate +0+0 "$text" \
    -fill "$SUN" -stroke '#FF9F1C' -strokewidth 2 -annotate +0+0 "$text" \
    "$out"
}

# A yes/no question: its words in two or three lines (\n between them), on the panel below.
question_image() {  # out, text
  save_rgba -size 460x150 xc:none -font "$BOLD" -pointsize 30 -interline-spacing 4 -gravity center \
    -fill "$NAVY" -annotate +0+0 "$2" "$1"
}

question_panel() {  # 500x270, drawn over the menu that asks; the words at 20,15, the buttons below
  save_rgba -size 500x270 xc:none -fill "$CREAM" -stroke "$NAVY" -strokewidth 6 \
    -draw "roundrectangle 3,3 496,266 28,28" "$COMMON/question_bg.png"
}

# The word the main menu's name plate shows while no name has been typed: grey, where the
# plate's text entry (320x48) would draw the name.
name_hint_image() {  # out, text
  save_rgba -size 320x48 xc:none -font "$REGULAR" -pointsize 24 -gravity west \
    -fill '#8A97AD' -annotate +4+2 "$2" "$1"
}

label_image() {  # out, text
  save_rgba -size 260x56 xc:none -font "$BOLD" -pointsize 30 -gravity west \
    -fill "$NAVY" -annotate +4+0 "$2" "$1"
}

# ---------------------------------------------------------------------------------------------
# Push buttons: normal, "Sel" (mouse over) and "Disabled" pictures of one size

BTN_W=200
BTN_H=64

button_face() {  # out, body, shadow, border, text colour, text outline, text, extra glow
  local out="$1" body="$2" shadow="$3" border="$4" ink="$5" outline="$6" text="$7" glow="$8"
  local w=$BTN_W h=$BTN_H
  local glowdraw=()
  if [ "$glow" = yes ]; then
    glowdraw=(-fill none -stroke 'rgba(255,255,255,0.9)' -strokewidth 4
              -draw "roundrectangle 2,2 $((w-3)),$((h-3)) 22,22")
  fi
  save_rgba -size "${w}x${h}" xc:none \
    -stroke none -fill "$shadow" -draw "roundrectangle 4,10 $((w-5)),$((h-3)) 20,20" \
    -fill "$body" -stroke "$border" -strokewidth 3 -draw "roundrectangle 4,4 $((w-5)),$((h-9)) 20,20" \
    -stroke none -fill 'rgba(255,255,255,0.30)' -draw "roundrectangle 14,8 $((w-15)),$(((h-9)/2)) 12,12" \
    "${glowdraw[@]}" \
    -font "$BOLD" -pointsize 28 -gravity center \
    -fill "$outline" -stroke "$outline" -strokewidth 5 -annotate +0-3 "$text" \
    -fill "$ink" -stroke none -annotate +0-3 "$text" \
    "$out"
}

button_set() {  # folder, name, hue colour, darker colour, text
  local dir="$1" name="$2" hue="$3" dark="$4" text="$5"
  button_face "$dir/btn_${name}.png"     "$hue"    "$dark"   "$NAVY"   white     "$NAVY"   "$text" no
  button_face "$dir/btn_${name}_sel.png" "$SUN"    '#E0A800' "$NAVY"   "$NAVY"   white     "$text" yes
  button_face "$dir/btn_${name}_dis.png" '#C9CED6' '#9AA1AD' '#8A909C' '#EEF0F3' '#8A909C' "$text" no
}

# Round buttons with a sign, for the volume steps (no words, shared by both languages).
round_button() {  # out, body, border, sign colour, sign ("minus"/"plus"), glow
  local out="$1" body="$2" border="$3" ink="$4" sign="$5" glow="$6"
  local draw=(-draw "rectangle 18,29 46,35")
  [ "$sign" = plus ] && draw+=(-draw "rectangle 29,18 35,46")
  local glowdraw=()
  [ "$glow" = yes ] && glowdraw=(-fill none -stroke 'rgba(255,255,255,0.9)' -strokewidth 3 -draw "circle 32,32 32,2")
  save_rgba -size 64x64 xc:none \
    -fill "$body" -stroke "$border" -strokewidth 3 -draw "circle 32,32 32,5" \
    "${glowdraw[@]}" \
    -stroke none -fill "$ink" "${draw[@]}" \
    "$out"
}

# ---------------------------------------------------------------------------------------------
# Widgets

checkbox_images() {
  save_rgba -size 56x56 xc:none -fill white -stroke "$NAVY" -strokewidth 4 \
    -draw "roundrectangle 4,4 51,51 10,10" "$COMMON/check_off.png"
  save_rgba -size 56x56 xc:none -fill '#E9F9E3' -stroke "$NAVY" -strokewidth 4 \
    -draw "roundrectangle 4,4 51,51 10,10" \
    -fill none -stroke '#3CB043' -strokewidth 8 -draw "polyline 14,29 24,40 43,16" \
    "$COMMON/check_on.png"
}

option_entry() {  # out, text
  save_rgba -size 240x56 xc:none \
    -fill 'rgba(255,255,255,0.7)' -stroke '#9DB4E0' -strokewidth 2 -draw "roundrectangle 1,1 238,54 26,26" \
    -fill white -stroke "$NAVY" -strokewidth 4 -draw "circle 28,28 28,12" \
    -stroke none -font "$BOLD" -pointsize 28 -gravity west -fill "$NAVY" -annotate +58+0 "$2" \
    "$1"
}

option_marker() {   # drawn over the radio circle of the chosen entry
  save_rgba -size 56x56 xc:none -fill '#FF6B6B' -stroke '#C0392B' -strokewidth 2 \
    -draw "circle 28,28 28,17" -stroke none -fill 'rgba(255,255,255,0.7)' -draw "circle 24,24 24,20" \
    "$COMMON/option_marker.png"
}

# Dial faces "0" to "10": ten segments round a gauge, the first N lit, the number in the middle.
dial_images() {
  local n i start end colour
  local lit=('#3CB043' '#56BD3A' '#74C73A' '#93CF3A' '#B4D63A' '#D2D93B' '#F0D43B' '#FFC13B' '#FFA53B' '#FF8A3B')
  for n in $(seq 0 10); do
    local draw=()
    for i in $(seq 0 9); do
      start=$((135 + i * 27 + 2))
      end=$((135 + i * 27 + 25))
      if [ "$i" -lt "$n" ]; then colour="${lit[$i]}"; else colour='#DCE3EE'; fi
      draw+=(-stroke "$colour" -draw "arc 14,14 105,105 $start,$end")
    done
    save_rgba -size 120x120 xc:none \
      -fill white -stroke "$NAVY" -strokewidth 4 -draw "circle 60,60 60,3" \
      -fill none -strokewidth 12 "${draw[@]}" \
      -stroke none -fill "$NAVY" -font "$BOLD" -pointsize 36 -gravity center -annotate +0+4 "$n" \
      "$COMMON/dial_${n}.png"
  done
}

# The text entry draws its text bottom-aligned 4 pixels inside its own picture, which is
# therefore clear (320x48, the field's size and click area); the box shown is a layer 10 pixels
# larger on every side, so the text keeps clear of its border.
textentry_frame() {
  save_rgba -size 320x48 xc:none "$COMMON/textentry.png"
  save_rgba -size 340x64 xc:none \
    -fill white -stroke '#3FA7F5' -strokewidth 3 -draw "roundrectangle 1,1 338,62 12,12" \
    -stroke none -fill 'rgba(43,58,103,0.10)' -draw "roundrectangle 5,5 334,12 4,4" \
    "$COMMON/textentry_box.png"
}

# Saved-game slots: a frame round the 121x73 picture box (at 40,20 inside the frame), a number
# badge, and a white strip under the box where the level label (from y 93) and the date (15
# pixels lower) are written.
slot_frame() {  # number
  local k="$1"
  save_rgba -size 200x140 xc:none \
    -fill '#F4A261' -stroke "$NAVY" -strokewidth 4 -draw "roundrectangle 2,2 197,137 20,20" \
    -fill '#DDEBFF' -stroke "$NAVY" -strokewidth 2 -draw "rectangle 38,18 162,94" \
    -fill none -stroke '#9DB4E0' -strokewidth 2 -draw "circle 100,56 100,40" \
    -draw "line 100,44 100,68" -draw "line 88,56 112,56" \
    -fill white -stroke none -draw "roundrectangle 30,97 170,128 8,8" \
    -fill "$SUN" -stroke "$NAVY" -strokewidth 3 -draw "circle 22,22 22,5" \
    -stroke none -fill "$NAVY" -font "$BOLD" -pointsize 22 -gravity northwest -annotate +15+7 "$k" \
    "$COMMON/slot_frame${k}.png"
}

slot_selection() {  # 133x85, drawn 6 pixels up and left of the picture box
  save_rgba -size 133x85 xc:none -fill none \
    -stroke "$NAVY" -strokewidth 7 -draw "roundrectangle 3,3 129,81 8,8" \
    -stroke "$SUN" -strokewidth 4 -draw "roundrectangle 3,3 129,81 8,8" \
    "$COMMON/slot_sel.png"
}

# ---------------------------------------------------------------------------------------------
# Cursor pictures (32x32; the "Despl" of each cursor animation sets its hot spot)

cursor_images() {
  save_rgba -size 32x32 xc:none -fill "$SUN" -stroke '#1E1E1E' -strokewidth 2 \
    -draw "polygon 2,2 2,25 8,19 12,29 17,27 13,18 21,18" "$COMMON/cursor_arrow.png"
  save_rgba -size 32x32 xc:none -fill white -stroke '#1E1E1E' -strokewidth 2 \
    -draw "roundrectangle 7,14 27,30 5,5" \
    -draw "roundrectangle 10,1 16,20 3,3" \
    -draw "roundrectangle 16,11 21,19 2,2" -draw "roundrectangle 21,12 26,20 2,2" \
    -draw "roundrectangle 3,15 9,25 3,3" \
    "$COMMON/cursor_hand.png"
  # "waiting": a ring of eight dots, a pair of them lit, four frames side by side.
  local frames=() k i x y colour
  for k in 0 1 2 3; do
    local draw=()
    for i in 0 1 2 3 4 5 6 7; do
      x=$(awk -v i="$i" 'BEGIN{printf "%d", 16 + 11*cos(i*3.14159265/4)}')
      y=$(awk -v i="$i" 'BEGIN{printf "%d", 16 + 11*sin(i*3.14159265/4)}')
      if [ "$i" -eq $((k * 2)) ] || [ "$i" -eq $((k * 2 + 1)) ]; then colour='#FF9F1C'; else colour='#9DD6F7'; fi
      draw+=(-fill "$colour" -draw "circle $x,$y $x,$((y + 3))")
    done
    frames+=("(" -size 32x32 xc:none -stroke '#1E1E1E' -strokewidth 1 "${draw[@]}" ")")
  done
  save_rgba "${frames[@]}" +append "$COMMON/cursor_wait.png"
}

# ---------------------------------------------------------------------------------------------
# Test fixtures: tiny pictures with pixel values the tests can rely on

fixtures() {
  # tiny.png, 4x2 RGB: top row red, green, blue, white; bottom row black, yellow, cyan, magenta.
  save "(" xc:'#FF0000' xc:'#00FF00' xc:'#0000FF' xc:'#FFFFFF' +append ")" \
       "(" xc:'#000000' xc:'#FFFF00' xc:'#00FFFF' xc:'#FF00FF' +append ")" -append \
       "PNG24:$FIXTURES/tiny.png"
  # tiny_alpha.png, 4x4 RGBA: transparent but for the opaque red 2x2 square in the middle.
  save -size 4x4 xc:none -fill '#FF0000' -draw "rectangle 1,1 2,2" "PNG32:$FIXTURES/tiny_alpha.png"
  # bitfont.png, 11x21 RGB bitmap font: row 0 holds magenta markers at x 0-1, 5-6 and 9-10; the
  # background (bottom-left pixel) is black; glyph "!" (x 1-5) is a white bar with a dot,
  # glyph '"' (x 6-9) two short bars.
  save -size 11x21 xc:black -fill '#FF00FF' \
       -draw "rectangle 0,0 1,0" -draw "rectangle 5,0 6,0" -draw "rectangle 9,0 10,0" \
       -fill white -draw "rectangle 3,3 3,14" -draw "rectangle 3,17 3,18" \
       -draw "rectangle 7,3 7,7" -draw "rectangle 9,3 9,7" \
       "PNG24:$FIXTURES/bitfont.png"
}

# ---------------------------------------------------------------------------------------------

main_background
panel_background "$COMMON/panel_bg.png"    '#A8E6CF' '#FFF3B0' '#F4A261'
panel_background "$COMMON/loadsave_bg.png" '#C9B6FF' '#FFE3F1' '#A66CFF'

checkbox_images
option_entry "$COMMON/option_es.png" "Español"
option_entry "$COMMON/option_en.png" "English"
option_marker
dial_images
textentry_frame
for k in 1 2 3; do slot_frame "$k"; done
slot_selection
question_panel
cursor_images

round_button "$COMMON/btn_minus.png"     '#3FA7F5' "$NAVY"   white   minus no
round_button "$COMMON/btn_minus_sel.png" "$SUN"    "$NAVY"   "$NAVY" minus yes
round_button "$COMMON/btn_minus_dis.png" '#C9CED6' '#8A909C' '#EEF0F3' minus no
round_button "$COMMON/btn_plus.png"      '#3FA7F5' "$NAVY"   white   plus  no
round_button "$COMMON/btn_plus_sel.png"  "$SUN"    "$NAVY"   "$NAVY" plus  yes
round_button "$COMMON/btn_plus_dis.png"  '#C9CED6' '#8A909C' '#EEF0F3' plus  no

# Pictures with words, one set per language folder.
words() {  # lang, then the texts in a fixed order
  local dir="$RES/$1/images"; shift
  title_image "$dir/title.png" 620 130 64 "$1"
  button_set "$dir" play    '#5BC236' '#3E8E22' "$2"
  button_set "$dir" load    '#3FA7F5' '#2377B8' "$3"
  button_set "$dir" options '#A66CFF' '#7443C9' "$4"
  button_set "$dir" exit    '#FF6B6B' '#C94343' "$5"
  button_set "$dir" back    '#FF9F1C' '#C87400' "$6"
  button_set "$dir" save    '#5BC236' '#3E8E22' "$7"
  button_set "$dir" delete  '#FF6B6B' '#C94343' "$8"
  title_image "$dir/title_options.png"  500 90 48 "$4"
  title_image "$dir/title_loadsave.png" 600 90 48 "$9"
  label_image "$dir/label_music.png"    "${10}"
  label_image "$dir/label_language.png" "${11}"
  label_image "$dir/label_volume.png"   "${12}"
  label_image "$dir/label_name.png"     "${13}"
  name_hint_image "$dir/name_hint.png"  "${13}"
  button_set "$dir" yes     '#5BC236' '#3E8E22' "${14}"
  button_set "$dir" no      '#FF9F1C' '#C87400' "${15}"
  question_image "$dir/ask_replace.png" "${16}"
  question_image "$dir/ask_delete.png"  "${17}"
  question_image "$dir/ask_leave.png"   "${18}"
}
words es "La isla de Lumo" "Jugar" "Cargar" "Opciones" "Salir" "Atrás" "Guardar" "Borrar" \
  "Partidas guardadas" "Música" "Idioma" "Volumen" "Tu nombre" "Sí" "No" \
  "¿Guardar encima de\nesta partida?" "¿Borrar esta\npartida guardada?" \
  "¿Salir del juego?\nLo que no hayas guardado\nse perderá."
words en "Lumo's Island" "Play" "Load" "Options" "Exit" "Back" "Save" "Delete" \
  "Saved games" "Music" "Language" "Volume" "Your name" "Yes" "No" \
  "Save over this\nsaved game?" "Delete this\nsaved game?" \
  "Leave the game?\nWhat you have not saved\nwill be lost."

# Fonts under the names the engine opens from the fonts folder ("/fonts/" in game.cfg): the
# default font "arial.ttf", the image controllers' and saved-game labels' "comic.ttf", and the
# text entry's "cour.ttf".
cp "$REGULAR"                 "$RES/common/fonts/arial.ttf"
cp "$BOLD"                    "$RES/common/fonts/comic.ttf"
cp "$DEJAVU/DejaVuSansMono.ttf" "$RES/common/fonts/cour.ttf"
# The font licence asks for its notice to travel with the fonts.
cp /usr/share/doc/fonts-dejavu-core/copyright "$RES/common/fonts/LICENSE-DejaVu.txt"

fixtures

echo "assets written under $RES and $FIXTURES"
