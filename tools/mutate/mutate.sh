#!/usr/bin/env bash
# Breaks the game one line at a time and tells which breaks the fast tests do not catch.
#
#   tools/mutate/mutate.sh [options] [file under src/ ...]
#
# With no file, every .cpp and .h under src/. Each mutant (a changed operator or constant, a
# negated condition, a removed statement, two neighbouring statements or table entries swapped)
# is written into a copy of the tree and built incrementally, a test program at a time. The fast
# test programs it changed run, engine first and their slow tests last, until one of them fails;
# a mutant that changes no program is reported as such without a test. The repository's own
# files are never touched, and the working folder is removed on exit, interrupted or not.
#
# Options:
#   --jobs N          N copies of the tree mutated side by side (default 1), each building with
#                     one core
#   --sample N        N mutants drawn at random (seeded by --seed, default 1) instead of all
#   --kind K          only the mutants of kind K (remove, swap-lines, negate, number, ==, ...);
#                     may be given more than once
#   --timeout S       seconds a test program may take before the mutant counts as timed out
#                     (default 20; the slowest passes in about 6)
#   --again REPORT    only the mutants that survived in an earlier report (by file, line and
#                     kind), to see which new tests kill
#   --tests-from REV  the tests/ folder of commit REV instead of the current one, to measure
#                     older tests against the same mutants
#   --no-assertions   build with NDEBUG, as a release build does
#   --out FILE        the report (default mutation-report.md in the current folder)
#   --list            only list the mutants
#   --keep            keep the working folder
set -euo pipefail

