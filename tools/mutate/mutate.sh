#!/usr/bin/env bash
# Breaks the game one line at a time and tells which breaks the tests do not catch.
#
#   tools/mutate/mutate.sh [options] [file under src/ ...]
#
# With no file, every .cpp and .h under src/. Each mutant (a changed operator or constant, a
# negated condition, a removed statement, two neighbouring statements or table entries swapped)
# is written into a copy of the tree and built incrementally, a test program at a time. Every
# test program the mutant changed runs, engine first, faults_tests among them, and their slow
# tests last, until one of them fails; when it changed the game itself, tests/e2e/smoke.sh
# plays it for a few seconds under Xvfb. A mutant that changes no Linux program is built for
# Windows with mingw-w64 and the Windows test programs it changes run under Wine; one that
# changes no program on either platform is reported as the same program, without a test. The
# repository's own files are never touched, and the working folder is removed on exit,
# interrupted or not.
#
# Options:
#   --jobs N          N copies of the tree mutated side by side (default 1), each building with
#                     one core
#   --sample N        N mutants drawn at random (seeded by --seed, default 1) instead of all
#   --kind K          only the mutants of kind K (remove, swap-lines, negate, number, ==, ...);
#                     may be given more than once
#   --timeout S       seconds a test program may take before the mutant counts as timed out
#                     (default 20; the slowest passes in about 6); under Wine three times that,
#                     or three times what the program took unmutated when that is longer
#   --again REPORT    only the mutants that survived in an earlier report (by file, line and
#                     kind), to see which new tests kill
#   --tests-from REV  the tests/ folder of commit REV instead of the current one, to measure
#                     older tests against the same mutants
#   --no-assertions   build with NDEBUG, as a release build does
#   --no-windows      leave the Windows build out: mutants that change no Linux program are
#                     then reported as not run on Windows
#   --out FILE        the report (default mutation-report.md in the current folder)
#   --list            only list the mutants
#   --keep            keep the working folder
#
# The Windows stage needs what scripts/test-windows.sh installs and builds: mingw-w64, Wine and
# GoogleTest for the toolchain in build-windows/googletest.
set -euo pipefail

# Everything runs inside main, which bash reads whole before it starts: the script may then be
# edited, or checked out at another commit, while a long run goes on.
main() {
root=$(cd "$(dirname "$0")/../.." && pwd)
command="tools/mutate/mutate.sh $*"
kinds="" again="" jobs=1 sample=0 seed=1 timeout=20 testsFrom="" assertions=1 windows=1 out="$PWD/mutation-report.md" listOnly=0 keep=0
files=()
while (($#)); do
    case $1 in
    --jobs) jobs=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --kind) kinds+="$2"$'\n'; shift 2 ;;
    --again) again=$(realpath "$2"); shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --tests-from) testsFrom=$2; shift 2 ;;
    --no-assertions) assertions=0; shift ;;
    --no-windows) windows=0; shift ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --list) listOnly=1; shift ;;
    --keep) keep=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "mutate.sh: unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
    esac
done

