#!/usr/bin/env bash
# Takes the README's screenshot of the demo's first scene: the engine runs the adventure in a
# virtual X server (Xvfb), Lumo is sent a few steps along the beach with xdotool, and
# ImageMagick's import saves the screen as docs/images/demo_beach.png. Needs a built engine
# (build/release/engine by default, or ENGINE=path), Xvfb, xdotool and ImageMagick. The picture
# depends on timing, so it is committed and only made again when the demo changes.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ENGINE="${ENGINE:-$ROOT/build/release/engine}"
OUT="$ROOT/docs/images/demo_beach.png"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$ENGINE" ] || { echo "no engine at $ENGINE (make build, or set ENGINE)" >&2; exit 1; }

GAME="$(mktemp -d)"
XPID=""
EPID=""
cleanup() {
  [ -n "$EPID" ] && kill "$EPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$GAME"
}
trap cleanup EXIT

# A copy of the demo whose start file opens the chapter at once, in Spanish.
cp -r "$ROOT/demo/game.cfg" "$ROOT/demo/resources" "$GAME/"
cat > "$GAME/Init.TRAMOVELA" <<'EOF'
[FILEINFO]
Main=Boot
[Boot]
Ctrl=MENU
Script.AutoRun(1)="MgrRecursos.SetIdioma(0,'es','common')"
Script.AutoRun(2)="MgrRecursos.SetIdioma(1,'es','common')"
Script.AutoRun(3)="DeleteCtrl(Boot)"
Script.AutoRun(4)="InsertCtrlFromIniFile(/aventura/lumo.TRAMOVELA)"
EOF
ln -s "$ENGINE" "$GAME/engine"

DISPLAY_NUMBER=97
Xvfb ":$DISPLAY_NUMBER" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
sleep 2
export DISPLAY=":$DISPLAY_NUMBER"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$GAME/engine" >/dev/null 2>&1 &
EPID=$!
sleep 5
xdotool mousemove 420 440 click 1
sleep 4
xdotool mousemove 330 505   # over the sand castle: the hotspot's cursor
sleep 1
mkdir -p "$(dirname "$OUT")"
import -window root -strip -define png:exclude-chunks=date,time "$OUT"
echo "screenshot written to $OUT"