# Everything runs inside main, which bash reads whole before it starts: the script may then be
# edited, or checked out at another commit, while a long run goes on.
main() {
root=$(cd "$(dirname "$0")/../.." && pwd)
command="tools/mutate/mutate.sh $*"
kinds="" again="" jobs=1 sample=0 seed=1 timeout=20 testsFrom="" assertions=1 out="$PWD/mutation-report.md" listOnly=0 keep=0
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
    local status=$?
    jobs -p | xargs -r kill 2>/dev/null || true
    wait 2>/dev/null || true
    if ((keep)); then echo "working folder kept: $work" >&2; else rm -rf "$work"; fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- the mutants -----------------------------------------------------------------------------
US=$'\037'
awk -f "$root/tools/mutate/mutants.awk" "${files[@]}" >"$work/made"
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
# The fast test programs, core first: they kill the most. The game itself is built too, for the
# tests of program_tests that start it.
programs=(engine_tests opponent_tests storage_tests media_tests window_tests app_tests arena_tests qt_tests program_tests)
targets=("${programs[@]}" velbrano)

make_copy() {
    local copy=$1
    mkdir -p "$copy/tree"
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$copy/tree"
    if [[ -n $testsFrom ]]; then
        rm -rf "$copy/tree/tests"
        git archive "$testsFrom" tests | tar -xf - -C "$copy/tree"
    fi
    # Precompiled test headers: a mutant of a header shared by every test file recompiles them
    # all, and GoogleTest's headers are a quarter of that work.
    cat >>"$copy/tree/tests/CMakeLists.txt" <<'EOF2'

foreach(program engine_tests opponent_tests storage_tests media_tests window_tests app_tests arena_tests qt_tests program_tests)
  target_precompile_headers(${program} PRIVATE <gtest/gtest.h> <filesystem> <fstream> <functional> <string> <vector>)
endforeach()
foreach(program qt_tests program_tests)
  target_precompile_headers(${program} PRIVATE <QApplication> <QImage> <QPainter> <QProcess>)
endforeach()
EOF2
    local flags="-O0" linker=()
    ((assertions)) || flags="-O0 -DNDEBUG"
    # Every mutant relinks up to four programs; lld does it in a quarter of the time.
    command -v ld.lld >/dev/null && linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
    cmake -S "$copy/tree" -B "$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="$flags" "${linker[@]}" -DVELBRANO_BUILD_TESTS=ON >"$copy/configure.log" 2>&1
    ninja -C "$copy/build" -j 1 "${targets[@]}" >"$copy/build.log" 2>&1
}

# What a test program's result depends on: the program, and for program_tests the game it starts.
fingerprint() {
    local copy=$1 program=$2 files=("$copy/build/tests/$program")
    [[ $program == program_tests ]] && files+=("$copy/build/bin/velbrano")
    cat "${files[@]}" | sha1sum | cut -d' ' -f1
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
    if ((${#changed[@]} == 0)); then
        echo "unchanged -"
        return
    fi
    # The slow tests mostly wait (for a real timer, for the program to say nothing more), so
    # they run side by side, each in a process of its own.
    local pids=() test n=0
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

# One copy's share of the mutants: every jobs-th, starting at its number.
worker() {
    local n=$1 copy="$work/copy$n" i=0 current="" file line kind text
    local -A unchanged slow
    make_copy "$copy" || { echo "mutate.sh: copy $n does not build; see $copy/build.log" >&2; return 1; }
    if ! baseline "$copy"; then
        echo "mutate.sh: the tests fail before any mutant; see $copy/last-test.log" >&2
        return 1
    fi
    while IFS="$US" read -r file line kind text; do
        ((i++ % jobs == n)) || continue
        if [[ $file != "$current" ]]; then
            # A fresh time on the restored file, so the build does not keep the mutant's object.
            [[ -z $current ]] || cp "$root/$current" "$copy/tree/$current"
            current=$file
        fi
        if [[ $kind == swap-lines ]]; then
            awk -v l="$line" 'NR == l { held = $0; next } { print } NR == l + 1 { print held }' \
                "$root/$file" >"$copy/tree/$file"
            text="swapped with the next line: $(sed -n "${line}p" "$root/$file")"
        elif [[ $kind == remove ]]; then
            awk -v l="$line" 'NR == l { print ";"; next } { print }' "$root/$file" >"$copy/tree/$file"
            text="removed: $(sed -n "${line}p" "$root/$file")"
        else
            # Through the environment: awk -v would read the backslashes of the text as escapes.
            MUTANT_LINE=$text awk -v l="$line" 'NR == l { print ENVIRON["MUTANT_LINE"]; next } { print }' \
                "$root/$file" >"$copy/tree/$file"
        fi
        local started=$SECONDS verdict
        verdict=$(run_stages "$copy")
        printf '%s%s%s%s%s%s%s%s%s%s%s\n' "${verdict% *}" "$US" "${verdict#* }" "$US" "$file" "$US" "$line" \
            "$US" "$kind" "$US" "$((SECONDS - started))" >>"$copy/results"
        printf '%s\n' "$text" >>"$copy/texts"
        echo "copy $n: ${verdict% *} $file:$line $kind" >&2
    done <"$work/mutants"
    [[ -z $current ]] || cp "$root/$current" "$copy/tree/$current"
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
results="$work/results"
: >"$results"
for ((n = 0; n < jobs; n++)); do
    paste -d "$US" "$work/copy$n/results" "$work/copy$n/texts" >>"$results"
done
count() { awk -F "$US" -v s="$1" '$1 == s' "$results" | wc -l; }
{
    echo "# Mutation run"
    echo
    echo "- Command: \`$command\`"
    echo "- Commit: $commit$([[ -n $testsFrom ]] && echo ", tests from $testsFrom")"
    echo "- Assertions: $( ((assertions)) && echo on || echo off)"
    echo "- Mutants: $total of $(wc -l <"$work/all") in ${#files[@]} files$( ((sample)) && echo ", a sample drawn with seed $seed")"
    echo "- Time: $((elapsed / 60)) min $((elapsed % 60)) s with $jobs copies, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "| Killed | Survived | Same program | Timed out | Did not build |"
    echo "|---|---|---|---|---|"
    echo "| $(count killed) | $(count survived) | $(count unchanged) | $(count timeout) | $(count nobuild) |"
    echo
    echo "Killed by: $(awk -F "$US" '$1 == "killed" { n[$2]++ } END { for (s in n) printf "%s %d, ", s, n[s] }' "$results" | sed 's/, $//')"
    echo
    echo "## Survivors"
    echo
    echo "| File | Line | Kind | The line as mutated |"
    echo "|---|---|---|---|"
    awk -F "$US" '$1 == "survived" { t = $7; k = $5; gsub(/\|/, "\\|", t); gsub(/\|/, "\\|", k); sub(/^[ \t]+/, "", t); printf "| %s | %s | %s | `%s` |\n", $3, $4, k, t }' "$results" |
        sort -t '|' -k2,2 -k3,3n
    if (($(count unchanged) > 0)); then
        echo
        echo "## Same program"
        echo
        echo "The compiler made the very same test programs and game from these: equivalent by construction."
        echo
        awk -F "$US" '$1 == "unchanged" { t = $7; sub(/^[ \t]+/, "", t); printf "- %s:%s %s: `%s`\n", $3, $4, $5, t }' "$results"
    fi
    if (($(count timeout) > 0)); then
        echo
        echo "## Timed out"
        echo
        awk -F "$US" '$1 == "timeout" { printf "- %s:%s %s (%s)\n", $3, $4, $5, $2 }' "$results"
    fi
} >"$out"
echo "mutate.sh: report in $out" >&2
}

main "$@"; exit
