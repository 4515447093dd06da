#!/usr/bin/env bash
# Regenerates every WAV in this folder: mono, 22050 Hz, 16-bit, peak -6 dBFS, short and soft.
# Effects are synthesised with sox; voices are espeak-ng shaped with sox (silence trimmed,
# fade in and out, normalised). Needs: sox, espeak-ng.  Usage: bash assets/sounds/make_sounds.sh
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

OUT=(-r 22050 -c 1 -b 16)
# sox -R: repeatable noise, so a rerun gives the same files

# effect NAME SOX-SYNTH-AND-EFFECTS...: synthesise, then normalise to -6 dBFS
effect() {
  local name=$1; shift
  sox -R -n "${OUT[@]}" "$name.wav" "$@" norm -6
}

# voice NAME VOICE PITCH SPEED "TEXT": speak, trim the silence at both ends, fade, normalise
voice() {
  local name=$1 v=$2 p=$3 s=$4 text=$5
  espeak-ng -w "$tmp/raw.wav" -v "$v" -p "$p" -s "$s" -a 120 -- "$text"
  sox -R "$tmp/raw.wav" "${OUT[@]}" "$tmp/trim.wav" \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse highpass 80
  sox -R "$tmp/trim.wav" "${OUT[@]}" "$name.wav" \
    fade q 0.015 "$(soxi -D "$tmp/trim.wav")" 0.06 norm -6
}

# ---- effects
effect pickup       synth 0.09 sine 480-1050 fade q 0.004 0.09 0.05
effect placed       synth 0.18 sine 210-85 lowpass 900 fade q 0.003 0.18 0.15
effect placed_table synth 0.14 sine 820-260 fade q 0.003 0.14 0.1            # plop
# clink: two bell partials mixed, then shaped and normalised
sox -R -n "${OUT[@]}" "$tmp/c1.wav" synth 0.32 sine 2093 fade q 0.002 0.32 0.3
sox -R -n "${OUT[@]}" "$tmp/c2.wav" synth 0.32 sine 3140 fade q 0.002 0.32 0.22 vol 0.6
sox -R -m "$tmp/c1.wav" "$tmp/c2.wav" "${OUT[@]}" placed_shelf.wav norm -6
sox -R -n "${OUT[@]}" "$tmp/thunk.wav" synth 0.22 sine 260-95 fade q 0.003 0.22 0.18
sox -R -n "${OUT[@]}" "$tmp/rattle.wav" synth 0.22 pinknoise lowpass 1800 fade q 0.002 0.22 0.2 vol 0.35
sox -R -m "$tmp/thunk.wav" "$tmp/rattle.wav" "${OUT[@]}" placed_bin.wav norm -6
effect click        synth 0.035 sine 1500 fade q 0.002 0.035 0.03
# a soft, seamless shaker hiss for pouring salt (looped while the shaker is held)
sox -R -n "${OUT[@]}" pour.wav synth 1.0 pinknoise highpass 2500 lowpass 7000 tremolo 9 60 norm -14
sox -R -n "${OUT[@]}" "$tmp/s1.wav" synth 0.03 sine 900 fade q 0.002 0.03 0.02
sox -R -n "${OUT[@]}" "$tmp/s2.wav" synth 0.05 sine 1400 fade q 0.002 0.05 0.04
sox -R "$tmp/s1.wav" "$tmp/s2.wav" "${OUT[@]}" select.wav norm -6
sox -R -n "${OUT[@]}" "$tmp/b1.wav" synth 0.25 pinknoise lowpass 2600 fade q 0.002 0.25 0.23
sox -R -n "${OUT[@]}" "$tmp/b2.wav" synth 0.25 sine 700-180 fade q 0.002 0.25 0.2
sox -R -m "$tmp/b1.wav" "$tmp/b2.wav" "${OUT[@]}" burst.wav norm -6

# ---- cheering voices (a bright, friendly voice)
voice cheer_yay       en+f3 65 150 "Yay!"
voice cheer_well_done en+f3 65 150 "Well done!"
voice cheer_wow       en+f3 65 140 "Wow!"
voice lets_play       en+f3 65 160 "Let's play!"

# ---- three voice clips per character: voice and pitch vary per character
voice mom_1  en+f2 55 150 "Hello!"
voice mom_2  en+f2 55 150 "Hi there!"
voice mom_3  en+f2 55 140 "Wheee!"
voice dad_1  en+m3 35 145 "Hello!"
voice dad_2  en+m3 35 145 "Hi!"
voice dad_3  en+m3 35 140 "Ha ha!"
voice girl_1 en+f3 80 160 "Hi!"
voice girl_2 en+f3 80 150 "Wheee!"
voice girl_3 en+f3 80 160 "Yay!"
voice boy_1  en+m1 85 160 "Hey!"
voice boy_2  en+m1 85 150 "Wheee!"
voice boy_3  en+m1 85 160 "Hello!"

# ---- things that open and close: cupboard and wardrobe doors, the fridge, the oven, curtains,
# the toy box lid and the pet's cage door
effect door_open    synth 0.35 sawtooth 180-320 lowpass 1200 tremolo 18 70 fade q 0.02 0.35 0.12   # creak
sox -R -n "${OUT[@]}" "$tmp/d1.wav" synth 0.16 sine 150-70 fade q 0.002 0.16 0.13
sox -R -n "${OUT[@]}" "$tmp/d2.wav" synth 0.06 pinknoise lowpass 2000 fade q 0.001 0.06 0.05 vol 0.5
sox -R -m "$tmp/d1.wav" "$tmp/d2.wav" "${OUT[@]}" door_close.wav norm -6                          # soft thud
effect fridge_open  synth 0.2 pinknoise bandpass 900 400 fade q 0.01 0.2 0.15                      # suction pop
sox -R -n "${OUT[@]}" "$tmp/f1.wav" synth 0.12 sine 120-60 fade q 0.002 0.12 0.1
sox -R -n "${OUT[@]}" "$tmp/f2.wav" synth 0.08 sine 1800 fade q 0.002 0.08 0.07 vol 0.3
sox -R -m "$tmp/f1.wav" "$tmp/f2.wav" "${OUT[@]}" fridge_close.wav norm -6                        # thump and a rattle of jars
sox -R -n "${OUT[@]}" "$tmp/h1.wav" synth 0.7 sine 110 tremolo 6 40 fade q 0.05 0.7 0.3
sox -R -n "${OUT[@]}" "$tmp/h2.wav" synth 0.4 sine 1568 fade q 0.002 0.4 0.38 vol 0.5
sox -R "$tmp/h2.wav" "$tmp/h1.wav" "${OUT[@]}" oven_on.wav norm -6                                 # ding, then the hum
effect curtain_swish synth 0.4 pinknoise highpass 1500 lowpass 6000 fade q 0.08 0.4 0.25
effect lid_open     synth 0.12 sine 300-600 fade q 0.003 0.12 0.08                                 # pop up
effect lid_close    synth 0.14 sine 420-140 fade q 0.003 0.14 0.1                                  # clop
sox -R -n "${OUT[@]}" "$tmp/g1.wav" synth 0.3 pinknoise bandpass 3000 800 tremolo 30 80 fade q 0.01 0.3 0.08 vol 0.6
sox -R -n "${OUT[@]}" "$tmp/g2.wav" synth 0.08 sine 1200-900 fade q 0.002 0.08 0.06
sox -R "$tmp/g1.wav" "$tmp/g2.wav" "${OUT[@]}" gate_open.wav norm -6                               # rattle, then a click
sox -R "$tmp/g2.wav" "$tmp/g1.wav" "${OUT[@]}" gate_close.wav norm -6
