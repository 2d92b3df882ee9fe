#!/usr/bin/env python3
"""Writes the menu's placeholder sounds into assets/audio/ (16-bit mono WAV), made from sine
tones with envelopes so that no recorded file is needed:

  click.wav  a short bright tick for every button
  music.wav  a four-bar phrase whose end leads back into its start, for looping

Run from anywhere: python3 scripts/make_sounds.py. The output is the same on every run.
"""
import math
import pathlib
import struct
import wave

RATE = 22050  # samples per second
AUDIO = pathlib.Path(__file__).resolve().parent.parent / "assets" / "audio"


def tone(freq, seconds, volume, attack, decay):
    """A sine at `freq` Hz with a linear attack and an exponential decay (seconds)."""
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        # A quiet octave above rounds the pure sine into something closer to a mallet.
        wave_value = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        out.append(volume * envelope * wave_value / 1.25)
    return out


def mix_into(track, sound, start):
    for i, value in enumerate(sound):
        if start + i < len(track):
            track[start + i] += value


def write(name, samples):
    AUDIO.mkdir(parents=True, exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(str(AUDIO / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def click():
    return tone(1760, 0.06, 0.6, 0.002, 0.012)


def music():
    beat = 0.3  # seconds: 100 beats a minute
    bars = [  # (chord root for the bass, melody notes one per beat); C major, F, G, C
        (48, [72, 76, 79, 76]),
        (53, [77, 81, 77, 72]),
        (55, [74, 79, 83, 79]),
        (48, [76, 72, 67, 71]),  # the last note leans back to the first
    ]
    track = [0.0] * int(beat * 4 * len(bars) * RATE)
    for bar, (root, melody) in enumerate(bars):
        bar_start = bar * 4 * beat
        mix_into(track, tone(midi(root), beat * 4, 0.28, 0.02, 0.9), int(bar_start * RATE))
        for step, note in enumerate(melody):
            mix_into(track, tone(midi(note), beat, 0.22, 0.01, 0.18), int((bar_start + step * beat) * RATE))
    # A short fade at both ends keeps the loop point free of a click.
    fade = int(0.01 * RATE)
    for i in range(fade):
        track[i] *= i / fade
        track[-1 - i] *= i / fade
    return track


if __name__ == "__main__":
    write("click.wav", click())
    write("music.wav", music())
    print("wrote", AUDIO / "click.wav", "and", AUDIO / "music.wav")
