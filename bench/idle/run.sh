#!/usr/bin/env bash
# CPU time of the game at rest in a window under a virtual display, beside a minimal SDL loop
# that only clears and presents with vsync, all in the same run and on the same X server.
#   bench/idle/run.sh [SECONDS]   (default 20; BUILD=build/release; GAME=another game binary)
# Modes: the main screen at rest (its own idle animations run), a screen where nothing moves
# (scene "still"), the minimal loop, and for scale a screen that animates all the time (scene
# "gallery", drawn at the display's rate; no goal). Each program starts, settles for SETTLE seconds (default
# 4), then its CPU time (user + system) and the X server's over SECONDS are read from /proc.
# Goals: main screen at most 1.0 x the minimal loop, still screen at most 0.1 x.
set -euo pipefail
cd "$(dirname "$0")/../.."
SECONDS_=${1:-20}
BUILD=${BUILD:-build/release}
GAME=${GAME:-$BUILD/app/game/game}
BASE=$BUILD/bench/idle/bench_idle_minimal_loop
for exe in "$GAME" "$BASE"; do
  [[ -x $exe ]] || { echo "run.sh: $exe is missing (cmake --preset release && cmake --build $BUILD)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run is missing (scripts/install-deps)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

inner() {
  set -euo pipefail
  hz=$(getconf CLK_TCK)
  # CPU ticks (utime + stime) of a pid; the name field may hold spaces.
  ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
  xpid=$(pgrep -n -x Xvfb -u "$(id -u)" || true)
  # measure NAME COMMAND...: CPU of the command and of the X server over the window.
  measure() {
    local name=$1
    shift
    "$@" >"$WORK/$name.out" 2>"$WORK/$name.log" &
    local pid=$!
    sleep "$SETTLE"
    kill -0 "$pid" 2>/dev/null || { echo "$name exited early:" >&2; tail -n 5 "$WORK/$name.log" >&2; return 1; }
    local a xa b xb
    a=$(ticks "$pid"); xa=$([[ -n $xpid ]] && ticks "$xpid" || echo 0)
    sleep "$SECONDS_"
    b=$(ticks "$pid"); xb=$([[ -n $xpid ]] && ticks "$xpid" || echo 0)
    kill -TERM "$pid"
    wait "$pid" || true
    local frames
    frames=$(sed -n 's/.*steps, \([0-9]*\) frames presented.*/\1/p; s/^minimal loop: \([0-9]*\) frames.*/\1/p' "$WORK/$name.log" "$WORK/$name.out" | tail -n 1)
    echo "$name $(( b - a )) $(( xb - xa )) ${frames:-?}" >>"$WORK/figures.txt"
  }
  : >"$WORK/figures.txt"
  mkdir -p "$WORK/main" "$WORK/still" "$WORK/gallery"
  measure minimal "$BASE"
  measure main "$GAME" --data-dir "$WORK/main"
  measure still "$GAME" --scene still --data-dir "$WORK/still"
  measure gallery "$GAME" --scene gallery --data-dir "$WORK/gallery"
  awk -v hz="$hz" -v s="$SECONDS_" '
    { cpu[$1] = $2 / hz / s * 100; x[$1] = $3 / hz / s * 100; f[$1] = $4 }
    END {
      printf "idle CPU over %d s under Xvfb (%% of one core; the X server beside it):\n", s
      printf "  %-14s %8s %8s %16s %10s\n", "", "process", "Xvfb", "frames presented", "ratio"
      split("minimal main still gallery", order, " ")
      for (i = 1; i <= 4; ++i) {
        n = order[i]
        r = cpu["minimal"] > 0 ? cpu[n] / cpu["minimal"] : 0
        printf "  %-14s %7.1f%% %7.1f%% %16s %9.2fx\n", n, cpu[n], x[n], f[n], r
      }
      rm = cpu["minimal"] > 0 ? cpu["main"] / cpu["minimal"] : 0
      rs = cpu["minimal"] > 0 ? cpu["still"] / cpu["minimal"] : 0
      printf "  main screen %.2fx the minimal loop (goal <= 1.0: %s), still screen %.2fx (goal <= 0.1: %s)\n",
        rm, rm <= 1.0 ? "met" : "NOT met", rs, rs <= 0.1 ? "met" : "NOT met"
    }' "$WORK/figures.txt"
}

export WORK SECONDS_ GAME BASE SETTLE=${SETTLE:-4}
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f inner); inner"
