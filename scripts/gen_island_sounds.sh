#!/bin/sh
# Makes the island award sounds (data/PicSnd/IIA.wav, IOSA.wav, USI.wav): short
# two-tone chimes in the format of the other program sounds (8 kHz, 8-bit, mono).
set -e
out="${1:-$(dirname "$0")/../data/PicSnd}"
chime() { # name first-Hz second-Hz
  sox -n -r 8000 -b 8 -c 1 -e unsigned-integer "$out/$1.wav" synth 0.1 sine "$2" : synth 0.1 sine "$3" vol 0.6
}
chime IIA 880 1175
chime IOSA 660 990
chime USI 784 1047
