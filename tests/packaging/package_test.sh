#!/usr/bin/env bash
# The Debian package end to end: build it with CPack from BUILD_DIR, unpack it into a throwaway
# root, validate its desktop entry and metainfo, check what it holds, run the installed game
# headless against the installed content, and start the installed services.
#   package_test.sh BUILD_DIR
set -euo pipefail
BUILD=$1
WORK=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$WORK"/out/trickpuzzle_*.deb)
ROOT=$WORK/root
dpkg -x "$deb" "$ROOT"
dpkg-deb -e "$deb" "$WORK/control"

# What a desktop and the package manager read.
desktop-file-validate "$ROOT/usr/share/applications/com.corvane.trickpuzzle.desktop"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/com.corvane.trickpuzzle.metainfo.xml" >"$WORK/as.log" ||
  { cat "$WORK/as.log" >&2; fail "appstreamcli validate failed"; }
grep -q '^Exec=trickpuzzle$' "$ROOT/usr/share/applications/com.corvane.trickpuzzle.desktop" || fail "desktop entry does not start trickpuzzle"
for f in usr/share/icons/hicolor/scalable/apps/com.corvane.trickpuzzle.svg \
         usr/share/icons/hicolor/48x48/apps/com.corvane.trickpuzzle.png \
         usr/share/icons/hicolor/256x256/apps/com.corvane.trickpuzzle.png \
         usr/share/man/man6/trickpuzzle.6.gz usr/share/man/man1/content-check.1.gz usr/share/man/man1/rdmctl.1.gz \
         usr/share/man/man8/redeem-server.8.gz usr/share/man/man8/log-server.8.gz \
         usr/share/trickpuzzle/content/scenes/main.json usr/share/trickpuzzle/content/StreamingAssets/OrvelConfig.json \
         usr/share/trickpuzzle/redeem-rules/default.json; do
  [[ -s $ROOT/$f ]] || fail "missing $f"
done
grep -q 'Depends:.*libsdl2-2.0-0' "$WORK/control/control" || fail "no shared-library dependencies in the control file"
# Opened at run time, so listed by hand.
for dep in libcurl4 libsdl2-mixer-2.0-0; do
  grep -q "Depends:.*$dep" "$WORK/control/control" || fail "the control file does not depend on $dep"
done

# Units: installed, pointing at installed files, and not enabled by any maintainer script.
for unit in trickpuzzle-redeem-server trickpuzzle-log-server; do
  file=$ROOT/usr/lib/systemd/system/$unit.service
  [[ -s $file ]] || fail "missing unit $unit"
  exe=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$file")
  [[ -x $ROOT$exe ]] || fail "$unit starts $exe, which the package does not hold"
done
if ls "$WORK"/control/post* >/dev/null 2>&1 && grep -q 'systemctl.*enable' "$WORK"/control/post*; then
  fail "a maintainer script enables a unit"
fi

# Every executable answers --version.
for exe in trickpuzzle redeem-server log-server rdmctl content-check; do
  out=$("$ROOT/usr/bin/$exe" --version) || fail "$exe --version failed"
  [[ $out =~ [0-9]+\.[0-9]+\.[0-9]+ ]] || fail "$exe --version printed '$out'"
done

# The installed game, headless, against the installed content (no variable points anywhere).
unset TP_CONTENT_DIR TP_STREAMING_ASSETS
mkdir -p "$WORK/data"
"$ROOT/usr/bin/trickpuzzle" --headless --frames 120 --data-dir "$WORK/data" --screenshot "$WORK/shot.png" \
  2>"$WORK/game.log" || { tail -n 20 "$WORK/game.log" >&2; fail "the installed game failed"; }
grep -q "Content folder: $ROOT/usr/share/trickpuzzle/content" "$WORK/game.log" || fail "the game did not use the installed content"
[[ -s $WORK/shot.png ]] || fail "no screenshot"
"$ROOT/usr/bin/content-check" >"$WORK/check.log" || { tail -n 5 "$WORK/check.log" >&2; fail "content-check of the installed content failed"; }
grep -q "in $ROOT/usr/share/trickpuzzle/content" "$WORK/check.log" || fail "content-check did not check the installed content"

# The installed services, started as their units start them (paths into the throwaway root).
start() {
  local name=$1
  shift
  "$@" >"$WORK/$name.out" 2>"$WORK/$name.log" &
  pids+=($!)
  for _ in $(seq 1 100); do
    grep -q '^listening on' "$WORK/$name.out" 2>/dev/null && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  tail -n 5 "$WORK/$name.log" >&2
  fail "$name did not start"
}
start redeem-server "$ROOT/usr/bin/redeem-server" --listen 127.0.0.1:0 --db "sqlite:$WORK/redeem.db" \
  --rules "$ROOT/usr/share/trickpuzzle/redeem-rules" \
  --settings "$ROOT/usr/share/trickpuzzle/content/StreamingAssets/RdmSettings.json"
start log-server "$ROOT/usr/bin/log-server" --listen 127.0.0.1:0 --db "sqlite:$WORK/logs.db"
for pid in "${pids[@]}"; do
  kill -TERM "$pid"
  wait "$pid" || fail "a service exited with an error on SIGTERM"
done
pids=()
echo "package_test: $(basename "$deb") installs, validates, plays and serves"
