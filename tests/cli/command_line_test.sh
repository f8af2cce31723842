#!/usr/bin/env bash
# Runs the built programs the way a person types them.
#   command_line_test.sh readme     SALVO CATALOGUE README.md SHOTLENGTH BALANCE BACKEND   the README
#                                                   lists exactly the flags that each
#                                                   program's --help lists
#   command_line_test.sh exit-codes SALVO CATALOGUE ASSETS SHOTLENGTH BALANCE   what each
#                                                   command line ends with
# Needs no display: SDL's dummy video driver, and every game run keeps its data in a temp folder.
set -uo pipefail
what="$1"
salvo="$2"
catalogue="$3"
shotlength="$5"
balance="$6"
backend="${7:-}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The flags of a program's --help: the lines that begin with two spaces and a flag.
help_flags() {
  "$1" --help | sed -nE 's/^  (--[a-z0-9-]+).*/\1/p' | sort
}

# The flags in the README's table under "### NAME": the first `--flag` of each row.
readme_flags() {
  awk -v heading="### $2" '
    $0 == heading { inside = 1; next }
    /^#/ { inside = 0 }
    inside && /^\| `--/ { match($0, /`--[a-z0-9-]+/); print substr($0, RSTART + 1, RLENGTH - 1) }
  ' "$1" | sort
}

check_readme() {
  local readme="$1" name program listed helped
  for name in salvo salvo-catalogue salvo-shotlength salvo-balance salvo-backend; do
    case "$name" in
      salvo-backend)
        [ -n "$backend" ] || continue
        program="$backend"
        ;;
      salvo) program="$salvo" ;;
      salvo-catalogue) program="$catalogue" ;;
      salvo-shotlength) program="$shotlength" ;;
      salvo-balance) program="$balance" ;;
    esac
    helped="$(help_flags "$program")"
    listed="$(readme_flags "$readme" "$name")"
    [ -n "$helped" ] || fail "$name --help lists no flags"
    [ -n "$listed" ] || fail "README.md has no flag table under '### $name'"
    local missing extra
    missing="$(comm -23 <(echo "$helped") <(echo "$listed"))"
    extra="$(comm -13 <(echo "$helped") <(echo "$listed"))"
    [ -z "$missing" ] || fail "$name accepts flags the README does not list:" $missing
    [ -z "$extra" ] || fail "README.md lists $name flags that $name does not accept:" $extra
    [ -z "$(echo "$helped" | uniq -d)" ] || fail "$name --help lists a flag twice"
  done
}

# expect CODE WANT PROGRAM ARGS...: the run ends with CODE; WANT is "usage" (the flag list on
# stderr), "help" (the flag list on stdout, nothing on stderr), a text stderr must contain, or
# "-" for no check.
expect() {
  local code="$1" want="$2" program="$3"
  shift 3
  local out="$work/out" err="$work/err" got
  timeout 60 "$program" "$@" >"$out" 2>"$err"
  got=$?
  local line="$(basename "$program") $*"
  if [ "$got" = 124 ]; then
    fail "$line: did not end"
    return
  fi
  [ "$got" = "$code" ] || fail "$line: exit code $got, wanted $code; stderr: $(head -c 400 "$err")"
  case "$want" in
    -) ;;
    usage) grep -q -- '^  --help' "$err" || fail "$line: no flag list on stderr" ;;
    help)
      grep -q -- '^  --help' "$out" || fail "$line: no flag list on stdout"
      [ ! -s "$err" ] || fail "$line: wrote to stderr: $(head -c 200 "$err")"
      ;;
    *) grep -qF -- "$want" "$err" || fail "$line: stderr lacks '$want': $(head -c 400 "$err")" ;;
  esac
}

