#!/usr/bin/env bash
# The README's analytics, as typed: levels played headless on a fresh data folder, then
# salvo-analytics on it lists each level start once per sink; a second start adds to the
# files; a line a killed run left cut short is skipped without a word.
#   analytics_test.sh SALVO ANALYTICS
set -uo pipefail
salvo="$1"
analytics="$2"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The events of one sink in the summary: its object's members.
sink() { sed -nE "s/.*\"$2\":\{([^}]*)\}.*/\1/p" <<<"$1"; }
count_in_each() {
  local summary="$1" event="$2" want="$3" name
  for name in ad_network analytics_service social; do
    grep -q "\"$event\":$want\(,\|$\)" <<<"$(sink "$summary" "$name")" ||
      fail "$name: not $want $event: $summary"
  done
}

timeout 120 "$salvo" --headless --autoplay 3 --data-dir "$work/d" >"$work/play.out" 2>"$work/play.err" ||
  fail "the game failed: $(cat "$work/play.err")"
s="$("$analytics" "$work/d" 2>"$work/an.err")" || fail "salvo-analytics failed: $(cat "$work/an.err")"
[ -s "$work/an.err" ] && fail "salvo-analytics warned: $(cat "$work/an.err")"
count_in_each "$s" start_level 3
# The loading scene's first-start event reaches two sinks: the social SDK starts later.
grep -q '"first_initialized":1' <<<"$(sink "$s" ad_network)" || fail "no first start: $s"
grep -q 'first_initialized' <<<"$(sink "$s" social)" && fail "the social SDK heard the loading scene: $s"

timeout 120 "$salvo" --headless --autoplay 1 --data-dir "$work/d" >/dev/null 2>"$work/play.err" ||
  fail "the second start failed: $(cat "$work/play.err")"
s="$("$analytics" "$work/d")"
count_in_each "$s" start_level 4

# Killed in the middle of a line.
printf '{"time":"2027-01-04T10:3' >>"$work/d/analytics/social.jsonl"
s="$("$analytics" "$work/d" 2>"$work/an.err")" || fail "salvo-analytics failed on a torn line"
[ -s "$work/an.err" ] && fail "salvo-analytics warned about a torn line: $(cat "$work/an.err")"
count_in_each "$s" start_level 4

"$analytics" "$work/nowhere" >/dev/null 2>"$work/an.err"
[ $? = 1 ] || fail "a missing folder does not exit with 1"
grep -q "nowhere" "$work/an.err" || fail "a missing folder is not named: $(cat "$work/an.err")"

[ "$failures" = 0 ] && echo "analytics: ok"
exit $((failures > 0))
