#!/usr/bin/env bash
# Start-up time and memory of the game beside a minimal SDL program showing the same first frame.
#   bench/startup/run.sh [RUNS]   (default 5; BUILD=build/release; GAME=another game binary to compare)
# Each mode first runs the game once to list the fonts and sprites its first frame loads, then
# runs both programs RUNS times, alternating, and prints the medians and the ratios of time and of
# resident memory (goals <= 1.5 and <= 1.3).
# In the same rounds it also runs the game on a temporary copy of content/ whose level folder holds
# only level01-level08 (the text tables unchanged), and prints the full game's time and memory over
# that one's (goal <= 1.1 both): levels are read only when played, so their number must not show.
# Modes: headless (dummy video, software renderer) and, when xvfb-run exists, a window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS=${1:-5}
BUILD=${BUILD:-build/release}
GAME=${GAME:-$BUILD/app/game/game}
BASE=$BUILD/bench/startup/bench_startup_baseline
for exe in "$GAME" "$BASE"; do
  [[ -x $exe ]] || { echo "run.sh: $exe is missing (cmake --preset release && cmake --build $BUILD)" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The content folder with the first 8 levels only.
LEVELS=content/prefabs/levels
cp -r content "$WORK/content8"
find "$WORK/content8/prefabs/levels" -maxdepth 1 -name '*.json' ! -name 'level0[1-8].json' -delete
ALL_LEVELS=$(find "$LEVELS" -maxdepth 1 -name '*.json' | wc -l)
FEW_LEVELS=$(find "$WORK/content8/prefabs/levels" -maxdepth 1 -name '*.json' | wc -l)

# The figures of one "startup: first frame X ms, resident Y MiB" line: "X Y".
figures() { sed -n 's/^startup: first frame \([0-9.]*\) ms, resident \([0-9.]*\) MiB$/\1 \2/p'; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) exit 1; print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# run_mode NAME WRAPPER... : WRAPPER runs a command line (empty: directly).
run_mode() {
  local name=$1 flags=$2
  local dir=$WORK/$name
  mkdir -p "$dir/data"
  # The game's own log of its first frame is the baseline's asset list.
  "$GAME" $flags --profile-startup --log-level debug --data-dir "$dir/data" 2>"$dir/list.log" >/dev/null
  grep -E 'Sprite loaded: |Font opened: ' "$dir/list.log" >"$dir/assets.txt" || true
  local sprites fonts
  sprites=$(grep -c 'Sprite loaded: ' "$dir/assets.txt" || true)
  fonts=$(grep -c 'Font opened: ' "$dir/assets.txt" || true)
  : >"$dir/game.txt"; : >"$dir/base.txt"; : >"$dir/few.txt"
  mkdir -p "$dir/data8"
  for ((i = 0; i < RUNS; ++i)); do
    "$GAME" $flags --profile-startup --data-dir "$dir/data" 2>/dev/null | figures >>"$dir/game.txt"
    TP_CONTENT_DIR="$WORK/content8" "$GAME" $flags --profile-startup --data-dir "$dir/data8" 2>/dev/null |
      figures >>"$dir/few.txt"
    "$BASE" $flags "$dir/assets.txt" 2>/dev/null | figures >>"$dir/base.txt"
  done
  local gt gm bt bm ft fm
  gt=$(cut -d' ' -f1 "$dir/game.txt" | median) || { echo "$name: the game printed no start-up line" >&2; return 1; }
  gm=$(cut -d' ' -f2 "$dir/game.txt" | median)
  bt=$(cut -d' ' -f1 "$dir/base.txt" | median) || { echo "$name: the baseline printed no start-up line" >&2; return 1; }
  bm=$(cut -d' ' -f2 "$dir/base.txt" | median)
  ft=$(cut -d' ' -f1 "$dir/few.txt" | median) || { echo "$name: the game on $FEW_LEVELS levels printed no start-up line" >&2; return 1; }
  fm=$(cut -d' ' -f2 "$dir/few.txt" | median)
  awk -v n="$name" -v r="$RUNS" -v s="$sprites" -v f="$fonts" -v gt="$gt" -v gm="$gm" -v bt="$bt" -v bm="$bm" \
      -v ft="$ft" -v fm="$fm" -v al="$ALL_LEVELS" -v fl="$FEW_LEVELS" 'BEGIN {
    printf "%s (%d runs each, first frame loads %d sprites and %d fonts), medians:\n", n, r, s, f
    printf "  %-10s %10s %14s\n", "", "time", "resident"
    printf "  %-10s %7.1f ms %10.1f MiB\n", "game", gt, gm
    printf "  %-10s %7.1f ms %10.1f MiB\n", "baseline", bt, bm
    printf "  %-10s %7.1f ms %10.1f MiB\n", fl " levels", ft, fm
    printf "  time ratio %.2f (goal <= 1.5: %s), memory ratio %.2f (goal <= 1.3: %s)\n", gt / bt,
      (gt <= 1.5 * bt) ? "met" : "NOT met", gm / bm, (gm <= 1.3 * bm) ? "met" : "NOT met"
    printf "  %d levels over %d: time ratio %.2f, memory ratio %.2f (goal <= 1.1 both: %s)\n", al, fl, gt / ft, gm / fm,
      (gt <= 1.1 * ft && gm <= 1.1 * fm) ? "met" : "NOT met"
  }'
}

run_mode headless --headless
if command -v xvfb-run >/dev/null; then
  # One X server for the whole mode, so its own start-up is not in any figure.
  xvfb-run -a -s "-screen 0 1280x1024x24" env RUNS="$RUNS" BUILD="$BUILD" bash -c "$(declare -f figures median run_mode); GAME='$GAME' BASE='$BASE' WORK='$WORK' RUNS='$RUNS' ALL_LEVELS='$ALL_LEVELS' FEW_LEVELS='$FEW_LEVELS' run_mode xvfb ''"
else
  echo "xvfb-run not found: windowed mode skipped"
fi
