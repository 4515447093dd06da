#!/usr/bin/env bash
# Regenerates every WAV in this folder: mono, 22050 Hz, 16-bit, short and soft.
# Effects are synthesised with sox; voices are espeak-ng shaped with sox (silence trimmed,
# fade in and out, normalised). The last step levels every clip to the loudness of its kind
# (levels.txt: voices and music at -19 dBFS RMS, effects 2 dB below), whatever block made it:
# add new sounds above that step. Needs: sox, espeak-ng.  Usage: bash assets/sounds/make_sounds.sh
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

# ---- three voice clips per character: warm, childlike babble (playful nonsense syllables),
# pitched per character. espeak-ng speaks the syllables; sox lifts the pitch, rounds off the
# buzz (low-pass), adds a touch of room and a gentle wobble so it sounds like a toy, not a robot.
# babble NAME VOICE PITCH SPEED CENTS "SYLLABLES"
babble() {
  local name=$1 v=$2 p=$3 s=$4 cents=$5 text=$6
  espeak-ng -w "$tmp/raw.wav" -v "$v" -p "$p" -s "$s" -a 110 -- "$text"
  sox -R "$tmp/raw.wav" "${OUT[@]}" "$tmp/trim.wav" \
    silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse highpass 120
  sox -R "$tmp/trim.wav" "${OUT[@]}" "$tmp/warm.wav" \
    pitch "$cents" lowpass 3400 bass 3 treble -4 tremolo 6 12 reverb 18 40 60
  sox -R "$tmp/warm.wav" "${OUT[@]}" "$tmp/cut.wav" \
    silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
  sox -R "$tmp/cut.wav" "${OUT[@]}" "$name.wav" \
    fade q 0.02 "$(soxi -D "$tmp/cut.wav")" 0.12 norm -6
}
babble mom_1  en+f2 60 165 200 "la la loo!"
babble mom_2  en+f2 60 170 200 "mimi, ba-da!"
babble mom_3  en+f2 60 150 200 "oo-la-la!"
babble dad_1  en+m3 45 160 0   "ho ho, bada!"
babble dad_2  en+m3 45 165 0   "bum ba-bum!"
babble dad_3  en+m3 45 150 0   "wo-ho-ho!"
babble girl_1 en+f4 85 180 450 "tee-hee, pipi!"
babble girl_2 en+f4 85 175 450 "wee-la-la!"
babble girl_3 en+f4 85 180 450 "yaya, boo!"
babble boy_1  en+m1 85 180 550 "hoo-bi-doo!"
babble boy_2  en+m1 85 175 550 "wah-wee!"
babble boy_3  en+m1 85 180 550 "bada-bing!"

# ---- the instruments' own music, looped while the boy plays at his place. Each loop is as long
# as its playing clip (guitar 2 s = two strums of 1 s, drum 1.2 s) and ends where it starts.
# guitar: a plucked C - A minor - F - G arpeggio
i=0
for n in C3 E3 G3 C4 A2 E3 A3 C4 F2 C3 F3 A3 G2 D3 G3 B3; do
  sox -R -n "${OUT[@]}" "$tmp/g$(printf %02d $i).wav" synth 0.125 pluck "$n" fade q 0.002 0.125 0.06
  i=$((i + 1))
done
sox -R "$tmp"/g??.wav "${OUT[@]}" guitar_loop.wav gain -6 lowpass 4000 norm -10
# drum: boom - tak - tak - boom tak, a hand drum's low and high strokes
sox -R -n "${OUT[@]}" "$tmp/boom.wav" synth 0.3 sine 140-60 fade q 0.002 0.3 0.25
sox -R -n "${OUT[@]}" "$tmp/tak.wav" synth 0.15 sine 420-220 fade q 0.001 0.15 0.12
sox -R -n "${OUT[@]}" "$tmp/rest.wav" trim 0 0.15
sox -R "$tmp/boom.wav" "$tmp/tak.wav" "$tmp/tak.wav" "$tmp/rest.wav" "$tmp/boom.wav" "$tmp/tak.wav" \
  "${OUT[@]}" baja_loop.wav trim 0 1.2 norm -10

