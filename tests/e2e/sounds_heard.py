#!/usr/bin/python3
"""Names the game's sounds in a recording of the sound server's sink, in the order they began.

    sounds_heard.py <recording.wav> <Suoni folder> [<expected letters> [<part heard whole>...]]

Prints one line per sound found (its start in seconds, its file, how well it matched), then a
line with the sequence as letters:

    S  the start-up sound (Vittoria1.wav, also one of the victories)
    O  a throw's opening sound (Gioca.wav, Gioca2.wav, Gioca3.wav, Click.wav)
    T  a tick of the countdown (Tic.wav)
    R  a resolved throw's result (Ding.wav, NO01.wav to NO12.wav, Forbice.wav, Sasso.wav, Carta.wav)
    W  a throw that ran out (Sveglia.wav)
    E  the end of a match (Vittoria1.wav, Vittoria2.wav, Sconfitta1.wav, Sconfitta2.wav)

Vittoria1.wav is S when it is the first sound heard and E otherwise.

Given the letters the sounds of a run must follow, it checks them: a sound the recording lost
(the server dropped it, or another sound covered it too much to be named) is forgiven, so the
letters heard must be that sequence with some left out, never one out of place or one too many;
and each part given must be heard whole, in a row. Exit status 1 when they are not.

Each file is found by its normalised cross-correlation with the recording: the recording's
window that holds the file's own waveform matches it at 1, whatever the volume, and a window
where another sound overlaps it still well above MATCH, while the other files of the table,
all different words or tones, stay well below it (measured: see MATCH). Both are brought to one
rate and one channel first, so the sound server's format does not matter.

Runs under Debian's own Python, which has Debian's numpy.
"""
import subprocess
import sys
from pathlib import Path

import numpy as np

RATE = 22050
# A window whose correlation with a file reaches MATCH holds that file. Measured on recordings
# of the Linux game's matches: every sound in its place matched at 0.74 or more, those the next
# sound overlapped included, and alone at 0.95 or more; the best match of a file where it did
# not play was 0.59 (Gioca.wav inside the spoken NO05.wav).
MATCH = 0.7
# Two different files found starting within this many seconds are one sound: the better wins.
SAME_START = 0.08
# The same file never starts twice within this many seconds (a tick follows a tick after 1 s).
REPEAT = 0.25
# Quieter than this (RMS, full scale 1) is silence, which matches nothing.
SILENCE = 0.002

CATEGORY = {"Tic.wav": "T", "Sveglia.wav": "W"}
CATEGORY.update({name: "O" for name in ("Gioca.wav", "Gioca2.wav", "Gioca3.wav", "Click.wav")})
CATEGORY.update({name: "R" for name in ["Ding.wav", "Forbice.wav", "Sasso.wav", "Carta.wav"] +
                 [f"NO{i:02d}.wav" for i in range(1, 13)]})
CATEGORY.update({name: "E" for name in ("Vittoria1.wav", "Vittoria2.wav", "Sconfitta1.wav", "Sconfitta2.wav")})


def samples(path):
    """A sound file as mono floating-point samples at RATE."""
    raw = subprocess.run(["sox", str(path), "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1",
                          "-r", str(RATE), "-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype=np.float32).astype(np.float64)


def trimmed(sound):
    """The sound without its leading and trailing silence, which would match any silence."""
    loud = np.flatnonzero(np.abs(sound) > 0.005 * np.abs(sound).max())
    return sound[loud[0]:loud[-1] + 1]


def correlation(recording, sound):
    """The normalised cross-correlation of sound with every window of the recording."""
    n = len(sound)
    size = 1 << (len(recording) + n).bit_length()
    products = np.fft.irfft(np.fft.rfft(recording, size) * np.conj(np.fft.rfft(sound, size)), size)
    products = products[:len(recording) - n + 1]
    energy = np.concatenate(([0.0], np.cumsum(recording ** 2)))
    window = energy[n:] - energy[:-n]
    window = np.maximum(window, n * SILENCE ** 2)
    return products / (np.linalg.norm(sound) * np.sqrt(window))


def starts(scores, length):
    """The windows where the file matches, each the best within its own length."""
    found = []
    candidates = np.flatnonzero(scores >= MATCH)
    for i in candidates[np.argsort(-scores[candidates])]:
        if all(abs(i - j) >= max(length, REPEAT * RATE) for j, _ in found):
            found.append((i, scores[i]))
    return found


def heard(recording_file, folder):
    recording = samples(recording_file)
    found = []
    for path in sorted(Path(folder).glob("*.wav")):
        sound = trimmed(samples(path))
        if len(sound) >= len(recording):
            continue
        for start, score in starts(correlation(recording, sound), len(sound)):
            found.append((start / RATE, path.name, score))
    kept = []
    for when, name, score in sorted(found, key=lambda f: -f[2]):
        if all(abs(when - w) >= SAME_START or n == name for w, n, _ in kept):
            kept.append((when, name, score))
    return sorted(kept)


def left_out_of(letters, expected):
    """Whether letters is expected with some letters left out."""
    rest = iter(expected)
    return all(letter in rest for letter in letters)


def main(recording_file, folder, expected=None, *parts):
    sounds = heard(recording_file, folder)
    letters = ""
    for when, name, score in sounds:
        letter = "S" if name == "Vittoria1.wav" and not letters else CATEGORY.get(name, "?")
        letters += letter
        print(f"{when:8.2f} s  {letter}  {name:15} {score:.2f}")
    print(letters)
    if expected is None:
        return 0
    print(f"{len(letters)} sounds named; the run played {len(expected)}: {expected}")
    status = 0
    if not left_out_of(letters, expected):
        print("a sound out of its place, or one too many")
        status = 1
    for part in parts:
        if part not in letters:
            print(f"never heard whole: {part}")
            status = 1
    return status


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
