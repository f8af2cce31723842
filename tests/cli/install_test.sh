#!/usr/bin/env bash
# Installs the build into a temp prefix and runs the installed programs from another folder.
#   install_test.sh CMAKE BUILD SOURCE
# CMAKE is the cmake that configured BUILD from the source tree SOURCE. Needs no
# display: SDL's dummy video driver, and the game keeps its data in a temp folder.
set -uo pipefail
cmake="$1"
build="$2"
source="$3"
source_assets="$source/assets"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset SALVO_LOG

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
data="$work/data"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"

# run CODE WANT PROGRAM ARGS...: run from $elsewhere; the run ends with CODE and, unless WANT is
# "-", its stderr holds WANT.
run() {
  local code="$1" want="$2" program="$3"
  shift 3
  local got line="$(basename "$program") $*"
  (cd "$elsewhere" && timeout 120 "$program" "$@" >"$work/out" 2>"$work/err")
  got=$?
  if [ "$got" = 124 ]; then
    fail "$line: did not end"
    return
  fi
  [ "$got" = "$code" ] || fail "$line: exit code $got, wanted $code; stderr: $(head -c 400 "$work/err")"
  [ "$want" = - ] || grep -qF -- "$want" "$work/err" ||
    fail "$line: stderr lacks '$want': $(head -c 400 "$work/err")"
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

# What goes in, and what stays in the build folder.
salvo="$prefix/bin/salvo"
installed="$prefix/share/salvo"
# The game and one salvo-NAME tool per program folder tools/NAME.
programs=(salvo)
for dir in "$source"/tools/*/; do
  compgen -G "$dir*.cpp" >/dev/null && programs+=("salvo-$(basename "$dir")")
done
[ "${#programs[@]}" -gt 2 ] || fail "found no tools in $source/tools"
for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
done
for file in config/settings.json config/remote_defaults.json levels/levels_db.json \
  levels/content.json; do
  [ -f "$installed/$file" ] || fail "share/salvo/$file was not installed"
done
for program in "$prefix"/bin/*; do
  case "$(basename "$program")" in
    salvo | salvo-*) ;;
    *) fail "bin/$(basename "$program") is not a program of the game" ;;
  esac
done
[ -z "$(find "$prefix" -name '*_tests' -o -name 'salvo_bench')" ] ||
  fail "tests or benchmarks were installed"

# The installed game plays from anywhere.
run 0 - "$salvo" --headless --autoplay 1 --data-dir "$data"
grep -q '"level":1' "$work/out" || fail "the installed game played no level: $(head -c 400 "$work/out")"

# It reads the installed assets, not the source tree's: break the installed catalogue and the
# error names the installed file.
mv "$installed/levels/levels_db.json" "$work/levels_db.json"
run 1 "$installed/levels/levels_db.json" "$salvo" --headless --autoplay 1 --data-dir "$data"
# --assets wins over the installed folder.
run 0 - "$salvo" --headless --autoplay 1 --data-dir "$data" --assets "$source_assets"
mv "$work/levels_db.json" "$installed/levels/levels_db.json"

# A bad --assets is a command-line error that names the flag, in the game and in its tools.
mkdir -p "$work/empty"
run 2 "--assets names no folder" "$salvo" --headless --autoplay 1 --data-dir "$data" \
  --assets /nonexistent
run 2 "--assets names no folder" "$salvo" --headless --autoplay 1 --assets=/nonexistent
run 2 "--assets names a folder without config/settings.json" "$salvo" --headless --autoplay 1 \
  --data-dir "$data" --assets "$work/empty"
for program in "${programs[@]}"; do
  # salvo-analytics reads a data folder only, no assets.
  [ "$program" = salvo-analytics ] && continue
  run 2 "--assets names no folder" "$prefix/bin/$program" --assets /nonexistent
done
run 2 "--assets names a folder without config/settings.json" "$prefix/bin/salvo-catalogue" \
  --assets "$work/empty" --sheet "$work/sheet.png"

# The installed catalogue tool runs from anywhere too.
run 0 - "$prefix/bin/salvo-catalogue" --sheet "$work/sheet.png" --no-thumbs
[ -s "$work/sheet.png" ] || fail "the installed salvo-catalogue drew no sheet"

# The installed balance tool finds the installed game beside itself.
run 0 - "$prefix/bin/salvo-balance" --levels 1-1 --runs 1 --jobs 1 --series off \
  --out "$work/balance"
[ -s "$work/balance/balance.png" ] || fail "the installed salvo-balance drew no chart"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