# ---- the background music: a soft looping tune (music box melody over a quiet bass), 9.6 s.
# Every note fades to silence inside its own slot, so the loop joins without a click.
music_note() {  # FILE FREQ SECONDS VOLUME
  sox -R -n "${OUT[@]}" "$1" synth "$3" pluck "$2" fade q 0.005 "$3" "$(echo "$3 * 0.7" | bc -l)" vol "$4"
}
mel=(523.25 659.25 783.99 659.25 587.33 698.46 880.00 698.46
     659.25 783.99 1046.5 783.99 698.46 587.33 523.25 0
     523.25 587.33 659.25 783.99 880.00 783.99 659.25 587.33
     523.25 659.25 587.33 493.88 523.25 0 392.00 0)
parts=()
for i in "${!mel[@]}"; do
  f=${mel[$i]}
  if [ "$f" = 0 ]; then sox -n "${OUT[@]}" "$tmp/m$i.wav" trim 0 0.3
  else music_note "$tmp/m$i.wav" "$f" 0.3 0.5; fi
  parts+=("$tmp/m$i.wav")
done
sox "${parts[@]}" "${OUT[@]}" "$tmp/melody.wav"
bass=(130.81 174.61 196.00 130.81 130.81 174.61 196.00 130.81)
bparts=()
for i in "${!bass[@]}"; do
  sox -R -n "${OUT[@]}" "$tmp/b$i.wav" synth 1.2 sine "${bass[$i]}" fade q 0.05 1.2 0.9 vol 0.35
  bparts+=("$tmp/b$i.wav")
done
sox "${bparts[@]}" "${OUT[@]}" "$tmp/bass.wav"
sox -m "$tmp/melody.wav" "$tmp/bass.wav" "${OUT[@]}" music.wav gain -6 lowpass 3500 norm -10
# ---- tap props: switches, cyclers, dispensers and the juicer
effect switch_click synth 0.06 square 1100 gain -6 lowpass 3000 fade q 0.002 0.06 0.05    # a lamp switch
# running water at the sink, looped while the tap is on (seamless: noise, no fades)
sox -R -n "${OUT[@]}" water_run.wav synth 0.8 brownnoise highpass 300 lowpass 3200 tremolo 6 25 norm -14
effect picture_turn synth 0.16 sine 600-1200 fade q 0.004 0.16 0.12             # the wall picture changes
effect dispense     synth 0.12 sine 360-720 fade q 0.003 0.12 0.08              # a cup or fruit comes out
# the juicer: a motor hum with a whirr on top
sox -R -n "${OUT[@]}" "$tmp/j1.wav" synth 0.85 sawtooth 95 vol 0.5 lowpass 700 tremolo 14 40
sox -R -n "${OUT[@]}" "$tmp/j2.wav" synth 0.85 pinknoise bandpass 900 400 vol 0.4
sox -R -m "$tmp/j1.wav" "$tmp/j2.wav" "${OUT[@]}" juicer.wav fade q 0.05 0.85 0.25 norm -6
# ---- house exterior, garden and garage
effect dig          synth 0.28 brownnoise lowpass 1400 highpass 120 fade q 0.01 0.28 0.2 tremolo 18 70
effect seeds        synth 0.3 pinknoise highpass 3000 lowpass 8000 tremolo 30 90 fade q 0.01 0.3 0.2
effect tap_click    synth 0.12 sine 700-1300 fade q 0.003 0.12 0.08
# seamless water loops: the tap running, the can's shower (softer, brighter)
sox -R -n "${OUT[@]}" tap_water.wav synth 1.0 pinknoise lowpass 2200 highpass 200 tremolo 6 25 norm -12
sox -R -n "${OUT[@]}" water_pour.wav synth 1.0 pinknoise highpass 1500 lowpass 6000 tremolo 11 40 norm -14
effect door_open    synth 0.35 sine 300-520 fade q 0.02 0.35 0.2 tremolo 22 40
effect door_close   synth 0.2 sine 180-70 lowpass 800 fade q 0.003 0.2 0.15
# the shutter's rattle, looped while it rolls
sox -R -n "${OUT[@]}" shutter.wav synth 1.0 pinknoise lowpass 1600 tremolo 24 85 norm -12
effect bounce       synth 0.16 sine 160-420 fade q 0.003 0.16 0.12
# ---- things that open and close: cupboard and wardrobe doors, the fridge, the oven, curtains,
# the toy box lid and the pet's cage door
effect cupboard_open    synth 0.35 sawtooth 180-320 lowpass 1200 tremolo 18 70 fade q 0.02 0.35 0.12   # creak
sox -R -n "${OUT[@]}" "$tmp/d1.wav" synth 0.16 sine 150-70 fade q 0.002 0.16 0.13
sox -R -n "${OUT[@]}" "$tmp/d2.wav" synth 0.06 pinknoise lowpass 2000 fade q 0.001 0.06 0.05 vol 0.5
sox -R -m "$tmp/d1.wav" "$tmp/d2.wav" "${OUT[@]}" cupboard_close.wav norm -6                          # soft thud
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
effect juicer_lid_open  synth 0.1 sine 520-980 fade q 0.003 0.1 0.07                 # the juicer's lid opens
effect juicer_lid_close synth 0.1 sine 900-420 fade q 0.003 0.1 0.07                 # and closes

