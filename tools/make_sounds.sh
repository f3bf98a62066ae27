#!/usr/bin/env bash
# Makes the game's 26 sound files in data/Velbrano/Suoni: Velbrano's voice with espeak-ng,
# everything else synthesised with sox. Run from anywhere: tools/make_sounds.sh [OUTPUT_FOLDER]
# Needs: espeak-ng sox (Debian: apt-get install espeak-ng sox).
#
# Every file comes out as PCM 16-bit mono 22050 Hz, levelled to a common loudness and ending in
# 0.3 s of silence, because the game's sound players cut off the last 150-200 ms of a file.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../data/Velbrano/Suoni}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

for tool in espeak-ng sox soxi; do
    command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (apt-get install espeak-ng sox)" >&2; exit 1; }
done

# Repeatable noise and dither: running the script again gives the same files byte for byte.
export SOX_OPTS="-R"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The finished files wait here and replace the old ones only when all 26 have passed the check.
done_dir="$work/done"
mkdir -p "$done_dir"

RATE=22050
TARGET_RMS_DB=-19   # speech and tones end up about equally loud at this level
PAD=0.3

# Velbrano's voice: an Italian male, a little low and deliberate, like a professor.
VOICE=it+m3
PITCH=34
SPEED=162

level_db() { # level_db FILE WHAT: "RMS lev" or "Pk lev" of a file in dBFS
    sox "$1" -n stats 2>&1 | awk -v what="$2" 'index($0, what) == 1 { print $(NF) }'
}

# finish NAME SOURCE MODE: writes NAME in the game's format, ready to be handed over.
# MODE "level" brings the RMS to the common target, but never lifts the peak above -1 dBFS, so
# nothing is clipped or squashed; MODE "peak" only normalises the peak, for clicks too short
# for an RMS to mean anything.
finish() {
    local name="$1" src="$2" mode="$3"
    local mono="$work/mono-$name"
    sox "$src" -b 16 -c 1 "$mono" rate -v "$RATE" dither -s
    if [[ "$mode" == level ]]; then
        local gain
        gain="$(awk -v t="$TARGET_RMS_DB" -v r="$(level_db "$mono" "RMS lev")" -v p="$(level_db "$mono" "Pk lev")" \
            'BEGIN { g = t - r; if (p + g > -1) g = -1 - p; printf "%.2f", g }')"
        sox "$mono" -b 16 "$done_dir/$name" gain "$gain" pad 0 "$PAD"
    else
        sox "$mono" -b 16 "$done_dir/$name" norm -3 pad 0 "$PAD"
    fi
}

# say NAME TEXT: Velbrano speaks TEXT.
say() {
    local name="$1" text="$2"
    espeak-ng -v "$VOICE" -p "$PITCH" -s "$SPEED" -a 100 -w "$work/raw-$name" "$text"
    # Trim espeak's silences, warm the voice a little, even out its syllables with a gentle
    # compressor (so a short "Gioca!" is as loud as a long taunt) and give it a small room.
    sox "$work/raw-$name" "$work/voice-$name" gain -6 silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
        highpass 90 bass +4 200 treble -2 5000 compand 0.005,0.12 -60,-60,-30,-20,-10,-9,0,-5 -3 \
        reverb 18 50 40 pad 0 0.08
    finish "$name" "$work/voice-$name" level
}

# note FILE WAVE NOTE SECONDS [extra sox effects...]: one note of a synthesised instrument.
note() {
    local file="$1" wave="$2" pitch="$3" len="$4"
    shift 4
    sox -n -r "$RATE" -c 1 -b 16 "$file" synth "$len" "$wave" "$pitch" "$@"
}

# brass FILE NOTE SECONDS: a bright brassy note, two slightly detuned sawtooths, softened.
# (Each waveform needs its own cascaded synth: several in one synth go to separate channels.)
brass() {
    local file="$1" pitch="$2" len="$3"
    sox -n -r "$RATE" -c 1 -b 16 "$file" synth "$len" sawtooth "$pitch" synth sawtooth mix "%$(pitch_semitones "$pitch")" \
        lowpass 2800 fade t 0.012 "$len" 0.04 gain -6
}

