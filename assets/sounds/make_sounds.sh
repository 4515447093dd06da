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

# ---- tap props: switches, cyclers, dispensers and the juicer
effect switch_click synth 0.06 square 1100 lowpass 3000 fade q 0.002 0.06 0.05    # a lamp switch
# running water at the sink, looped while the tap is on (seamless: noise, no fades)
sox -R -n "${OUT[@]}" water_run.wav synth 0.8 brownnoise highpass 300 lowpass 3200 tremolo 6 25 norm -14
effect picture_turn synth 0.16 sine 600-1200 fade q 0.004 0.16 0.12             # the wall picture changes
effect dispense     synth 0.12 sine 360-720 fade q 0.003 0.12 0.08              # a cup or fruit comes out
# the juicer: a motor hum with a whirr on top
sox -R -n "${OUT[@]}" "$tmp/j1.wav" synth 0.85 sawtooth 95 vol 0.5 lowpass 700 tremolo 14 40
sox -R -n "${OUT[@]}" "$tmp/j2.wav" synth 0.85 pinknoise bandpass 900 400 vol 0.4
sox -R -m "$tmp/j1.wav" "$tmp/j2.wav" "${OUT[@]}" juicer.wav fade q 0.05 0.85 0.25 norm -6
effect lid_open     synth 0.1 sine 520-980 fade q 0.003 0.1 0.07                 # the juicer's lid opens
effect lid_close    synth 0.1 sine 900-420 fade q 0.003 0.1 0.07                 # and closes