# ---- the bathroom, the fireplace, the radio, the kite and the vending machine
# the flush: a rush of water that swirls away (about 1.5 s, soft)
sox -R -n "${OUT[@]}" "$tmp/fl1.wav" synth 1.5 pinknoise lowpass 1800 highpass 150 tremolo 5 35 fade q 0.05 1.5 0.9
sox -R -n "${OUT[@]}" "$tmp/fl2.wav" synth 1.5 sine 220-90 fade q 0.05 1.5 1.0 vol 0.4
sox -R -m "$tmp/fl1.wav" "$tmp/fl2.wav" "${OUT[@]}" flush.wav norm -8
effect bubble_pop   synth 0.12 sine 600-1400 fade q 0.002 0.12 0.09                  # the bubbles change colour
sox -R -n "${OUT[@]}" "$tmp/fi1.wav" synth 0.45 pinknoise lowpass 1400 fade q 0.08 0.45 0.3
sox -R -n "${OUT[@]}" "$tmp/fi2.wav" synth 0.45 sine 90-160 fade q 0.05 0.45 0.3 vol 0.5
sox -R -m "$tmp/fi1.wav" "$tmp/fi2.wav" "${OUT[@]}" fire_light.wav norm -7              # whoomph
effect lighter_click synth 0.05 square 2400 gain -6 lowpass 5000 fade q 0.001 0.05 0.04
effect vend_drop    synth 0.2 sine 340-120 fade q 0.002 0.2 0.16                       # a copy drops into the tray
effect maraca       synth 0.18 whitenoise gain -6 highpass 3000 lowpass 9000 tremolo 40 80 fade q 0.005 0.18 0.12
effect kite_whoosh  synth 0.35 pinknoise highpass 900 lowpass 4000 fade q 0.1 0.35 0.2
# the radio's tune: a bright little loop of bell notes over a soft pulse (2 s, seamless)
i=0
for n in C5 E5 G5 E5 A5 G5 E5 D5 C5 E5 G5 C6 B4 D5 G4 C5; do
  sox -R -n "${OUT[@]}" "$tmp/r$(printf %02d $i).wav" synth 0.125 sine "$n" fade q 0.004 0.125 0.09
  i=$((i + 1))
done
sox -R "$tmp"/r??.wav "${OUT[@]}" "$tmp/rmel.wav"
sox -R -n "${OUT[@]}" "$tmp/rpul.wav" synth 2.0 sine 110 tremolo 4 90 vol 0.3
sox -R -m "$tmp/rmel.wav" "$tmp/rpul.wav" "${OUT[@]}" radio_loop.wav lowpass 3500 norm -10
# the mirror's twinkle: two soft bell notes going up; the towel's swap: a short soft swish
sox -R -n "${OUT[@]}" "$tmp/mt1.wav" synth 0.12 sine 1568 fade q 0.003 0.12 0.1
sox -R -n "${OUT[@]}" "$tmp/mt2.wav" synth 0.18 sine 2093 fade q 0.003 0.18 0.16
sox -R "$tmp/mt1.wav" "$tmp/mt2.wav" "${OUT[@]}" mirror_twinkle.wav norm -8
effect towel_swish  synth 0.25 pinknoise highpass 1200 lowpass 5000 fade q 0.05 0.25 0.18
# ---- the repair games: the car's pouring (a glugging loop, seamless), its happy horn (two
# rising toots), the glue gun's squirt, the window box's watering (a soft shower loop), the
# seeds' patter, the window's switch and the garage cupboard's doors
sox -R -n "${OUT[@]}" car_pour.wav synth 1.0 brownnoise lowpass 900 tremolo 7 85 norm -12
sox -R -n "${OUT[@]}" "$tmp/t1.wav" synth 0.16 square 392 lowpass 1800 fade q 0.01 0.16 0.05
sox -R -n "${OUT[@]}" "$tmp/t2.wav" synth 0.26 square 523 lowpass 1800 fade q 0.01 0.26 0.12
sox -R -n "${OUT[@]}" "$tmp/tg.wav" trim 0 0.06
sox -R "$tmp/t1.wav" "$tmp/tg.wav" "$tmp/t2.wav" "${OUT[@]}" car_horn.wav norm -6
effect glue_squirt  synth 0.28 pinknoise lowpass 1200 tremolo 18 60 fade q 0.02 0.28 0.12
sox -R -n "${OUT[@]}" box_water.wav synth 1.0 pinknoise highpass 2000 lowpass 7000 tremolo 13 35 norm -15
effect box_seeds    synth 0.45 pinknoise highpass 3500 lowpass 9000 tremolo 24 90 fade q 0.01 0.45 0.3
effect window_light synth 0.06 sine 900-1400 fade q 0.002 0.06 0.04
effect window_pane  synth 0.2 sine 1320-1760 fade q 0.003 0.2 0.15

