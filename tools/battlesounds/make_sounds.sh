#!/bin/sh
# Synthesises the battle's sound effects with sox into the program folder contents (data/):
# mono, 22050 samples a second, 16-bit PCM. Repeatable: sox runs with a fixed random seed.
#   tools/battlesounds/make_sounds.sh [data folder]
set -eu
out=${1:-$(dirname "$0")/../../data}
mkdir -p "$out/wavfire"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt="-r 22050 -c 1 -b 16"
sx() { sox -R -V1 "$@"; }

# Tank cannon: a low thump under a short burst of filtered noise.
sx -n $fmt "$tmp/thump.wav" synth 0.45 sine 95:40 fade q 0.002 0.45 0.4 gain -4
sx -n $fmt "$tmp/crack.wav" synth 0.3 brownnoise fade q 0.001 0.3 0.27 lowpass 1800 gain 2
sx -m "$tmp/thump.wav" "$tmp/crack.wav" $fmt "$out/TankFire.wav" norm -3

# Shell explosion: a deeper, longer rumble with a bit of room.
sx -n $fmt "$tmp/rumble.wav" synth 0.9 brownnoise fade q 0.002 0.9 0.8 lowpass 700 gain 4
sx -n $fmt "$tmp/boom.wav" synth 0.6 sine 70:30 fade q 0.002 0.6 0.55
sx -m "$tmp/rumble.wav" "$tmp/boom.wav" $fmt "$out/MissileExplode.wav" reverb 30 50 60 norm -3

# A unit rolls out: a bright rising two-note chime.
sx -n $fmt "$tmp/up1.wav" synth 0.18 sine 523 fade q 0.005 0.18 0.08
sx -n $fmt "$tmp/up2.wav" synth 0.3 sine 784 fade q 0.005 0.3 0.2
sx "$tmp/up1.wav" "$tmp/up2.wav" $fmt "$out/spawn.wav" norm -4

# Main menu: a friendly major arpeggio.
for n in 523 659 784 1047; do
    sx -n $fmt "$tmp/mm$n.wav" synth 0.16 triangle $n fade q 0.005 0.16 0.06
done
sx -n $fmt "$tmp/mmchord.wav" synth 0.6 triangle 523 triangle 659 triangle 784 fade q 0.01 0.6 0.45 remix -
sx "$tmp/mm523.wav" "$tmp/mm659.wav" "$tmp/mm784.wav" "$tmp/mm1047.wav" "$tmp/mmchord.wav" $fmt \
    "$out/MM.wav" norm -5

# Logo jingle and a short march phrase (listed by the sound file; not played by the battle).
sx -n $fmt "$tmp/q1.wav" synth 0.12 square 392 fade q 0.004 0.12 0.05 lowpass 2500
sx -n $fmt "$tmp/q2.wav" synth 0.12 square 523 fade q 0.004 0.12 0.05 lowpass 2500
sx -n $fmt "$tmp/q3.wav" synth 0.4 square 659 fade q 0.004 0.4 0.3 lowpass 2500
sx "$tmp/q1.wav" "$tmp/q2.wav" "$tmp/q3.wav" $fmt "$out/qmo.wav" norm -6
sx -n $fmt "$tmp/ma.wav" synth 0.2 triangle 392 fade q 0.005 0.2 0.08
sx -n $fmt "$tmp/mb.wav" synth 0.2 triangle 523 fade q 0.005 0.2 0.08
sx -n $fmt "$tmp/mc.wav" synth 0.2 triangle 659 fade q 0.005 0.2 0.08
sx -n $fmt "$tmp/md.wav" synth 0.5 triangle 784 fade q 0.005 0.5 0.3
sx "$tmp/ma.wav" "$tmp/ma.wav" "$tmp/mb.wav" "$tmp/ma.wav" "$tmp/mc.wav" "$tmp/mb.wav" "$tmp/md.wav" $fmt \
    "$out/music.wav" norm -6

# Word laser: a falling zap for the shot, a crackling blast for the hit.
sx -n $fmt "$tmp/zap1.wav" synth 0.32 sine 2200:260 fade q 0.002 0.32 0.1
sx -n $fmt "$tmp/zap2.wav" synth 0.32 square 1100:130 fade q 0.002 0.32 0.1 gain -14
sx -m "$tmp/zap1.wav" "$tmp/zap2.wav" $fmt "$out/wavfire/MTW_004.wav" norm -3
sx -n $fmt "$tmp/bao1.wav" synth 0.7 whitenoise fade q 0.001 0.7 0.6 lowpass 2600 gain -2
sx -n $fmt "$tmp/bao2.wav" synth 0.7 sine 110:35 fade q 0.002 0.7 0.6
sx -m "$tmp/bao1.wav" "$tmp/bao2.wav" $fmt "$out/wavfire/bao.wav" tremolo 30 40 norm -3
