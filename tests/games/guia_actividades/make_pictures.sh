#!/usr/bin/env bash
# Draws the plain pictures of the activity examples in docs/authoring.md: flat shapes in flat
# colours, each the size the examples' places and hot areas expect. The outputs are committed, so
# a build never runs this; running it again gives the same bytes.
#
#   tests/games/guia_actividades/make_pictures.sh            (from anywhere)
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
IMG="$HERE/resources/en/images"
CONVERT="${CONVERT:-/usr/bin/convert}"
command -v "$CONVERT" >/dev/null || { echo "ImageMagick convert is missing" >&2; exit 1; }
mkdir -p "$IMG/act"

# Flat PNGs without dates or other chunks that change from run to run.
png() { "$CONVERT" "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "${@: -1}"; }
flat() { png -size "$1" "xc:$2" "$3"; }

# The room: one coloured square for each activity's hotspot, in the order of room.TRAMOVELA.
draw=()
x=20
for colour in '#c0392b' '#8e44ad' '#2980b9' '#16a085' '#27ae60' '#f1c40f' '#e67e22' '#d35400' '#7f8c8d'; do
  draw+=(-fill "$colour" -draw "rectangle $x,20 $((x + 75)),100")
  x=$((x + 85))
done
png -size 800x600 'xc:#f5ecd7' "${draw[@]}" "$IMG/room.png"
flat 800x110 '#101018' "$IMG/strip.png"
# The arrow that leaves an activity, and its look under the mouse.
png -size 40x40 'xc:#eeeeee' -fill '#c62828' -draw 'polygon 30,8 10,20 30,32' "$IMG/btn_leave.png"
png -size 40x40 'xc:#ffffff' -fill '#ff5252' -draw 'polygon 30,8 10,20 30,32' "$IMG/btn_leave_sel.png"
flat 800x600 '#2e4a3a' "$IMG/act/board.png"

# Drag and drop: two objects and two baskets.
flat 60x60 '#d81b60' "$IMG/act/apple.png"
flat 60x60 '#f48fb1' "$IMG/act/apple_sel.png"
flat 60x60 '#1e88e5' "$IMG/act/plum.png"
flat 60x60 '#90caf9' "$IMG/act/plum_sel.png"
flat 200x150 '#6d4c41' "$IMG/act/basket.png"
flat 200x150 '#a1887f' "$IMG/act/basket_sel.png"

# Cards: four fish, one picture for the other twelve cards, the back.
flat 90x80 '#29b6f6' "$IMG/act/card_fish.png"
flat 90x80 '#eeeeee' "$IMG/act/card_shell.png"
flat 90x80 '#5d4037' "$IMG/act/card_back.png"

# Lane sorting: two falling objects.
flat 60x60 '#e53935' "$IMG/act/fish_red.png"
flat 60x60 '#1e88e5' "$IMG/act/fish_blue.png"

# Board quiz: the die (blank and one face per number) and the counter.
flat 80x80 '#fafafa' "$IMG/act/die.png"
for n in 1 2 3 4 5 6; do
  png -size 80x80 'xc:#fafafa' -fill black -draw "rectangle 10,10 $((10 + n * 10)),20" "$IMG/act/die_$n.png"
done
flat 40x40 '#ffca28' "$IMG/act/token.png"
# The answer box's own picture: dark, so its light grey answers read on any board.
flat 400x150 '#263238' "$IMG/act/answers.png"

# Choose the option: two fruits with their three looks, and a plain card for a label.
for fruit in apple:'#d81b60' banana:'#fdd835'; do
  name=${fruit%%:*} colour=${fruit#*:}
  flat 120x120 "$colour" "$IMG/act/fruit_$name.png"
  png -size 120x120 "xc:$colour" -fill white -draw 'rectangle 0,100 119,119' "$IMG/act/fruit_${name}_sel.png"
  png -size 120x120 "xc:$colour" -stroke black -strokewidth 8 -draw 'line 0,0 119,119' "$IMG/act/fruit_${name}_error.png"
done
flat 140x100 '#fff3e0' "$IMG/act/label.png"
flat 140x100 '#ffe0b2' "$IMG/act/label_sel.png"

# Whack-a-mole: a strip of four frames (hole, half out, out, hit) and the hammer.
png -size 100x100 'xc:#3e2723' \( -size 100x100 'xc:#3e2723' -fill '#8d6e63' -draw 'rectangle 20,50 79,99' \) \
  \( -size 100x100 'xc:#8d6e63' \) \( -size 100x100 'xc:#ff7043' \) +append "$IMG/act/mole.png"
flat 30x30 '#9e9e9e' "$IMG/act/hammer.png"
flat 30x30 '#424242' "$IMG/act/hammer_hit.png"

# The generic activity: two bells, each with its looks under the mouse and once rung.
for n in 1 2; do
  flat 120x120 '#ffd54f' "$IMG/act/bell_$n.png"
  flat 120x120 '#ffecb3' "$IMG/act/bell_${n}_sel.png"
  flat 120x120 '#9e9e9e' "$IMG/act/bell_${n}_dis.png"
done