# ---- the drawing desk, the lamp on its arm and the tap props brought alive: the pencil's
# scribble, the eraser's rub, the lamp's creak, the apple's drop from the tree, the puddle's
# splash, the empty machines' whirr and click and the toy car's roll
effect pencil_scribble synth 0.3 pinknoise highpass 2500 lowpass 7000 tremolo 16 80 fade q 0.02 0.3 0.1
effect eraser_rub      synth 0.3 brownnoise highpass 400 lowpass 2200 tremolo 9 70 fade q 0.02 0.3 0.1
effect lamp_creak      synth 0.22 sawtooth 240-330 lowpass 1400 tremolo 26 60 fade q 0.02 0.22 0.1
sox -R -n "${OUT[@]}" "$tmp/a1.wav" synth 0.12 pinknoise bandpass 2500 900 fade q 0.005 0.12 0.1 vol 0.4
sox -R -n "${OUT[@]}" "$tmp/a2.wav" synth 0.16 sine 240-110 fade q 0.003 0.16 0.13
sox -R "$tmp/a1.wav" "$tmp/a2.wav" "${OUT[@]}" apple_drop.wav norm -6                            # leaves rustle, then a thud
sox -R -n "${OUT[@]}" "$tmp/p1.wav" synth 0.3 pinknoise highpass 800 lowpass 5000 fade q 0.005 0.3 0.26
sox -R -n "${OUT[@]}" "$tmp/p2.wav" synth 0.1 sine 500-1100 fade q 0.003 0.1 0.08 vol 0.5
sox -R -m "$tmp/p1.wav" "$tmp/p2.wav" "${OUT[@]}" puddle_splash.wav norm -6                     # a plip and a splash
effect machine_whirr   synth 0.28 sawtooth 110-160 lowpass 900 tremolo 20 50 fade q 0.03 0.28 0.12
effect oven_click      synth 0.05 square 900 gain -6 lowpass 2500 fade q 0.002 0.05 0.04
effect toy_car_roll    synth 0.45 brownnoise lowpass 900 tremolo 14 60 fade q 0.03 0.45 0.25
# ---- the house as a child plays it: eating, juice pouring, the grown flower's sparkle, the
# shovel's "not yet"
# munch: three crunchy bites
sox -R -n "${OUT[@]}" "$tmp/m1.wav" synth 0.07 brownnoise highpass 400 lowpass 3000 fade q 0.003 0.07 0.05
sox -R -n "${OUT[@]}" "$tmp/mg.wav" trim 0 0.06
sox -R "$tmp/m1.wav" "$tmp/mg.wav" "$tmp/m1.wav" "$tmp/mg.wav" "$tmp/m1.wav" "${OUT[@]}" munch.wav norm -6
# juice pouring: a soft, seamless gurgle, looped while the jug pours
sox -R -n "${OUT[@]}" juice_pour.wav synth 0.8 brownnoise lowpass 1400 highpass 150 tremolo 7 55 norm -12
# sparkle: a rising little chime
sox -R -n "${OUT[@]}" "$tmp/k1.wav" synth 0.09 sine 1568 fade q 0.002 0.09 0.07
sox -R -n "${OUT[@]}" "$tmp/k2.wav" synth 0.09 sine 2093 fade q 0.002 0.09 0.07
sox -R -n "${OUT[@]}" "$tmp/k3.wav" synth 0.25 sine 2637 fade q 0.002 0.25 0.22
sox -R "$tmp/k1.wav" "$tmp/k2.wav" "$tmp/k3.wav" "${OUT[@]}" sparkle.wav norm -6
# "uh-uh": two falling boops, the shovel shaking its head
sox -R -n "${OUT[@]}" "$tmp/n1.wav" synth 0.13 sine 520-440 fade q 0.01 0.13 0.05
sox -R -n "${OUT[@]}" "$tmp/n2.wav" synth 0.18 sine 420-300 fade q 0.01 0.18 0.08
sox -R -n "${OUT[@]}" "$tmp/ng.wav" trim 0 0.05
sox -R "$tmp/n1.wav" "$tmp/ng.wav" "$tmp/n2.wav" "${OUT[@]}" not_yet.wav norm -6
# the tune's first notes (the music's opening phrase, a little brighter), played as play is pressed
parts=()
for f in 523.25 659.25 783.99 1046.5; do
  sox -R -n "${OUT[@]}" "$tmp/t$f.wav" synth 0.22 pluck "$f" fade q 0.005 0.22 0.15 vol 0.6
  parts+=("$tmp/t$f.wav")