# The pitch of a note a few cents sharp, in semitones relative to A4, for a chorus-like second voice.
pitch_semitones() {
    local name="$1" letter octave accidental=0 base
    letter="${name:0:1}"
    [[ "${name:1:1}" == "#" ]] && accidental=1
    octave="${name: -1}"
    case "$letter" in
        C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    esac
    awk -v b="$base" -v a="$accidental" -v o="$octave" 'BEGIN { printf "%.2f", b + a + 12 * (o - 4) + 0.08 }'
}

# --- Velbrano speaks ------------------------------------------------------------------------

say Gioca.wav   "Gioca!"
say Gioca2.wav  "Tocca a te!"
say Gioca3.wav  "Vai, scegli!"
say Forbice.wav "Forbice!"
say Sasso.wav   "Sasso!"
say Carta.wav   "Carta!"

# Twelve taunts for a throw he has just won. They stay short: the next throw opens 1.5 s later
# with its own sound.
taunts=(
    "Previsto!"
    "Markov non sbaglia!"
    "Elementare, caro mio!"
    "Come volevasi dimostrare!"
    "Troppo prevedibile!"
    "Statisticamente ovvio!"
    "Tutto calcolato!"
    "La probabilità è con me!"
    "Sei un'equazione facile!"
    "Un punto alla matematica!"
    "Era scritto nei numeri!"
    "Quod erat demonstrandum!"
)
for i in "${!taunts[@]}"; do
    say "$(printf 'NO%02d.wav' $((i + 1)))" "${taunts[$i]}"
done

# --- Synthesised cues -----------------------------------------------------------------------

# Ding: a small desk bell, a clear partial with two inharmonic ones that die away sooner.
note "$work/d1.wav" sine 1318.5 1.4 fade l 0.002 1.4 1.38
note "$work/d2.wav" sine 3639 0.7 fade l 0.002 0.7 0.68 vol 0.35
note "$work/d3.wav" sine 7120 0.3 fade l 0.001 0.3 0.29 vol 0.12
sox -m "$work/d1.wav" "$work/d2.wav" "$work/d3.wav" "$work/ding.wav"
finish Ding.wav "$work/ding.wav" level

# Tic: a woodblock tick, a short knock and a touch of high noise.
note "$work/t1.wav" sine 1900 0.05 fade l 0.001 0.05 0.048
note "$work/t2.wav" whitenoise 0 0.012 gain -6 highpass 3000 fade l 0 0.012 0.011 vol 0.5
sox -m "$work/t1.wav" "$work/t2.wav" "$work/tic.wav"
finish Tic.wav "$work/tic.wav" peak

# Sveglia: a twin-bell alarm clock, the hammer rattling about 18 times a second, in three bursts.
sox -n -r "$RATE" -c 1 -b 16 "$work/ring.wav" synth 0.38 sine 2480 synth sine mix 3150 synth sine mix 4300 \
    synth square amod 18 fade t 0.005 0.38 0.03
sox -n -r "$RATE" -c 1 -b 16 "$work/gap.wav" trim 0 0.1
sox "$work/ring.wav" "$work/gap.wav" "$work/ring.wav" "$work/gap.wav" "$work/ring.wav" "$work/sveglia.wav" \
    lowpass 6000
finish Sveglia.wav "$work/sveglia.wav" level

# Vittoria1: a rising fanfare, C major up to the top C, held.
brass "$work/v1a.wav" C5 0.13
brass "$work/v1b.wav" E5 0.13
brass "$work/v1c.wav" G5 0.13
brass "$work/v1d.wav" C6 0.6
sox "$work/v1a.wav" "$work/v1b.wav" "$work/v1c.wav" "$work/v1d.wav" "$work/v1.wav" \
    tremolo 5.5 12 reverb 25
finish Vittoria1.wav "$work/v1.wav" level

