#!/usr/bin/env bash
# Builds the reward SDK's fuzz targets with clang++ (libFuzzer, ASan, UBSan) into OUT and runs
# each for SECONDS with the committed seed corpus. Exits non-zero on any crash; exits 77 (ctest's
# skip code) when clang++ or libFuzzer is missing.
#   fuzz/rdm/run-fuzz.sh OUT [SECONDS]
set -euo pipefail

out=${1:?usage: run-fuzz.sh OUT [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null; then
  echo "run-fuzz: $cxx not found; skipping"
  exit 77
fi
launcher=()
if command -v ccache >/dev/null; then launcher=(ccache); fi

mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root")
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     "$cxx" "${flags[@]}" -x c++ - -o "$out/probe" 2>/dev/null; then
  echo "run-fuzz: $cxx cannot link libFuzzer (libclang-rt-14-dev); skipping"
  exit 77
fi

common=("$root/engine/core/Log.cpp")
crypto=("$root"/engine/crypto/{Base64,Aes128Ecb,CryptoLibrary,Md5,WireCipher}.cpp "$root/engine/core/RuntimeLibrary.cpp")
config=("$root"/sdk/rdm/{RdmLog,RdmNumbers,RdmConfig,RdmSettings}.cpp)

build() {
  local name=$1
  shift
  # Up to date when the binary is newer than this script, its sources and every header here.
  if [[ -x "$out/$name" && -z $(find "$0" "$@" "$root/engine/crypto" "$root/sdk/rdm" "$root/engine/core/Log.h" \
        -newer "$out/$name" -print -quit) ]]; then
    echo "run-fuzz: $name is up to date"
    return 0
  fi
  echo "run-fuzz: building $name"
  "${launcher[@]}" "$cxx" "${flags[@]}" "$@" -o "$out/$name" -lcrypto -lpthread
}
build rdm_config_fuzz "$here/ConfigParserFuzz.cpp" "${config[@]}" "${common[@]}" &
build rdm_cipher_fuzz "$here/CipherFuzz.cpp" "${crypto[@]}" "${common[@]}" &
for _ in 1 2; do
  if ! wait -n; then
    echo "run-fuzz: a fuzz target did not build"
    exit 1
  fi
done

status=0
for target in config cipher; do
  work="$out/corpus-$target"
  mkdir -p "$work"
  dict=()
  if [[ -f "$here/$target.dict" ]]; then dict=(-dict="$here/$target.dict"); fi
  echo "run-fuzz: running rdm_${target}_fuzz for ${seconds}s"
  # New inputs go to the work folder; the committed seeds are only read.
  if ! "$out/rdm_${target}_fuzz" "$work" "$here/corpus/$target" "${dict[@]}" -max_total_time="$seconds" \
        -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/crash-$target-" \
        > "$out/$target.log" 2>&1; then
    echo "run-fuzz: rdm_${target}_fuzz FAILED; see $out/$target.log"
    tail -40 "$out/$target.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$out/$target.log" | tail -2
  fi
done
exit $status
