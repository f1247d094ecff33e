#!/usr/bin/env bash
# Alt+Tab out of a running battle under a window manager, as a learner does it.
#   alt_tab_test.sh BATTLE WORK [TRIALS]
# Starts its own X server (Xvfb, a free display found through -displayfd), openbox and a second
# window (ImageMagick's display), runs BATTLE into a running game of the first level, and then
# TRIALS times (10 unless given) each:
#   quick: Alt+Tab pressed and released at once;
#   held:  Alt held for 0.4 s around the Tab.
# A trial leaves the battle when the other window has the keyboard a while after the keys and
# the battle is no longer on the screen. After each trial the battle window is activated again and
# must come back: holding the keyboard and showing the game. At least 9 of 10 trials of each kind
# must leave, the battle must never take the keyboard back from the other window once that has it,
# and the battle must come back every time.
# Ends with 77 (skipped) when Xvfb, openbox, xdotool or ImageMagick is not installed.
set -u

BATTLE=$1
WORK=$2
TRIALS=${3:-10}
# How long a trial watches the keyboard after the keys, in tenths of a second: the battle took
# it back within about 0.2 s when it did, longer on a slow machine.
WATCH=30

for tool in Xvfb openbox xdotool import convert display; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (setup.sh installs it)"
    exit 77
  fi
done

rm -rf "$WORK"
mkdir -p "$WORK/home" "$WORK/config"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$WORK/failed.png" 2>/dev/null && echo "the screen then: $WORK/failed.png"
    echo "active window: $(xdotool getactivewindow 2>/dev/null), battle window: ${BATTLE_WINDOW:-}"
  fi
  echo "--- the battle's output:"
  tail -n 40 "$WORK/battle.log" 2>/dev/null
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# The X server on the first free display; it writes the display number once it listens.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
has_display() { [ -s "$WORK/display" ]; }
wait_for 60 has_display || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$(head -n 1 "$WORK/display")"
export XDG_CONFIG_HOME="$WORK/config" HOME="$WORK"
echo "display $DISPLAY"

openbox >"$WORK/openbox.log" 2>&1 &
pids+=($!)
# The window manager is at work once it says which desktop is shown.
wm_ready() { xdotool get_desktop >/dev/null 2>&1; }
wait_for 60 wm_ready || fail "openbox did not start: $(cat "$WORK/openbox.log")"

display -title other-window -size 320x200 xc:skyblue >"$WORK/other.log" 2>&1 &
pids+=($!)
find_other() { OTHER=$(xdotool search --name '^other-window$' 2>/dev/null | head -n 1) && [ -n "$OTHER" ]; }
wait_for 60 find_other || fail "the second window did not open"
active() { xdotool getactivewindow 2>/dev/null; }
activate_other() {
  [ "$(active)" = "$OTHER" ] && return 0
  xdotool windowactivate "$OTHER" >/dev/null 2>&1
  sleep 0.2
  [ "$(active)" = "$OTHER" ]
}
wait_for 60 activate_other || fail "the second window did not get the keyboard"

(cd "$WORK/home" && QT_QPA_PLATFORM=xcb WORDTANK_HOME="$WORK/home" exec "$BATTLE" --mode 800x600 --level 0 \
  >"$WORK/battle.log" 2>&1) &
pids+=($!)
battle_pid=$!
find_battle() { BATTLE_WINDOW=$(xdotool search --name '^wordtank$' 2>/dev/null | head -n 1) && [ -n "$BATTLE_WINDOW" ]; }
wait_for 180 find_battle || fail "the battle window did not open"

# True when the screen shows the game: the grass of the game view.
game_on_screen() {
  local green
  green=$(import -window root png:- 2>/dev/null |
    convert - -crop 800x500+0+30 +repage -format '%[fx:mean.g > 0.4 && mean.g > mean.b + 0.15]' info: 2>/dev/null)
  [ "$green" = 1 ]
}
battle_running() { kill -0 "$battle_pid" 2>/dev/null || fail "the battle ended"; }

# Into a running game: a click on the title card, then on the main menu's first button (new game),
# then on the level card. The same point serves all three; in the game it only moves a tank.
into_game() {
  battle_running
  game_on_screen && return 0
  xdotool mousemove 400 261 click 1
  sleep 1
  game_on_screen
}
wait_for 300 into_game || fail "the battle did not reach a running game"
echo "in a running game"

# The battle holds the keyboard and is on the screen.
battle_shown() {
  [ "$(active)" = "$BATTLE_WINDOW" ] &&
    xdotool search --onlyvisible --name '^wordtank$' 2>/dev/null | grep -qx "$BATTLE_WINDOW"
}
# Activates the battle window until it is back and shows the game. A card that came up meanwhile
# (a mission decided) is clicked away, which starts the mission again.
reactivate() {
  battle_running
  if ! battle_shown; then
    xdotool windowactivate "$BATTLE_WINDOW" >/dev/null 2>&1
    sleep 0.5
    battle_shown || return 1
  fi
  game_on_screen && return 0
  xdotool mousemove 400 261 click 1
  sleep 1
  battle_shown && game_on_screen
}

# One trial of kind $1, number $2. Ends with 0 when it left the battle, 1 when it did not, and 2
# when the battle took the keyboard back from the other window.
trial() {
  local samples="" i window result=0 verdict=left
  if [ "$1" = quick ]; then
    xdotool key alt+Tab
  else
    xdotool keydown alt
    sleep 0.2
    xdotool key Tab
    sleep 0.2
    xdotool keyup alt
  fi
  for ((i = 0; i < WATCH; ++i)); do
    sleep 0.1
    window=$(active)
    if [ "$window" = "$OTHER" ]; then
      samples+="o"
    elif [ "$window" = "$BATTLE_WINDOW" ]; then
      samples+="B"
    else
      samples+="-"
    fi
  done
  # The other window must hold the keyboard from the time it got it to the end of the watch, and
  # the battle must be off the screen.
  if [[ $samples =~ o.*B ]]; then
    result=2
    verdict="the battle took the keyboard back"
  elif ! [[ $samples =~ ^[^o]*o+$ ]]; then
    result=1
    verdict="stayed"
  elif xdotool search --onlyvisible --name '^wordtank$' 2>/dev/null | grep -qx "$BATTLE_WINDOW"; then
    result=1
    verdict="the battle stayed on the screen"
  fi
  echo "  $1 $2: keyboard $samples: $verdict"
  return $result
}

status=0
summary=""
for kind in quick held; do
  left=0
  for ((n = 1; n <= TRIALS; ++n)); do
    wait_for 60 reactivate || fail "the battle did not come back when activated (before $kind $n)"
    sleep 0.5
    trial "$kind" "$n"
    case $? in
      0) left=$((left + 1)) ;;
      # Once it has the keyboard, the other window keeps it: the battle never takes it back.
      2) status=1 ;;
    esac
  done
  summary+="$kind: $left of $TRIALS left the battle. "
  # At least 9 of 10.
  ((left * 10 >= TRIALS * 9)) || status=1
done
wait_for 60 reactivate || fail "the battle did not come back when activated (after the last trial)"
echo "$summary"
if [ $status != 0 ]; then
  echo "FAILED: Alt+Tab did not always leave the battle"
  exit 1
fi
echo "every kind of Alt+Tab left the battle, and the battle came back each time"
