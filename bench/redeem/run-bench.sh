#!/usr/bin/env bash
# Speed of the redeem service, each figure beside a baseline measured in the same run:
#   1. POST /mulitConfigV2 under wrk at 64 connections against nginx serving the same encrypted
#      answer bytes as a static file, A B A B for BENCH_ROUNDS rounds, median ratio (goal: 0.8);
#   2. POST /submitV2 on durable SQLite against raw SQLite writing the same rows, as many per
#      transaction as the service grouped, from the same connections (goal: 0.8).
# Loopback only. Installs nginx and wrk through apt-get when they are missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
duration=${BENCH_SECONDS:-10}
build=$root/build/release

have_nginx() { command -v nginx >/dev/null || [ -x /usr/sbin/nginx ]; }
if ! command -v wrk >/dev/null || ! have_nginx; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  # Debian starts a freshly installed nginx on port 80 of every address; the standard
  # policy-rc.d answer 101 keeps it from starting, since this script runs its own on loopback.
  added_policy=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo_cmd tee /usr/sbin/policy-rc.d >/dev/null
    $sudo_cmd chmod +x /usr/sbin/policy-rc.d
    added_policy=yes
  fi
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq wrk nginx-light >/dev/null
  [ -z "$added_policy" ] || $sudo_cmd rm -f /usr/sbin/policy-rc.d
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

cmake --preset release >/dev/null
cmake --build "$build" --target redeem-server rdmctl bench_redeem_submit >/dev/null

work=$(mktemp -d /tmp/redeem-bench-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export REDEEM_AES_KEY=BenchKey-0123456
"$build/app/redeem-server/redeem-server" --listen 127.0.0.1:0 --db "sqlite:$work/redeem.db" \
  --log-level warn --max-connections-per-address 256 >"$work/server.out" 2>"$work/server.err" &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on" "$work/server.out" && break; sleep 0.1; done
address=$(sed -n 's/^listening on //p' "$work/server.out")

# The request body the client sends, and the answer bytes nginx will serve.
echo -n '{"gameId":"trickpuzzle","system":"android","packageName":"com.example.trickpuzzle","deviceId":"d","idfa":"i","channel":"organic"}' \
  | "$build/app/rdmctl/rdmctl" encrypt >"$work/request.txt"
mkdir -p "$work/www"
curl -s --data-binary @"$work/request.txt" -H 'Content-Type: text/plain' "http://$address/mulitConfigV2" >"$work/www/answer.txt"
[ -s "$work/www/answer.txt" ] || { echo "no answer from redeem-server" >&2; exit 1; }

nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/tmp; proxy_temp_path $work/tmp; fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp; scgi_temp_path $work/tmp;
  server {
    listen 127.0.0.1:$nginx_port;
    location / { root $work/www; default_type text/plain; }
  }
}
CONF
mkdir -p "$work/tmp"
"$nginx_bin" -c "$work/nginx.conf" -p "$work" &
pids+=($!)
sleep 0.5

body=$(cat "$work/request.txt")
cat >"$work/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "text/plain"
wrk.body = "$body"
LUA

rate() { sed -n 's/^Requests\/sec: *//p'; }
threads=$(( $(nproc) < 4 ? $(nproc) : 4 ))
# A B A B ...: each round measures both, one right after the other, so that the machine's load
# hits both alike; the median of the per-round ratios is the figure.
rounds=${BENCH_ROUNDS:-5}
ratios=()
for round in $(seq 1 "$rounds"); do
  nginx_rate=$(wrk -t"$threads" -c64 -d"${duration}s" "http://127.0.0.1:$nginx_port/answer.txt" | rate)
  service_rate=$(wrk -t"$threads" -c64 -d"${duration}s" -s "$work/post.lua" "http://$address/mulitConfigV2" | rate)
  ratio=$(python3 -c "print(f'{$service_rate / $nginx_rate:.3f}')")
  ratios+=("$ratio")
  printf 'round %d: nginx static file (same answer bytes) %10.0f requests/s (baseline), redeem-server /mulitConfigV2 %10.0f requests/s, ratio %s\n' \
    "$round" "$nginx_rate" "$service_rate" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | python3 -c "import sys; v=[float(x) for x in sys.stdin]; print(f'{v[len(v)//2]:.2f}')")
echo "median ratio service/nginx over $rounds rounds: $median (goal: at least 0.80)"

"$build/bench/redeem/bench_redeem_submit" "${BENCH_SUBMISSIONS:-5000}" 16 "${BENCH_ROUNDS:-3}"
