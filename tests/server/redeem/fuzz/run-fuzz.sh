#!/usr/bin/env bash
# Builds the redeem request fuzz target with clang++ (libFuzzer, ASan, UBSan) into OUT and runs
# it for SECONDS with the committed seed corpus. Exits non-zero on a crash; 77 (ctest's skip
# code) when clang++ or libFuzzer is missing.
#   tests/server/redeem/fuzz/run-fuzz.sh OUT [SECONDS]
set -euo pipefail

out=${1:?usage: run-fuzz.sh OUT [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
cxx=${FUZZ_CXX:-clang++}

command -v "$cxx" >/dev/null || { echo "run-fuzz: $cxx not found; skipping"; exit 77; }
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

echo "run-fuzz: building redeem_request_fuzz"
"${launcher[@]}" "$cxx" "${flags[@]}" "$here/RequestFuzz.cpp" \
  "$root"/server/redeem/{RedeemRequest,EmailPattern}.cpp \
  "$root"/engine/crypto/{Base64,Aes128Ecb,CryptoLibrary,Md5,WireCipher}.cpp "$root"/engine/core/{Log,RuntimeLibrary}.cpp \
  -o "$out/redeem_request_fuzz" -lcrypto -lpthread

work="$out/corpus"
mkdir -p "$work"
echo "run-fuzz: running redeem_request_fuzz for ${seconds}s"
if ! "$out/redeem_request_fuzz" "$work" "$here/corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/crash-" > "$out/fuzz.log" 2>&1; then
  echo "run-fuzz: redeem_request_fuzz FAILED; see $out/fuzz.log"
  tail -40 "$out/fuzz.log"
  exit 1
fi
grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$out/fuzz.log" | tail -2
