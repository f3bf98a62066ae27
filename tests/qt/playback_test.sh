#!/usr/bin/env bash
# Plays cues through the game's sound players into a private PulseAudio null sink, records its
# monitor and checks what was heard: a cue sounds, two cues sound together, a replay starts
# over, and broken files are named on stderr without stopping anything. The sound server knows
# the players by the game's name and icon.
#   playback_test.sh <sound_probe> [<base folder of the shipped data>]
# Exit 77 (skipped) when pulseaudio is not installed.
set -u
probe=$1

if ! command -v pulseaudio >/dev/null 2>&1; then
    echo "pulseaudio is not installed: playback not tested"
    exit 77
fi
for tool in pactl parecord sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
source "$(dirname "$0")/../../scripts/private_session.sh"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
recording() { pactl list short source-outputs | grep -q .; }
larger_than() { [ "$(stat -c %s "$1")" -gt "$2" ]; }

# A private server, and a home of its own.
export HOME="$work/home"
mkdir -p "$HOME"
start_private_sound t || { echo "FAIL: no sound server of our own"; exit 1; }

# Every cue a quiet 0.6 s tone, padded with silence: the players cut off the last moments.
# Ding and Tic differ in pitch: whatever their offset, their crests meet and together they
# reach beyond either alone.
base="$work/base"
mkdir -p "$base/Velbrano/Suoni"
"$probe" --list >"$work/sounds.txt"
# index FILE: the index of the player of that file, from the game's own table.
index() { local n; n=$(grep -nxF "$1" "$work/sounds.txt" | cut -d: -f1); echo $((n - 1)); }
ding=$(index Ding.wav) tic=$(index Tic.wav) gioca=$(index Gioca.wav) vittoria=$(index Vittoria1.wav)
last=$(($(wc -l <"$work/sounds.txt") - 1))
for file in $(cat "$work/sounds.txt"); do
    pitch=440
    [ "$file" = Tic.wav ] && pitch=557
    sox -n -r 44100 -c 1 -b 16 "$base/Velbrano/Suoni/$file" synth 0.6 sine "$pitch" vol 0.35 pad 0 0.3
done

# play NAME BASE STEPS...: runs the probe on BASE while recording the sink into $work/NAME.wav.
play() {
    name=$1
    shift
    timeout 60 parecord --latency-msec=20 -d t.monitor --rate=44100 --channels=1 --format=s16le \
        --file-format=wav "$work/$name.wav" &
    recorder=$!
    pids+=("$recorder")
    wait_for 10 recording || fail "$name: the recording did not start"
    timeout 30 "$probe" "$@" >"$work/$name.out" 2>"$work/$name.err"
    status=$?
    [ "$status" -eq 0 ] || { fail "$name: the probe ended with status $status"; cat "$work/$name.out" "$work/$name.err"; }
    # Half a second more of recording, so the end of the sound is in the file.
    wait_for 10 larger_than "$work/$name.wav" $(($(stat -c %s "$work/$name.wav") + 44100)) \
        || fail "$name: the recording stopped growing"
    kill -INT "$recorder"
    wait "$recorder"
}