check_exit_codes() {
  local assets="$1"
  local layout="$assets/levels/samples/field_demo.json"
  local data="$work/data" remote="$work/remote.json"
  echo '{ "first_start_variant": 1 }' >"$remote"

  # Help, and the parse errors: each prints the flag list on stderr.
  expect 0 help "$salvo" --help
  expect 0 help "$salvo" -h
  expect 0 help "$salvo" --headless --bogus --help
  expect 2 usage "$salvo" --headles
  expect 2 "did you mean --headless" "$salvo" --headles
  expect 2 usage "$salvo" --frames
  expect 2 usage "$salvo" --frames=
  expect 2 usage "$salvo" --remote --headless
  expect 2 usage "$salvo" --headless=yes
  expect 2 usage "$salvo" stray
  expect 2 usage "$salvo" -x
  expect 2 usage "$salvo" --fps 0

  # The desktop entry: written into the user's applications folder, or refused in one line.
  XDG_DATA_HOME="$work/xdg" expect 0 - "$salvo" --install-desktop-entry
  grep -qx 'MimeType=x-scheme-handler/salvo;' "$work/xdg/applications/salvo.desktop" ||
    fail "salvo --install-desktop-entry: no salvo:// scheme in the entry"
  grep -q '^Exec="/.*" %u$' "$work/xdg/applications/salvo.desktop" ||
    fail "salvo --install-desktop-entry: the Exec line does not pass the link as one argument"
  env -u XDG_DATA_HOME -u HOME "$salvo" --install-desktop-entry >/dev/null 2>"$work/err"
  [ $? = 1 ] && grep -q "cannot write the desktop entry" "$work/err" ||
    fail "salvo --install-desktop-entry without a home: not refused"
  # A bare link is the launch address; a headless run takes it without handing it anywhere.
  expect 0 - "$salvo" --headless --frames 3 --data-dir "$data" salvo://campaignid/CLI
  expect 2 usage "$salvo" --headless --frames 3 https://example.com/

  # Refused for what they ask: a flag of another mode, two modes, a headless run with no end.
  expect 2 "--autoplay-shots works only with --field" "$salvo" --headless --autoplay-shots 2
  expect 2 "--level works only with --autoplay or --field" "$salvo" --level=3 --headless --frames 1
  expect 2 "--seed works only with --autoplay" "$salvo" --seed 3 --headless --frames 1
  expect 2 "--player works only with --autoplay" "$salvo" --player strong --headless --frames 1
  expect 2 "--player takes simple or strong" "$salvo" --headless --autoplay 1 --player best \
    --data-dir "$data"
  expect 2 "--seed takes a number" "$salvo" --headless --autoplay 1 --seed -4 --data-dir "$data"
  expect 2 "--level takes a level number" "$salvo" --headless --autoplay 1 --level 0 \
    --data-dir "$data"
  expect 2 "--autoplay works only in the game" "$salvo" --sandbox --autoplay 1
  expect 2 "two modes" "$salvo" --sandbox --demo
  expect 2 "--screen takes one of" "$salvo" --screen nope --headless --frames 1
  expect 2 "--autoplay takes a number" "$salvo" --headless --autoplay many --data-dir "$data"
  expect 2 "a headless game never ends" "$salvo" --headless --data-dir "$data"
  expect 2 "a headless game never ends" "$salvo" --headless --remote "$remote"
  expect 2 "a headless --screen never ends" "$salvo" --headless --screen win
  expect 2 "--headless --demo draws only into a picture" "$salvo" --headless --demo
  expect 2 "--headless --demo draws only into a picture" "$salvo" --headless --demo --frames 5
  expect 2 "--remote goes with --field --level N" "$salvo" --field "$layout" --remote "$remote"

  # Runs that end, in both forms of their values.
  expect 0 - "$salvo" --headless --frames 3 --data-dir "$data" --remote "$remote"
  expect 0 - "$salvo" --headless --frames=3 --data-dir="$data" --remote="$remote"
  expect 0 - "$salvo" --headless --autoplay 0 --data-dir "$data"
  # A backend where nothing listens costs one line, and the levels are played.
  expect 0 "does not answer" "$salvo" --headless --autoplay 1 --data-dir "$data" \
    --backend http://127.0.0.1:1/
  grep -q '"result"' "$work/out" || fail "salvo --backend (nothing listening): no level played"
  expect 2 "--backend takes an http or https address" "$salvo" --headless --autoplay 1 \
    --data-dir "$data" --backend ftp://127.0.0.1/
  expect 2 "ends with" "$salvo" --headless --autoplay 1 --data-dir "$data" \
    --backend http://127.0.0.1:18471
  expect 0 - "$salvo" --screen win --headless --screenshot "$work/win.png" --at 0.5
  expect 0 - "$salvo" --screen=fail --headless --screenshot="$work/fail.png"
  expect 0 - "$salvo" --demo --headless --screenshot "$work/demo.png" --at 0.2
  expect 0 - "$salvo" --sandbox --headless --frames 3
  expect 0 - "$salvo" --sandbox --headless
  expect 0 - "$salvo" --field "$layout" --headless --frames 3
  expect 0 - "$salvo" --field="$layout" --headless --demo-drag=-30 --frames=3
  expect 0 - "$salvo" --field --level 1 --remote "$remote" --headless --frames 3
  expect 0 - "$salvo" --field --level=1 --remote="$remote" --headless --frames 3
  # A data folder that cannot be made: the game plays on in memory, and the player is told on
  # stderr and in the log.
  : >"$work/blocker"
  expect 0 "values are kept in memory for this run" env SALVO_LOG="$work/warnings.log" "$salvo" \
    --headless --frames 3 --data-dir "$work/blocker/data"
  grep -q " WARN key-value store .*values are kept in memory" "$work/warnings.log" ||
    fail "the log lacks the warning of the store kept in memory"
  for picture in win fail demo; do
    [ -s "$work/$picture.png" ] || fail "no $picture.png was saved"
  done

  # The diagnostic log: off unless asked for; --log FILE or SALVO_LOG=FILE, the flag first.
  local log="$work/game.log" envlog="$work/env.log"
  expect 0 - "$salvo" --headless --autoplay 0 --data-dir "$data"
  [ ! -e "$log" ] && [ ! -e "$envlog" ] || fail "a log was written without being asked for"
  expect 0 - "$salvo" --headless --autoplay 0 --data-dir "$data" --log "$log"
  grep -q ' INFO Assets: ' "$log" || fail "--log wrote no log lines: $(head -c 300 "$log")"
  [ ! -e "$log" ] || [ "$(stat -c %a "$log")" = 600 ] || fail "the log file can be read by others"
  SALVO_LOG="$envlog" expect 0 - "$salvo" --headless --autoplay 0 --data-dir "$data"
  grep -q ' INFO Assets: ' "$envlog" || fail "SALVO_LOG wrote no log lines"
  rm -f "$log" "$envlog"
  SALVO_LOG="$envlog" expect 0 - "$salvo" --headless --autoplay 0 --data-dir "$data" --log="$log"
  [ -s "$log" ] && [ ! -e "$envlog" ] || fail "--log did not win over SALVO_LOG"
  expect 2 "--log names a file that cannot be written" "$salvo" --headless --autoplay 0 \
    --data-dir "$data" --log "$work/no-such-folder/game.log"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "--log with a file that cannot be written: not one line"
  # One run's log: its header, the remote values, each shot and its outcome, its end; the
  # shot timer's lines only at the debug level.
  expect 0 - "$salvo" --headless --autoplay 1 --data-dir "$work/logged" --log "$log"
  local wanted
  for wanted in ' INFO Run: salvo ' ' INFO Command line: ' ' INFO Remote values: ' \
    ' INFO Shot 1 of level 1: aim ' ' INFO Shot 1 of level 1 over: ' ' INFO Run ended: exit code 0'; do
    grep -qF -- "$wanted" "$log" || fail "the log lacks '$wanted'"
  done
  ! grep -q 'Game tick' "$log" || fail "the default log has the shot timer's debug lines"
  rm -f "$log"
  expect 2 usage "$salvo" --headless --autoplay 0 --log

  # The strong player from a chosen level: one line for that level with its times.
  expect 0 - "$salvo" --headless --autoplay 1 --level 2 --player strong --seed 5 \
    --data-dir "$work/strong"
  grep -qE '^\{"level":2,"result":"(won|lost)",.*"seconds":[0-9.]+,"longest_shot":[0-9.]+\}$' \
    "$work/out" || fail "strong autoplay: no line for level 2: $(head -c 300 "$work/out")"

  # A store emptied or removed beside its last good copy comes back from the copy: play goes on
  # after the levels won, with the warning that other damage gets.
  expect 0 - "$salvo" --headless --autoplay 2 --data-dir "$work/lost"
  local loss
  for loss in empty missing; do
    rm -rf "$work/lost-$loss"
    cp -r "$work/lost" "$work/lost-$loss"
    if [ "$loss" = empty ]; then
      : >"$work/lost-$loss/player.db"
    else
      rm "$work/lost-$loss/player.db"
    fi
    expect 0 "restored its last good copy" "$salvo" --headless --autoplay 1 \
      --data-dir "$work/lost-$loss"
    grep -q '^{"level":3,' "$work/out" ||
      fail "a $loss store did not go on at level 3: $(head -c 300 "$work/out")"
  done

  # The balance tool: help, parse errors, and a small run that writes its report and chart.
  expect 0 help "$balance" --help
  expect 2 usage "$balance" --level 1-2
  expect 2 "--levels A-B is needed" "$balance" --out "$work/balance"
  expect 2 "--out DIR is needed" "$balance" --levels 1-2
  expect 2 "--levels takes A-B" "$balance" --levels 3-1 --out "$work/balance"
  expect 2 "--runs takes a number from 1" "$balance" --levels 1-1 --runs 0 --out "$work/balance"
  expect 2 "--series takes default, off, on or both" "$balance" --levels 1-1 --series some \
    --out "$work/balance"
  expect 2 "--salvo PATH" "$balance" --levels 1-1 --salvo "$work/nothing" --out "$work/balance"
  expect 0 - "$balance" --levels 1-2 --runs 2 --jobs 2 --series off --salvo "$salvo" \
    --out "$work/balance"
  [ -s "$work/balance/balance.png" ] || fail "salvo-balance drew no chart"
  grep -q '"abilities_off"' "$work/balance/balance.json" ||
    fail "salvo-balance: no series in the report: $(head -c 300 "$work/balance/balance.json")"
  [ "$(grep -c '"win_rate"' "$work/balance/balance.json")" = 2 ] ||
    fail "salvo-balance: not one row per level"
  expect 0 - "$balance" --levels 1-2 --runs 1 --jobs 2 --series on --salvo "$salvo" \
    --compare "$work/balance/balance.json" --out "$work/balance2"
  # Without --series it plays what a player gets: the shipped remote values, abilities off.
  expect 0 - "$balance" --levels 46-46 --runs 1 --salvo "$salvo" --out "$work/balance4"
  grep -q '"abilities_off"' "$work/balance4/balance.json" && ! grep -q '"abilities_on"' \
    "$work/balance4/balance.json" ||
    fail "salvo-balance: the default series is not the shipped one"
  grep -qE '"bricks": [0-9]+' "$work/balance4/balance.json" &&
    grep -qE '"number_sum": [0-9]+' "$work/balance4/balance.json" ||
    fail "salvo-balance: no brick count or number sum: $(head -c 300 "$work/balance4/balance.json")"
  expect 1 "is not a balance report" "$balance" --levels 1-1 --compare "$work/out" --salvo "$salvo" \
    --out "$work/balance3"

  # The catalogue tool: help and parse errors only (a real run rewrites the shipped catalogue).
  expect 0 help "$catalogue" --help
  expect 2 usage "$catalogue" --seed
  expect 2 usage "$catalogue" --sheets x.png
  expect 2 usage "$catalogue" --no-thumbs=1
  expect 2 usage "$catalogue" stray
  expect 2 "--seed takes a whole number" "$catalogue" --seed=-1 --sheet "$work/sheet.png"

  # The shot length tool: help, parse errors, bad values, and one short run in both forms.
  expect 0 help "$shotlength" --help
  expect 0 help "$shotlength" --limit 5 -h
  expect 2 usage "$shotlength" --level 1-2
  expect 2 "did you mean --levels" "$shotlength" --level 1-2
  expect 2 usage "$shotlength" --levels
  expect 2 usage "$shotlength" --aims=
  expect 2 usage "$shotlength" stray
  expect 2 usage "$shotlength" --help=1
  local levels
  for levels in 3 0-2 5-3 1-x -1 2-; do
    expect 2 "--levels takes FIRST-LAST" "$shotlength" --levels="$levels" --limit 1
  done
  expect 2 "--aims takes degrees between 0 and 180" "$shotlength" --aims 90,180 --levels 1-1
  expect 2 "--aims takes degrees between 0 and 180" "$shotlength" --aims 60,,90 --levels 1-1
  expect 2 "--limit takes game seconds above 0" "$shotlength" --limit 0 --levels 1-1
  expect 2 "--trace takes game seconds above 0" "$shotlength" --trace -1 --levels 1-1
  # A shot still out after the trace time says where its balls are and the lowest brick row.
  expect 0 - "$shotlength" --levels 1-1 --aims 90 --trace 0.5 --assets "$assets"
  grep -qE '^level 1 aim 90 after 0.5 s: [0-9]+ balls, lowest brick row ' "$work/out" ||
    fail "shotlength: no trace: $(head -c 300 "$work/out")"
  expect 2 "--assets names a folder without" "$shotlength" --assets "$work" --levels 1-1
  local form
  for form in space equals; do
    if [ "$form" = space ]; then
      expect 0 - "$shotlength" --levels 1-1 --aims 90 --limit 60 --assets "$assets"
    else
      expect 0 - "$shotlength" --levels=1-1 --aims=90 --limit=60 --assets="$assets"
    fi
    grep -qE '^level 1 aim 90: ' "$work/out" || fail "shotlength ($form): no line for the shot"
    grep -qE '^levels 1-1, 1 shots: longest ' "$work/out" ||
      fail "shotlength ($form): no summary: $(head -c 300 "$work/out")"
  done
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
case "$what" in
  readme) check_readme "$4" ;;
  exit-codes) check_exit_codes "$4" ;;
  *)
    echo "unknown check $what"
    exit 2
    ;;
esac
if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