cd "$root"
commit=$(git rev-parse --short HEAD)
if ((${#files[@]} == 0)); then
    mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' | sort)
fi
for f in "${files[@]}"; do
    [[ -f $f && $f == src/* ]] || { echo "mutate.sh: $f is not a file under src/" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velbrano-mutate.XXXXXX")
cleanup() {
    local status=$? prefix
    jobs -p | xargs -r kill 2>/dev/null || true
    wait 2>/dev/null || true
    for prefix in "$work"/copy*/wine-prefix; do
        [[ -d $prefix ]] && WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done
    if ((keep)); then echo "working folder kept: $work" >&2; else rm -rf "$work"; fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- the mutants -----------------------------------------------------------------------------
# The files as they are now: mutants are written from these and the copies restored to them,
# so a checkout or a rebase in the repository during a long run changes nothing of it.
mkdir -p "$work/original"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$work/original"
US=$'\037'
(cd "$work/original" && awk -f "$root/tools/mutate/mutants.awk" "${files[@]}") >"$work/made"
if [[ -n $kinds ]]; then
    KINDS=$kinds awk -F "$US" 'BEGIN { n = split(ENVIRON["KINDS"], k, "\n"); for (i = 1; i <= n; i++) want[k[i]] = 1 }
                               $3 in want' "$work/made" >"$work/all"
else
    cp "$work/made" "$work/all"
fi
if [[ -n $again ]]; then
    # The survivors' table rows: | file | line | kind | text |, a kind's own | escaped.
    awk -F ' [|] ' '/^## Survivors/ { on = 1; next } /^## / { on = 0 } on && /^[|] src\// { sub(/^[|] /, "", $1); gsub(/\\[|]/, "|", $3); print $1 "\037" $2 "\037" $3 }' "$again" >"$work/again"
    awk -F "$US" 'NR == FNR { want[$1 FS $2 FS $3] = 1; next } ($1 FS $2 FS $3) in want' "$work/again" "$work/all" >"$work/kept"
    mv "$work/kept" "$work/all"
fi
if ((sample > 0)); then
    # A seeded draw, then back into file and line order so each copy rebuilds a file at a time.
    awk -v seed="$seed" 'BEGIN { srand(seed) } { printf "%.12f\t%s\n", rand(), $0 }' "$work/all" |
        sort -k1,1 | awk -v n="$sample" 'NR <= n' | cut -f2- | sort -t "$US" -k1,1 -k2,2n -s >"$work/mutants"
else
    cp "$work/all" "$work/mutants"
fi
total=$(wc -l <"$work/mutants")
if ((listOnly)); then
    tr "$US" '\t' <"$work/mutants"
    exit 0
fi
echo "mutate.sh: $total mutants of $(wc -l <"$work/all") in ${#files[@]} files, $jobs copies" >&2

# --- the copies ------------------------------------------------------------------------------
# The test programs, core first: they kill the most. The game itself is built too, for the
# tests of program_tests that start it and for the smoke run.
programs=(engine_tests opponent_tests storage_tests faults_tests media_tests window_tests app_tests arena_tests
          qt_tests program_tests)
targets=("${programs[@]}" velbrano)
# The Windows test programs: the core's, as scripts/test-windows.sh builds them.
windowsPrograms=(engine_tests opponent_tests storage_tests faults_tests media_tests window_tests app_tests arena_tests)
windowsGTest="$root/build-windows/googletest/lib/cmake/GTest"
windowsTimeout=$((timeout * 3))
flags="-O0"
((assertions)) || flags="-O0 -DNDEBUG"
if ((windows)) && ! { command -v x86_64-w64-mingw32-g++-posix && command -v wine && test -d "$windowsGTest"; } >/dev/null; then
    echo "mutate.sh: no Windows stage: it needs mingw-w64, Wine and GoogleTest built by scripts/test-windows.sh" >&2
    windows=0
fi

make_copy() {
    local copy=$1
    mkdir -p "$copy/tree"
    cp -a "$work/original/." "$copy/tree"
    if [[ -n $testsFrom ]]; then
        rm -rf "$copy/tree/tests"
        git archive "$testsFrom" tests | tar -xf - -C "$copy/tree"
    fi
    # Precompiled test headers: a mutant of a header shared by every test file recompiles them
    # all, and GoogleTest's headers are a quarter of that work.
    cat >>"$copy/tree/tests/CMakeLists.txt" <<'EOF2'

foreach(program engine_tests opponent_tests storage_tests faults_tests media_tests window_tests app_tests arena_tests
                qt_tests program_tests)
  target_precompile_headers(${program} PRIVATE <gtest/gtest.h> <filesystem> <fstream> <functional> <string> <vector>)
endforeach()
foreach(program qt_tests program_tests)
  target_precompile_headers(${program} PRIVATE <QApplication> <QImage> <QPainter> <QProcess>)
endforeach()
EOF2
    local linker=()
    # Every mutant relinks up to four programs; lld does it in a quarter of the time.
    command -v ld.lld >/dev/null && linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
    cmake -S "$copy/tree" -B "$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="$flags" "${linker[@]}" -DVELBRANO_BUILD_TESTS=ON >"$copy/configure.log" 2>&1
    # The window's places for the smoke run, written once from the unmutated design: a mutant
    # that moves an element must not move the places the smoke run clicks with it.
    ninja -C "$copy/build" -j 1 "${targets[@]}" design_places_file >"$copy/build.log" 2>&1
}

# What a test program's result depends on: the program, for program_tests the game it starts,
# and for the smoke run the game alone.
fingerprint() {
    local copy=$1 program=$2 files=("$copy/build/tests/$program")
    [[ $program == program_tests ]] && files+=("$copy/build/bin/velbrano")
    [[ $program == e2e_smoke ]] && files=("$copy/build/bin/velbrano")
    cat "${files[@]}" | sha1sum | cut -d' ' -f1
}

# The same for a Windows test program; faults_tests starts save_loop.exe.
windows_fingerprint() {
    local copy=$1 program=$2 files=("$copy/build-windows/tests/$program.exe")
    [[ $program == faults_tests ]] && files+=("$copy/build-windows/tests/save_loop.exe")
    cat "${files[@]}" | sha1sum | cut -d' ' -f1
}

# Plays the game of a copy for a few seconds; prints nothing, returns its status.
run_smoke() {
    local copy=$1 log=$copy/last-smoke${2:-}.log
    timeout -k 5 60 bash "$smoke" "$copy/build/bin/velbrano" >"$log" 2>&1
}

# Runs a Windows test program of a copy under Wine within its time limit; prints nothing,
# returns its status.
run_windows_program() {
    local copy=$1 program=$2 limit=${windowsLimit[$2]:-600}
    (cd "$copy/build-windows/tests" && WINEPREFIX="$copy/wine-prefix" VELBRANO_DISPOSABLE_C_DRIVE=1 \
        timeout -k 5 "$limit" "$copy/tree/cmake/wine-run.sh" "./$program.exe" --gtest_fail_fast \
        >"$copy/last-windows-test.log" 2>&1) 2>/dev/null
}

# Runs one test program of a copy with a gtest filter; prints nothing, returns its status. A
# fourth argument numbers the log of one of several run at once.
run_program() {
    local copy=$1 program=$2 filter=$3 log=$copy/last-test${4:-}.log
    (cd "$copy/build/tests" && QT_QPA_PLATFORM=offscreen timeout -k 5 "$timeout" \
        "./$program" --gtest_fail_fast --gtest_filter="$filter" >"$log" 2>&1) 2>/dev/null # no "Aborted" notes
}

# The unmutated copy: each program's fingerprint, and its tests of over 0.2 s, which run last so
# that most mutants are killed before them.
baseline() {
    local copy=$1 program
    for program in "${programs[@]}"; do
        unchanged[$program]=$(fingerprint "$copy" "$program")
        (cd "$copy/build/tests" && QT_QPA_PLATFORM=offscreen "./$program" \
            --gtest_output="xml:$copy/$program.xml" >"$copy/last-test.log" 2>&1) || return 1
        slow[$program]=$(sed -n 's/.*<testcase name="\([^"]*\)".* time="\([0-9.]*\)".* classname="\([^"]*\)".*/\3.\1 \2/p' \
            "$copy/$program.xml" | awk '$2 >= 0.2 { printf "%s%s", sep, $1; sep = ":" }')
    done
    if [[ -f $smoke ]]; then
        unchanged[e2e_smoke]=$(fingerprint "$copy" e2e_smoke)
        local status=0
        run_smoke "$copy" || status=$?
        if ((status == 77)); then
            echo "mutate.sh: no smoke run: $(cat "$copy/last-smoke.log")" >&2
            unset 'unchanged[e2e_smoke]'
        elif ((status != 0)); then
            cp "$copy/last-smoke.log" "$copy/last-test.log"
            return 1
        fi
    fi
}

# The Windows build of a copy, made when its first mutant that changes no Linux program comes,
# as scripts/test-windows.sh makes it (optimised: at -O0 a death test of storage_tests fails
# under Wine): each program's fingerprint, a Wine prefix of its own with its server kept
# running, and every program run once, which must pass.
windows_baseline() {
    local copy=$1 program
    cmake -S "$copy/tree" -B "$copy/build-windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$copy/tree/cmake/mingw-w64-wine.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVELBRANO_ASSERTIONS="$assertions" -DVELBRANO_CORE_ONLY=ON -DVELBRANO_BUILD_TESTS=ON \
        -DGTest_DIR="$windowsGTest" >"$copy/configure-windows.log" 2>&1 &&
        ninja -C "$copy/build-windows" -j 1 "${windowsPrograms[@]}" >"$copy/build-windows.log" 2>&1 || return 1
    WINEPREFIX="$copy/wine-prefix" "$copy/tree/cmake/wine-run.sh" wineboot -i >/dev/null 2>&1
    WINEPREFIX="$copy/wine-prefix" wineserver -p
    # Each program's limit: three times what it took unmutated, and no less than --timeout's.
    local started
    for program in "${windowsPrograms[@]}"; do
        windowsUnchanged[$program]=$(windows_fingerprint "$copy" "$program")
        started=$SECONDS
        run_windows_program "$copy" "$program" || { cp "$copy/last-windows-test.log" "$copy/last-test.log"; return 1; }
        windowsLimit[$program]=$((3 * (SECONDS - started) > windowsTimeout ? 3 * (SECONDS - started) : windowsTimeout))
    done
}

# Tests a mutant in a copy; prints killed, survived, timeout, nobuild or unchanged, and the
# program that told. Each program is built only when the ones before it passed, so a mutant of a
# header that the core's tests kill never waits for the window's tests to compile. A program the
# mutant did not change passed before and is not run again; when it changed none, the compiler
# made the very same programs and the mutant is equivalent.
run_stages() {
    local copy=$1 program status changed=()
    for program in "${programs[@]}"; do
        local built=("$program")
        [[ $program == program_tests ]] && built+=(velbrano)
        if ! ninja -C "$copy/build" -j 1 "${built[@]}" >"$copy/last-build.log" 2>&1; then
            echo "nobuild $program"
            return
        fi
        [[ $(fingerprint "$copy" "$program") == "${unchanged[$program]}" ]] && continue
        changed+=("$program")
        status=0
        run_program "$copy" "$program" "*${slow[$program]:+-${slow[$program]}}" || status=$?
        verdict "$status" "$program" && return
    done
    local smokeToo=0
    if [[ -n ${unchanged[e2e_smoke]:-} && $(fingerprint "$copy" e2e_smoke) != "${unchanged[e2e_smoke]}" ]]; then
        smokeToo=1
    fi
    if ((${#changed[@]} == 0 && !smokeToo)); then
        echo "unchanged -"
        return
    fi
    # The slow tests mostly wait (for a real timer, for the program to say nothing more), so
    # they run side by side, each in a process of its own, and the smoke run beside them.
    local pids=() test n=0
    if ((smokeToo)); then
        run_smoke "$copy" s &
        pids+=("$! e2e_smoke")
    fi
    for program in "${changed[@]}"; do
        local tests
        IFS=: read -r -a tests <<<"${slow[$program]}"
        for test in "${tests[@]}"; do
            run_program "$copy" "$program" "$test" "$n" &
            pids+=("$! $program")
            ((++n))
        done
    done
    local killedBy="" timedOut=""
    for test in "${pids[@]}"; do
        status=0
        wait "${test% *}" || status=$?
        if ((status == 124 || status == 137)); then
            timedOut=${test#* }
        elif ((status != 0)); then
            killedBy=${test#* }
        fi
    done
    if [[ -n $killedBy ]]; then
        echo "killed $killedBy"
        return
    elif [[ -n $timedOut ]]; then
        echo "timeout $timedOut"
        return
    fi
    echo "survived -"
}

# Prints the verdict a failed test program gives, and succeeds, or stays silent and fails.
verdict() {
    local status=$1 program=$2
    if ((status == 124 || status == 137)); then
        echo "timeout $program"
    elif ((status != 0)); then
        echo "killed $program"
    else
        return 1
    fi
}

# Tests a mutant that changed no Linux program on Windows: as run_stages, with the Windows test
# programs it changed run whole under Wine. Prints the verdict and the program that told;
# "untested" for the game's own code, which no Windows test program holds.
windows_stages() {
    local copy=$1 file=$2 program status changed=0
    if [[ $file == src/qt/* || $file == src/program/* ]]; then
        echo "untested -"
        return
    fi
    for program in "${windowsPrograms[@]}"; do
        if ! ninja -C "$copy/build-windows" -j 1 "$program" >"$copy/last-build.log" 2>&1; then
            echo "nobuild $program"
            return
        fi
        [[ $(windows_fingerprint "$copy" "$program") == "${windowsUnchanged[$program]}" ]] && continue
        changed=1
        status=0
        run_windows_program "$copy" "$program" || status=$?
        verdict "$status" "$program" && return
    done
    ((changed)) && echo "survived -" || echo "unchanged -"
}

# One copy's share of the mutants: every jobs-th, starting at its number.
worker() {
    local n=$1 copy="$work/copy$n" i=0 current="" file line kind text windowsReady=$windows
    local smoke="$copy/tree/tests/e2e/smoke.sh"
    local -A unchanged slow windowsUnchanged windowsLimit
    make_copy "$copy" || { echo "mutate.sh: copy $n does not build; see $copy/build.log" >&2; return 1; }
    if ! baseline "$copy"; then
        echo "mutate.sh: the tests fail before any mutant; see $copy/last-test.log" >&2
        return 1
    fi
    local windowsMade=0
    while IFS="$US" read -r file line kind text; do
        ((i++ % jobs == n)) || continue
        if [[ $file != "$current" ]]; then
            # A fresh time on the restored file, so the build does not keep the mutant's object.
            [[ -z $current ]] || cp "$work/original/$current" "$copy/tree/$current"
            current=$file
        fi
        if [[ $kind == swap-lines ]]; then
            awk -v l="$line" 'NR == l { held = $0; next } { print } NR == l + 1 { print held }' \
                "$work/original/$file" >"$copy/tree/$file"
            text="swapped with the next line: $(sed -n "${line}p" "$work/original/$file")"
        elif [[ $kind == remove ]]; then
            awk -v l="$line" 'NR == l { print ";"; next } { print }' "$work/original/$file" >"$copy/tree/$file"
            text="removed: $(sed -n "${line}p" "$work/original/$file")"
        else
            # Through the environment: awk -v would read the backslashes of the text as escapes.
            MUTANT_LINE=$text awk -v l="$line" 'NR == l { print ENVIRON["MUTANT_LINE"]; next } { print }' \
                "$work/original/$file" >"$copy/tree/$file"
        fi
        local started=$SECONDS verdict windowsVerdict="- -"
        verdict=$(run_stages "$copy")
        if [[ $verdict == "unchanged -" ]]; then
            if ((windowsReady && !windowsMade)); then
                windowsMade=1
                if ! windows_baseline "$copy"; then
                    echo "mutate.sh: copy $n: the Windows tests do not build or fail before any mutant; see $copy/last-test.log" >&2
                    return 1
                fi
            fi
            if ((windowsReady)); then windowsVerdict=$(windows_stages "$copy" "$file"); else windowsVerdict="notrun -"; fi
        fi
        printf '%s\n' "${verdict% *}" "${verdict#* }" "$file" "$line" "$kind" "$((SECONDS - started))" \
            "${windowsVerdict% *}" "${windowsVerdict#* }" | paste -s -d "$US" >>"$copy/results"
        printf '%s\n' "$text" >>"$copy/texts"
        echo "copy $n: ${verdict% *} ${windowsVerdict% *} $file:$line $kind" >&2
    done <"$work/mutants"
    [[ -z $current ]] || cp "$work/original/$current" "$copy/tree/$current"
}

started=$SECONDS
pids=()
for ((n = 0; n < jobs; n++)); do
    worker "$n" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
((failed == 0)) || exit 1
elapsed=$((SECONDS - started))

# --- the report ------------------------------------------------------------------------------
# A result line: Linux verdict, the program that told, file, line, kind, seconds, Windows verdict
# ("-" when the mutant changed a Linux program), its program, and the line as mutated.
results="$work/results"
: >"$results"
for ((n = 0; n < jobs; n++)); do
    paste -d "$US" "$work/copy$n/results" "$work/copy$n/texts" >>"$results"
done
count() { awk -F "$US" -v f="$1" -v s="$2" '$f == s' "$results" | wc -l; }
killedBy() {
    awk -F "$US" -v f="$1" '$f == "killed" { n[$(f + 1)]++ } END { for (s in n) printf "%s %d, ", s, n[s] }' "$results" |
        sed 's/, $//'
}
{
    echo "# Mutation run"
    echo
    echo "- Command: \`$command\`"
    echo "- Commit: $commit$([[ -n $testsFrom ]] && echo ", tests from $testsFrom")"
    echo "- Assertions: $( ((assertions)) && echo on || echo off)"
    echo "- Mutants: $total of $(wc -l <"$work/all") in ${#files[@]} files$( ((sample)) && echo ", a sample drawn with seed $seed")"
    echo "- Time: $((elapsed / 60)) min $((elapsed % 60)) s with $jobs copies, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "Linux: every mutant. Windows: those that changed no Linux program, built with mingw-w64 and"
    echo "run under Wine; *untested* is the game's own code, which no Windows test program holds."
    echo
    echo "| Platform | Mutants | Killed | Survived | Same program | Timed out | Did not build | Untested | Not run |"
    echo "|---|---|---|---|---|---|---|---|---|"
    echo "| Linux | $total | $(count 1 killed) | $(count 1 survived) | $(count 1 unchanged) | $(count 1 timeout) | $(count 1 nobuild) | | |"
    echo "| Windows | $(count 1 unchanged) | $(count 7 killed) | $(count 7 survived) | $(count 7 unchanged) | $(count 7 timeout) | $(count 7 nobuild) | $(count 7 untested) | $(count 7 notrun) |"
    echo
    echo "Killed by, on Linux: $(killedBy 1)"
    echo
    echo "Killed by, on Windows: $(killedBy 7)"
    echo
    echo "## By library"
    echo
    echo "Caught is killed or timed out, on either platform; the share is of the mutants that"
    echo "built and changed a program on some platform (the same program on both is equivalent by"
    echo "construction, and untested or not-run Windows mutants are left out)."
    echo
    echo "| Library | Mutants | Same program | Did not build | Untested or not run | Caught | Survived | Share caught |"
    echo "|---|---|---|---|---|---|---|---|"
    awk -F "$US" '
        function library(f) {
            if (f ~ /^src\/core\//) { split(f, p, "/"); return p[3] }
            split(f, p, "/"); return p[2]
        }
        {
            l = library($3); seen[l] = 1; n[l]++
            v = ($1 == "unchanged") ? $7 : $1
            if (v == "unchanged") same[l]++
            else if (v == "nobuild") nobuild[l]++
            else if (v == "untested" || v == "notrun") open_[l]++
            else if (v == "killed" || v == "timeout") caught[l]++
            else survived[l]++
        }
        END {
            for (l in seen) {
                tried = caught[l] + survived[l]
                printf "| %s | %d | %d | %d | %d | %d | %d | %s |\n", l, n[l], same[l], nobuild[l], open_[l], caught[l],
                    survived[l], tried ? sprintf("%.0f %%", 100 * caught[l] / tried) : "-"
            }
        }' "$results" | sort
    echo
    echo "## Survivors"
    echo
    echo "| File | Line | Kind | The line as mutated | Platform |"
    echo "|---|---|---|---|---|"
    awk -F "$US" '$1 == "survived" || $7 == "survived" {
            t = $9; k = $5; gsub(/\|/, "\\|", t); gsub(/\|/, "\\|", k); sub(/^[ \t]+/, "", t)
            printf "| %s | %s | %s | `%s` | %s |\n", $3, $4, k, t, $1 == "survived" ? "Linux" : "Windows" }' "$results" |
        sort -t '|' -k2,2 -k3,3n
    for section in "unchanged:Same program:The compiler made the very same test programs and game on both platforms: equivalent by construction." \
                   "untested:Windows, untested:The same Linux programs; the game's own code for Windows, which no Windows test program holds." \
                   "notrun:Windows, not run:The same Linux programs; the Windows stage was left out."; do
        IFS=: read -r verdict title words <<<"$section"
        (($(count 7 "$verdict") > 0)) || continue
        echo
        echo "## $title"
        echo
        echo "$words"
        echo
        awk -F "$US" -v v="$verdict" '$7 == v { t = $9; sub(/^[ \t]+/, "", t); printf "- %s:%s %s: `%s`\n", $3, $4, $5, t }' "$results"
    done
    if (($(count 1 timeout) + $(count 7 timeout) > 0)); then
        echo
        echo "## Timed out"
        echo
        awk -F "$US" '$1 == "timeout" { printf "- %s:%s %s (%s)\n", $3, $4, $5, $2 }
                      $7 == "timeout" { printf "- %s:%s %s (%s, Windows)\n", $3, $4, $5, $8 }' "$results"
    fi
} >"$out"
echo "mutate.sh: report in $out" >&2
}

main "$@"; exit
