#!/usr/bin/env bash
# The README's pair, as typed: the reference backend, three levels played against it, its
# summary; a second start on the same data folder; then a clean stop on SIGTERM.
#   backend_pair_test.sh SALVO BACKEND
set -uo pipefail
salvo="$1"
backend="$2"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export SALVO_CLIENT_SECRET="pair-test-$$-$RANDOM"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$backend" --port 0 --db "$work/backend.db" 2>"$work/backend.err" &
pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -nE 's/.*listening on 127\.0\.0\.1:([0-9]+).*/\1/p' "$work/backend.err")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { fail "the backend did not start: $(cat "$work/backend.err")"; exit 1; }

summary() { "$backend" --db "$work/backend.db" --summary; }
has() { grep -q -- "$2" <<<"$1" || fail "$3: $1"; }

timeout 120 "$salvo" --headless --autoplay 3 --backend "http://127.0.0.1:$port/" \
  --data-dir "$work/p" >"$work/play.out" 2>"$work/play.err" || fail "the game failed: $(cat "$work/play.err")"
[ "$(grep -c '"result"' "$work/play.out")" = 3 ] || fail "not three levels: $(cat "$work/play.out")"
s="$(summary)"
has "$s" '^{"token_requests":1,"visits":1,"devices":' "one token request and one visit, first"
has "$s" '"events":{"start_level":3,"end_level":3,' "three levels started and ended"

timeout 120 "$salvo" --headless --autoplay 1 --backend "http://127.0.0.1:$port/" \
  --data-dir "$work/p" >/dev/null 2>"$work/play.err" || fail "the second start failed"
s="$(summary)"
has "$s" '^{"token_requests":1,"visits":2,' "the second start visits with its stored token"

grep -q '?' "$work/backend.err" && fail "the backend logged a query: $(grep '?' "$work/backend.err" | head -1)"
grep -q -- "$SALVO_CLIENT_SECRET" "$work/backend.err" && fail "the backend logged the secret"

kill -TERM "$pid"
wait "$pid"
code=$?
pid=""
[ "$code" = 0 ] || fail "the backend did not stop cleanly on SIGTERM (exit $code)"
grep -q "stopping" "$work/backend.err" || fail "no stop line"

[ "$failures" = 0 ] && echo "backend pair: ok"
exit $((failures > 0))