# stat_of FILE FIELD [EFFECTS...]: one figure of sox's statistics.
stat_of() {
    file=$1 field=$2
    shift 2
    sox "$file" -n "$@" stat 2>&1 | awk -F: -v f="$field" '$1 ~ f { gsub(/ /, "", $2); print $2 }'
}
sounding_length() { stat_of "$1" "Length" silence 1 0.01 1% reverse silence 1 0.01 1% reverse; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# 1. One cue sounds.
play single "$base" "$vittoria"
grep -qx "playing $vittoria" "$work/single.out" || fail "single: sound $vittoria never played"
grep -qx "stopped $vittoria" "$work/single.out" || fail "single: sound $vittoria never finished"
single_peak=$(stat_of "$work/single.wav" "Maximum amplitude")
single_rms=$(stat_of "$work/single.wav" "RMS     amplitude")
single_length=$(sounding_length "$work/single.wav")
echo "single: peak $single_peak, rms $single_rms, sounding ${single_length}s"
above "$single_rms" 0.01 || fail "single: the recording is silent (RMS $single_rms)"
above "$single_peak" 0.2 || fail "single: the cue is too quiet (peak $single_peak)"

# 2. Two different cues sound at the same time: only together can they exceed one alone.
play overlap "$base" "$ding" "$tic"
grep -qx "most at once: 2" "$work/overlap.out" || fail "overlap: the two players never played together"
overlap_peak=$(stat_of "$work/overlap.wav" "Maximum amplitude")
echo "overlap: peak $overlap_peak"
above "$overlap_peak" "$(awk -v p="$single_peak" 'BEGIN { print 1.5 * p }')" \
    || fail "overlap: peak $overlap_peak is not above 1.5 x $single_peak, the cues did not sound together"

# 3. A replay while the cue still sounds starts it over: the sound lasts longer, in one voice.
play replay "$base" "$ding" +300 "$ding"
replay_peak=$(stat_of "$work/replay.wav" "Maximum amplitude")
replay_length=$(sounding_length "$work/replay.wav")
echo "replay: peak $replay_peak, sounding ${replay_length}s"
above "$replay_length" "$(awk -v l="$single_length" 'BEGIN { print l + 0.15 }')" \
    || fail "replay: sounding ${replay_length}s, not longer than ${single_length}s: not started over"
above "$(awk -v p="$single_peak" 'BEGIN { print 1.3 * p }')" "$replay_peak" \
    || fail "replay: peak $replay_peak, the old and the new sound overlapped"

# 3b. A cue played again and again still sounds the twelfth time: Qt 6.4's PulseAudio output
# lets an effect's buffer shrink with every play until it falls silent for good.
play repeated "$base" $(for _ in $(seq 12); do printf '%s +900 ' "$tic"; done)
last_rms=$(stat_of "$work/repeated.wav" "RMS     amplitude" trim -1.4)
echo "repeated: the last of twelve plays, rms $last_rms"
above "$last_rms" 0.01 || fail "repeated: the twelfth play is silent (RMS $last_rms)"

# 4. A missing file and a file that is not a WAV: one warning each, the rest plays, no hang.
rm "$base/Velbrano/Suoni/Tic.wav"
echo "not a sound" >"$base/Velbrano/Suoni/Gioca.wav"
timeout 30 "$probe" "$base" "$tic" "$gioca" "$vittoria" >"$work/broken.out" 2>"$work/broken.err"
status=$?
[ "$status" -eq 0 ] || fail "broken: the probe ended with status $status"
for expected in \
    "velbrano: suono $tic \"$base/Velbrano/Suoni/Tic.wav\": file inesistente; resterà muto" \
    "velbrano: suono $gioca \"$base/Velbrano/Suoni/Gioca.wav\": non è un file RIFF/WAVE; resterà muto"; do
    [ "$(grep -cxF "$expected" "$work/broken.err")" -eq 1 ] || fail "broken: expected once on stderr: $expected"
done
warnings=$(grep -c '^velbrano:' "$work/broken.err")
[ "$warnings" -eq 2 ] || fail "broken: $warnings warnings, expected one for each broken file"
grep -qx "playing $vittoria" "$work/broken.out" || fail "broken: sound $vittoria did not play beside the broken ones"

# 5. No sound server at all: playing returns, and the program ends without a crash.
PULSE_SERVER="unix:$work/nowhere" timeout 30 "$probe" --deadline-ms 1000 "$base" "$vittoria" \
    >"$work/serverless.out" 2>"$work/serverless.err"
status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || fail "serverless: the probe ended with status $status"

# 6. The sound server lists the players' connection under the game's name and icon, as the
# sound settings show it, not as "QtPulseAudio:" and a process number. So does PipeWire's
# PulseAudio server, when it is installed (it is not required: installing it on a desktop may
# change the desktop's own sound server).
# named LABEL: runs the probe and checks how the server in reach lists it.
named() {
    "$probe" "$base" "$vittoria" +2500 "$vittoria" >"$work/$1.out" 2>"$work/$1.err" &
    named=$!
    if wait_for 10 connected; then
        probe_client >"$work/$1-client.txt"
        for property in 'application.name = "Velbrano"' 'application.icon_name = "velbrano"'; do
            grep -qF "$property" "$work/$1-client.txt" || fail "$1: the sound server does not see $property:
$(cat "$work/$1-client.txt")"
        done
        echo "$1: $(pactl info | sed -n 's/^Server Name: //p') lists the players as $(grep -o 'application.name = .*' "$work/$1-client.txt" | head -n 1)"
    else
        fail "$1: the probe never connected to the sound server"
    fi
    # Its sounds are not what this checks (under PipeWire with no sink it may not end by itself).
    kill "$named" 2>/dev/null
    { wait "$named"; } 2>/dev/null
}
probe_client() { pactl list clients | awk -v RS='Client #' -v id="application.process.id = \"$named\"" 'index($0, id)'; }
connected() { probe_client | grep -q .; }
named named
if command -v pipewire-pulse >/dev/null 2>&1 && command -v wireplumber >/dev/null 2>&1; then
    (
        trap - EXIT # the cleanup is the test's own, at its end
        export XDG_RUNTIME_DIR="$work/pipewire-run"
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
        pipewire >"$work/pipewire.log" 2>&1 &
        servers=$!
        wait_for 10 test -S "$XDG_RUNTIME_DIR/pipewire-0"
        wireplumber >>"$work/pipewire.log" 2>&1 &
        servers="$servers $!"
        pipewire-pulse >>"$work/pipewire.log" 2>&1 &
        servers="$servers $!"
        if wait_for 10 pactl info; then
            named pipewire-named
        else
            fail "pipewire-named: PipeWire's PulseAudio server did not answer"
        fi
        # shellcheck disable=SC2086
        kill $servers 2>/dev/null
        wait
        exit "$failures"
    ) || failures=$((failures + 1))
else
    echo "pipewire-pulse is not installed: the name under PipeWire not checked"
fi

# 7. Every shipped sound loads and plays to its end through the real players.
if [ -n "${2:-}" ]; then
    play shipped "$2" $(seq 0 "$last")
    for i in $(seq 0 "$last"); do
        grep -qx "stopped $i" "$work/shipped.out" || fail "shipped: sound $i did not play to its end"
    done
    if grep '^velbrano:' "$work/shipped.err"; then fail "shipped: a sound was refused"; fi
    shipped_rms=$(stat_of "$work/shipped.wav" "RMS     amplitude")
    echo "shipped: $(grep -c '^stopped' "$work/shipped.out") sounds played to their end, rms $shipped_rms"
    above "$shipped_rms" 0.01 || fail "shipped: the recording is silent (RMS $shipped_rms)"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "playback: all checks passed"