done
sox "${parts[@]}" "${OUT[@]}" tune_start.wav gain -6 lowpass 5000 norm -8
# ---- the garage's vice: its screw turned, a short ratcheting creak
effect vice_turn       synth 0.3 square 70-55 lowpass 1600 tremolo 22 85 fade q 0.01 0.3 0.12

# ---- scenery that answers a tap: the fence's wooden rattle, the bench's creak, a post's knock,
# the bed's soft boing, the sofa's cushions, the rug's puff, two drips from the garden tap
sox -R -n "${OUT[@]}" "$tmp/r1.wav" synth 0.28 pinknoise lowpass 1400 tremolo 28 90 fade q 0.005 0.28 0.16
sox -R -n "${OUT[@]}" "$tmp/r2.wav" synth 0.12 sine 230-150 fade q 0.002 0.12 0.1 vol 0.6
sox -R -m "$tmp/r1.wav" "$tmp/r2.wav" "${OUT[@]}" fence_rattle.wav norm -6
effect bench_creak     synth 0.34 sawtooth 190-150 lowpass 1100 tremolo 16 70 fade q 0.03 0.34 0.14
effect post_knock      synth 0.16 sine 330-170 fade q 0.002 0.16 0.13
effect bed_boing       synth 0.36 sine 180-320 tremolo 9 35 fade q 0.01 0.36 0.2
effect rug_puff        synth 0.3 pinknoise lowpass 900 fade q 0.04 0.3 0.22
effect cushion_fwump   synth 0.3 brownnoise lowpass 500 fade q 0.02 0.3 0.2
sox -R -n "${OUT[@]}" "$tmp/p1.wav" synth 0.09 sine 1500-2300 fade q 0.002 0.09 0.07
sox -R -n "${OUT[@]}" "$tmp/pg.wav" trim 0 0.06
sox -R -n "${OUT[@]}" "$tmp/p2.wav" synth 0.08 sine 1300-2000 fade q 0.002 0.08 0.06 vol 0.6
sox -R "$tmp/p1.wav" "$tmp/pg.wav" "$tmp/p2.wav" "${OUT[@]}" pipe_plink.wav norm -6

# ---- the mix (keep this the last step): every clip to its kind's loudness from levels.txt, by
# its RMS, never above PEAK_MAX dBFS at its peak.
PEAK_MAX=-1
level_of() {  # NAME: the target RMS (dBFS) of the first kind whose pattern matches NAME
  local kind rms patterns pattern
  local -
  set -f  # the patterns are matched, not expanded against the files
  while read -r kind rms patterns; do
    case $kind in ''|'#'*) continue ;; esac
    for pattern in $patterns; do
      # shellcheck disable=SC2254
      case $1 in $pattern) echo "$rms"; return ;; esac
    done
  done <levels.txt
  echo "make_sounds: no kind in levels.txt for $1" >&2
  return 1
}
for f in *.wav; do
  target=$(level_of "${f%.wav}")
  read -r rms peak < <(sox "$f" -n stat 2>&1 |
    awk '/^RMS +amplitude/ {r = $3} /^Maximum amplitude/ {p = $3} /^Minimum amplitude/ {m = -$3}
         END {if (m > p) p = m; print r, p}')
  gain=$(awk -v r="$rms" -v p="$peak" -v t="$target" -v m="$PEAK_MAX" \
    'BEGIN {g = t - 20 * log(r) / log(10); lim = m - 20 * log(p) / log(10); if (g > lim) g = lim; printf "%.2f", g}')
  sox -R "$f" "${OUT[@]}" "$tmp/level.wav" gain "$gain"
  mv "$tmp/level.wav" "$f"
done
