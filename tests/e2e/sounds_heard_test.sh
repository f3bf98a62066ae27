#!/usr/bin/env bash
# sounds_heard.py on recordings made here from the shipped sounds, placed as a match places them
# (the next sound often begins before the last one ends) and in the sink's format: it names each
# in its order, forgives a sound the recording lost, and fails a sound out of its place and a
# silent recording.
#   sounds_heard_test.sh <Suoni folder>
# Exit 77 (skipped) when Debian's numpy is not installed.
set -u
sounds=$1
/usr/bin/python3 -c 'import numpy' 2>/dev/null || { echo "python3-numpy is not installed"; exit 77; }
command -v sox >/dev/null || { echo "FAIL: sox is missing"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# record NAME FILE:SECONDS...: the files mixed at their times, as the sink's monitor records it.
record() {
    local name=$1 parts=() i=0
    shift
    for placed in "$@"; do
        sox "$sounds/${placed%%:*}" -r 44100 -c 2 "$work/$name-$i.wav" pad "${placed##*:}"
        parts+=("$work/$name-$i.wav")
        i=$((i + 1))
    done
    sox --combine mix-power "${parts[@]}" "$work/$name.wav" pad 0 1
}

# The start, a throw that runs out, a clicked throw and the match's end, each sound where the
# game's timers put it: ticks a second apart, the result overlapping the opening sound's tail,
# the next opening sound 1.5 s after a result and 1.2 s after the alarm.
match=(Vittoria1.wav:0 Gioca3.wav:2 Tic.wav:3 Tic.wav:4 Tic.wav:5 Sveglia.wav:6
       Click.wav:7.2 Tic.wav:8.2 NO07.wav:8.5 Gioca2.wav:10 Tic.wav:11 Forbice.wav:11.3
       Gioca.wav:12.8 Tic.wav:13.8 Sconfitta2.wav:14.1)
record match "${match[@]}"
letters=$("$here/sounds_heard.py" "$work/match.wav" "$sounds" | tail -n 1)
[ "$letters" = SOTTTWOTROTROTE ] || fail "match: heard $letters, not SOTTTWOTROTROTE"
"$here/sounds_heard.py" "$work/match.wav" "$sounds" SOTTTWOTTROTTROTTE SOTTTW OTR >"$work/out" \
    || { cat "$work/out"; fail "match: not taken as the match it is"; }

# A tick the recording lost is forgiven; the parts asked for whole are not.
record lost "${match[@]:0:3}" "${match[@]:4}"
"$here/sounds_heard.py" "$work/lost.wav" "$sounds" SOTTTWOTTROTTROTTE OTR >"$work/out" \
    || { cat "$work/out"; fail "lost: a lost tick not forgiven"; }
"$here/sounds_heard.py" "$work/lost.wav" "$sounds" SOTTTWOTTROTTROTTE SOTTTW >"$work/out" \
    && fail "lost: the first throw taken as heard whole"

# A result before its throw's opening sound, or a sound the match did not play, fails.
record swapped Vittoria1.wav:0 Ding.wav:2 Gioca.wav:3.5 Tic.wav:4.5
"$here/sounds_heard.py" "$work/swapped.wav" "$sounds" SOTTR >"$work/out" \
    && { cat "$work/out"; fail "swapped: a result before the opening sound taken as in order"; }
record extra Vittoria1.wav:0 Gioca.wav:2 Tic.wav:3 Sveglia.wav:4
"$here/sounds_heard.py" "$work/extra.wav" "$sounds" SOTTR >"$work/out" \
    && { cat "$work/out"; fail "extra: an alarm in a clicked throw taken as in order"; }

# Silence names nothing.
sox -n -r 44100 -c 2 "$work/silence.wav" trim 0 5
letters=$("$here/sounds_heard.py" "$work/silence.wav" "$sounds" | tail -n 1)
[ -z "$letters" ] || fail "silence: heard $letters"
"$here/sounds_heard.py" "$work/silence.wav" "$sounds" SOTR S >"$work/out" && fail "silence: taken as heard"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "sounds_heard: all checks passed"
