#!/usr/bin/env bash
# Generates the game's short sounds as Ogg Vorbis files next to this script. Run it after
# changing a recipe and commit the .ogg files with it: the game reads the files and never
# needs sox at run time. Needs sox with its Vorbis format (scripts/install-deps: sox,
# libsox-fmt-all). Deterministic for a given sox version (noise comes from a fixed seed).
set -euo pipefail
cd "$(dirname "$0")"

RATE=44100
sx() { sox -R -D "$@"; }  # -R: repeatable noise; -D: no dither noise

# click: a 35 ms woody tick.
sx -n -r $RATE -c 1 click.ogg synth 0.035 sine 1800-900 fade q 0.002 0.035 0.02 gain -4

# success: a rising major arpeggio, each note a plucked tone.
note() { sx -n -r $RATE -c 1 "$1" synth "$2" pluck "$3" fade q 0.005 "$2" 0.08; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
note "$tmp/s1.wav" 0.12 C5
note "$tmp/s2.wav" 0.12 E5
note "$tmp/s3.wav" 0.12 G5
note "$tmp/s4.wav" 0.40 C6
sx "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/s3.wav" "$tmp/s4.wav" success.ogg gain -3

# wrong: two low buzzing steps down.
sx -n -r $RATE -c 1 "$tmp/w1.wav" synth 0.16 square 220 fade q 0.005 0.16 0.03 gain -14
sx -n -r $RATE -c 1 "$tmp/w2.wav" synth 0.30 square 165 fade q 0.005 0.30 0.12 gain -14
sx "$tmp/w1.wav" "$tmp/w2.wav" wrong.ogg

# coin: the classic two-note chime.
sx -n -r $RATE -c 1 "$tmp/c1.wav" synth 0.07 square 988 gain -16
sx -n -r $RATE -c 1 "$tmp/c2.wav" synth 0.35 square 1319 fade q 0.0 0.35 0.3 gain -16
sx "$tmp/c1.wav" "$tmp/c2.wav" coin.ogg

# fireworks: a rising whistle, a noise burst and crackles fading out.
sx -n -r $RATE -c 1 "$tmp/f1.wav" synth 0.45 sine 600-2200 fade q 0.02 0.45 0.05 gain -12
sx -n -r $RATE -c 1 "$tmp/f2.wav" synth 1.2 brownnoise fade q 0.0 1.2 1.1 gain -2
sx -n -r $RATE -c 1 "$tmp/f3.wav" synth 1.2 whitenoise tremolo 23 90 fade q 0.05 1.2 1.0 gain -18
sx -m "$tmp/f2.wav" "$tmp/f3.wav" "$tmp/f23.wav"
sx "$tmp/f1.wav" "$tmp/f23.wav" fireworks.ogg

# music: an eight-bar loop in C (two bars per chord), soft plucked chords over a bass line;
# 8 bars of 4 beats at 120 bpm = 16 s, which loops without a seam.
beat=0.5
chord() {  # file, root note, third, fifth, bass
  sx -n -r $RATE -c 1 "$1" synth $beat pluck "$2" pluck "$3" pluck "$4" pluck "$5" \
    remix - fade q 0.005 $beat 0.1 gain -14
}
bars=()
i=0
for c in "C4 E4 G4 C3" "A3 C4 E4 A2" "F3 A3 C4 F2" "G3 B3 D4 G2"; do
  for b in 1 2 3 4 5 6 7 8; do
    # shellcheck disable=SC2086
    chord "$tmp/m$i.wav" $c
    bars+=("$tmp/m$i.wav")
    i=$((i + 1))
  done
done
sx "${bars[@]}" -c 2 music.ogg reverb 30 gain -3

for f in click success wrong coin fireworks music; do
  printf '%-10s %s s\n' "$f" "$(soxi -D "$f.ogg")"
done
