#!/usr/bin/env bash
# Builds the fuzz targets of the parsers that read outside input (scene and prefab files, replay
# scripts, the text tables, the log service's batch and track request, the preference store's
# typed values) with clang++ (libFuzzer, ASan, UBSan) into OUT and runs each for SECONDS, seeded
# from the content folder. Exits non-zero on any crash; 77 (ctest's skip code) without libFuzzer.
#   fuzz/parsers/run-fuzz.sh OUT [SECONDS]
set -euo pipefail

out=${1:?usage: run-fuzz.sh OUT [SECONDS]}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cxx=${FUZZ_CXX:-clang++}
command -v "$cxx" >/dev/null || { echo "run-fuzz: $cxx not found; skipping"; exit 77; }
launcher=()
if command -v ccache >/dev/null; then launcher=(ccache); fi
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root" -DTP_SOURCE_DIR="\"$root\"")
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     "$cxx" "${flags[@]}" -x c++ - -o "$out/probe" 2>/dev/null; then
  echo "run-fuzz: $cxx cannot link libFuzzer (libclang-rt-14-dev); skipping"
  exit 77
fi

engine=("$root"/engine/core/*.cpp "$root"/engine/scene/*.cpp "$root"/engine/files/*.cpp)
declare -A sources libs
sources[scene]="$here/SceneFuzz.cpp ${engine[*]}"
sources[replay]="$here/ReplayScriptFuzz.cpp $root/app/game/replay/ReplayScript.cpp $root/engine/core/Log.cpp"
sources[texts]="$here/TextTableFuzz.cpp $root/game/shell/TextTable.cpp ${engine[*]}"
sources[logs]="$here/LogBatchFuzz.cpp $root/server/logs/LogBatch.cpp $root/server/logs/TrackRequest.cpp $root/server/common/HttpMessage.cpp"
sources[prefs]="$here/PrefsFuzz.cpp $root/engine/prefs/Prefs.cpp $root/engine/prefs/FloatText.cpp $root/engine/core/Log.cpp"
libs[scene]="-lpthread"
libs[replay]="-lpthread"
libs[texts]="-lpugixml -lpthread"
libs[logs]="-lsimdjson -lpthread"
libs[prefs]="-lsqlite3 -lpthread"
targets=(scene replay texts logs prefs)

# One object per source (cached by ccache), then a link per target.
build() {
  local name=$1
  local objs=()
  for src in ${sources[$name]}; do
    local obj="$out/obj/$name/$(echo "$src" | sed "s|^$root/||; s|/|_|g").o"
    mkdir -p "$(dirname "$obj")"
    if [[ ! -f $obj || $src -nt $obj || -n $(find "$root/engine" "$root/game/shell" "$root/server" "$root/app/game/replay" \
          -name '*.h' -newer "$obj" -print -quit) ]]; then
      "${launcher[@]}" "$cxx" "${flags[@]}" -c "$src" -o "$obj"
    fi
    objs+=("$obj")
  done
  # shellcheck disable=SC2086
  "$cxx" "${flags[@]}" "${objs[@]}" ${libs[$name]} -o "$out/${name}_fuzz"
}
for t in "${targets[@]}"; do build "$t" & done
for t in "${targets[@]}"; do wait -n || { echo "run-fuzz: a fuzz target did not build"; exit 1; }; done

# Seeds: the content folder's own files.
seed() {
  local name=$1
  shift
  mkdir -p "$out/seeds-$name"
  for f in "$@"; do [[ -f $f ]] && cp "$f" "$out/seeds-$name/$(echo "$f" | sed 's|/|_|g')"; done
  return 0
}
seed scene "$root"/content/scenes/*.json "$root"/content/prefabs/*.json "$root"/content/prefabs/*/*.json
seed replay "$root"/content/replays/*.json
seed texts "$root"/content/Xml/*.xml
seed logs "$here"/seeds/logs/*
seed prefs "$here"/seeds/prefs/*

status=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus-$t"
  echo "run-fuzz: running ${t}_fuzz for ${seconds}s"
  if ! "$out/${t}_fuzz" "$out/corpus-$t" "$out/seeds-$t" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/crash-$t-" >"$out/$t.log" 2>&1; then
    echo "run-fuzz: ${t}_fuzz FAILED; see $out/$t.log"
    tail -40 "$out/$t.log"
    status=1
  else
    grep -E "stat::number_of_executed_units" "$out/$t.log" | tail -1
  fi
done
exit $status
