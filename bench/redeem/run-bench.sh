#!/usr/bin/env bash
# Speed of the redeem service, each figure beside a baseline measured in the same run:
#   1. POST /mulitConfigV2 under wrk (BENCH_THREADS threads, default 8; BENCH_CONNECTIONS
#      keep-alive connections, default 128; fewer client threads hold both servers to the
#      client's own speed) against nginx answering the same request with the same encrypted
#      answer bytes and Content-Type, A B A B for BENCH_ROUNDS rounds of BENCH_SECONDS each,
#      median of the per-round ratios (goal: 0.8);
#   2. POST /submitV2 on durable SQLite against raw SQLite writing the same rows, as many per
#      transaction as the service grouped, from the same connections (goal: 0.8).
# Loopback only. Installs nginx and wrk through apt-get when they are missing (they are not
# project dependencies: nothing else needs them), without letting the package start its own
# server; nginx runs as this script's child on a free loopback port with the script's own
# configuration.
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
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq wrk nginx-light >/dev/null
  [ -z "$added_policy" ] || $sudo_cmd rm -f /usr/sbin/policy-rc.d
  # Should a service manager have started the packaged server anyway, stop that one (by the
  # pid file it writes) so that nothing stays on port 80.
  if [ -s /run/nginx.pid ]; then
    $sudo_cmd kill -TERM "$(cat /run/nginx.pid)" 2>/dev/null || true
  fi
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

cmake --preset release >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-6}" --target redeem-server rdmctl bench_redeem_submit >/dev/null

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

# The request body the client sends, and the answer bytes and type nginx will send back.
echo -n '{"gameId":"trickpuzzle","system":"android","packageName":"com.example.trickpuzzle","deviceId":"d","idfa":"i","channel":"organic"}' \
  | "$build/app/rdmctl/rdmctl" encrypt >"$work/request.txt"
curl -s -D "$work/answer.headers" --data-binary @"$work/request.txt" -H 'Content-Type: text/plain' \
  "http://$address/mulitConfigV2" >"$work/answer.txt"
[ -s "$work/answer.txt" ] || { echo "no answer from redeem-server" >&2; exit 1; }
content_type=$(sed -n 's/^Content-Type: *//Ip' "$work/answer.headers" | tr -d '\r')
# nginx's workers drop root and must reach the file.
mkdir -p "$work/www"
chmod 755 "$work" "$work/www"
cp "$work/answer.txt" "$work/www/mulitConfigV2"
chmod 644 "$work/www/mulitConfigV2"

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
  server_tokens off;
  server {
    listen 127.0.0.1:$nginx_port;
    # The same route and method as the service. The answer is too long for a string in this
    # file, so it is a file: its static handler refuses POST (405), and the error page turns
    # that into the file's bytes with 200. The headers a file adds beyond the service's
    # (ETag, Last-Modified, Accept-Ranges) are left out.
    location = /mulitConfigV2 {
      root $work/www;
      default_type "$content_type";
      etag off;
      max_ranges 0;
      add_header Last-Modified "";
      error_page 405 =200 \$uri;
    }
  }
}
CONF
mkdir -p "$work/tmp"
"$nginx_bin" -c "$work/nginx.conf" -p "$work" &
pids+=($!)
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" && break; sleep 0.1; done
# Both must give the same bytes to the same request before anything is timed.
for target in "127.0.0.1:$nginx_port" "$address"; do
  curl -s --data-binary @"$work/request.txt" -H 'Content-Type: text/plain' "http://$target/mulitConfigV2" \
    | cmp -s - "$work/answer.txt" || { echo "$target does not answer the same bytes" >&2; exit 1; }
done

body=$(cat "$work/request.txt")
cat >"$work/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "text/plain"
wrk.body = "$body"
LUA

rate() { sed -n 's/^Requests\/sec: *//p'; }
threads=${BENCH_THREADS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
connections=${BENCH_CONNECTIONS:-128}
# A B A B ...: each round measures both, one right after the other, so that the machine's load
# hits both alike; the median of the per-round ratios is the figure.
rounds=${BENCH_ROUNDS:-5}
ratios=()
for round in $(seq 1 "$rounds"); do
  nginx_rate=$(wrk -t"$threads" -c"$connections" -d"${duration}s" -s "$work/post.lua" "http://127.0.0.1:$nginx_port/mulitConfigV2" | rate)
  service_rate=$(wrk -t"$threads" -c"$connections" -d"${duration}s" -s "$work/post.lua" "http://$address/mulitConfigV2" | rate)
  ratio=$(python3 -c "print(f'{$service_rate / $nginx_rate:.3f}')")
  ratios+=("$ratio")
  printf 'round %d: nginx (same answer bytes) %10.0f requests/s (baseline), redeem-server /mulitConfigV2 %10.0f requests/s, ratio %s\n' \
    "$round" "$nginx_rate" "$service_rate" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | python3 -c "import sys; v=[float(x) for x in sys.stdin]; print(f'{v[len(v)//2]:.2f}')")
echo "median ratio service/nginx over $rounds rounds: $median (goal: at least 0.80)"

# BENCH_SUBMIT=0 measures the configuration endpoint alone.
if [ "${BENCH_SUBMIT:-1}" != 0 ]; then
  "$build/bench/redeem/bench_redeem_submit" "${BENCH_SUBMISSIONS:-5000}" 16 "${BENCH_ROUNDS:-3}"
fi