# Vittoria2: a different call, three quick repeated notes then a leap up.
brass "$work/v2a.wav" G4 0.1
brass "$work/v2b.wav" G4 0.1
brass "$work/v2c.wav" G4 0.1
brass "$work/v2d.wav" C5 0.22
brass "$work/v2e.wav" E5 0.12
brass "$work/v2f.wav" G5 0.55
sox "$work/v2a.wav" "$work/v2b.wav" "$work/v2c.wav" "$work/v2d.wav" "$work/v2e.wav" "$work/v2f.wav" \
    "$work/v2.wav" tremolo 6 10 reverb 25
finish Vittoria2.wav "$work/v2.wav" level

# Sconfitta1: the sad trombone, four falling notes, the last one wobbling.
sad() {
    local file="$1" pitch="$2" len="$3"
    shift 3
    sox -n -r "$RATE" -c 1 -b 16 "$file" synth "$len" sawtooth "$pitch" lowpass 1100 \
        fade q 0.03 "$len" 0.08 "$@"
}
sad "$work/s1a.wav" G3 0.36
sad "$work/s1b.wav" F#3 0.36
sad "$work/s1c.wav" F3 0.36
sad "$work/s1d.wav" E3 1.0 tremolo 6 35
sox "$work/s1a.wav" "$work/s1b.wav" "$work/s1c.wav" "$work/s1d.wav" "$work/s1.wav" reverb 20
finish Sconfitta1.wav "$work/s1.wav" level

# Sconfitta2: a slow slide down, like a balloon losing its air, ending on a low minor chord.
sox -n -r "$RATE" -c 1 -b 16 "$work/s2a.wav" synth 0.9 triangle 660-170 tremolo 7 30 fade q 0.02 0.9 0.1
note "$work/s2b.wav" sawtooth A2 0.8 synth sawtooth mix C3 synth sawtooth mix E3 lowpass 900 fade q 0.02 0.8 0.4
sox "$work/s2a.wav" "$work/s2b.wav" "$work/s2.wav" reverb 20
finish Sconfitta2.wav "$work/s2.wav" level

# Click: a dry mechanical click.
note "$work/c1.wav" whitenoise 0 0.008 gain -6 highpass 1500 fade l 0 0.008 0.007
note "$work/c2.wav" sine 3200 0.01 fade l 0 0.01 0.009 vol 0.6
sox -m "$work/c1.wav" "$work/c2.wav" "$work/click.wav"
finish Click.wav "$work/click.wav" peak

# --- Check what the game will load ------------------------------------------------------------

# The files the game loads, as its sound table lists them.
mapfile -t names < <(sed -n 's/^ *{"\([^"]*\.wav\)", .*/\1/p' "$here/../src/core/media/include/media/sound_table.h")
if ((${#names[@]} != 26)); then
    echo "make_sounds: the sound table lists ${#names[@]} files, not 26" >&2
    exit 1
fi
bad=0
for name in "${names[@]}"; do
    f="$done_dir/$name"
    if [[ ! -f "$f" ]]; then
        echo "make_sounds: $name was not made" >&2
        bad=1
        continue
    fi
    format="$(soxi -t "$f") $(soxi -r "$f") $(soxi -c "$f") $(soxi -b "$f") $(soxi -e "$f")"
    if [[ "$format" != "wav 22050 1 16 Signed Integer PCM" ]]; then
        echo "make_sounds: $name has the wrong format ($format)" >&2
        bad=1
    fi
    if awk -v r="$(level_db "$f" "RMS lev")" -v d="$(soxi -D "$f")" -v p="$PAD" 'BEGIN { exit !(r < -60 || d < p + 0.005) }'; then
        echo "make_sounds: $name is silent" >&2
        bad=1
    fi
    printf '%-15s %6.2f s %7d bytes  RMS %6s dB  peak %5s dB\n' "$name" "$(soxi -D "$f")" "$(stat -c %s "$f")" \
        "$(level_db "$f" "RMS lev")" "$(level_db "$f" "Pk lev")"
done
if [[ "$bad" != 0 ]]; then
    echo "make_sounds: nothing written to $out" >&2
    exit 1
fi
for name in "${names[@]}"; do
    cp "$done_dir/$name" "$out/$name.tmp"
    mv -f "$out/$name.tmp" "$out/$name"
done
echo "make_sounds: ${#names[@]} files written to $out"
