#!/usr/bin/env bash
# Makes the level backdrops from nothing but ffmpeg's generated sources and its per-pixel
# expression filter (geq): one still picture per background name of the content plan
# (assets/backgrounds/), six looping level clips and six win clips (assets/video/).
#
#   tools/backdrops/make-backdrops.sh [ASSET_DIR]     (default: the repository's assets/)
#
# Every picture is a function of the pixel and of time only, so a run makes the same content
# every time. Level clips are periodic in their own length (every moving term turns a whole
# number of times), so the frame after the last is the first again: they loop without a seam.
# Everything stays dark and cool enough for the bricks and balls on top to read.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets="${1:-$here/../../assets}"
mkdir -p "$assets/backgrounds" "$assets/video"
command -v ffmpeg >/dev/null || { echo "make-backdrops: ffmpeg is not installed" >&2; exit 1; }

W=360
H=640
FPS=30
LEVEL_SECONDS=6
WIN_SECONDS=3
X264=(-c:v libx264 -preset slow -crf 21 -pix_fmt yuv420p -g 30 -bf 0 -movflags +faststart
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact)

# A channel of a level backdrop. Arguments: the phase expression P (radians, one or more whole
# turns over the clip), then per channel: top and bottom tone of the vertical gradient and the
# strength of the three drifting glows and the light ribbon.
level_channel() {
  local P="$1" top="$2" bottom="$3" o1="$4" o2="$5" o3="$6" rib="$7"
  local grad="($top+($bottom-$top)*Y/H)"
  local orb1="exp(-(pow(X-W*(0.30+0.10*sin($P)),2)+pow(Y-H*(0.28+0.05*cos($P)),2))/(2*pow(95,2)))"
  local orb2="exp(-(pow(X-W*(0.74+0.08*cos($P+1.9)),2)+pow(Y-H*(0.58+0.06*sin($P+0.7)),2))/(2*pow(120,2)))"
  local orb3="exp(-(pow(X-W*(0.42+0.12*sin($P+3.1)),2)+pow(Y-H*(0.86+0.04*cos($P+2.3)),2))/(2*pow(80,2)))"
  local ribbon="exp(-pow((Y-H*(0.44+0.045*sin(X/58+$P)+0.02*sin(X/23-$P)))/26,2))*(0.65+0.35*sin(X/41+$P))"
  echo "clip($grad+$o1*$orb1+$o2*$orb2+$o3*$orb3+$rib*$ribbon,0,255)"
}

# Tones: "top bottom orb1 orb2 orb3 ribbon" for red, green and blue.
level_tones() {
  case "$1" in
    aurora) echo "6 4 10 24 4 30  26 16 60 40 36 90  40 26 70 60 40 80" ;;    # teal with a green ribbon
    dusk)   echo "26 12 70 40 30 60  14 8 24 16 12 30  44 24 80 60 40 70" ;;  # plum and rose
    lagoon) echo "6 4 12 30 8 20  18 12 30 50 26 60  50 30 90 70 50 100" ;;   # midnight blue
    ember)  echo "40 18 90 70 40 80  12 8 30 20 14 40  26 14 30 30 20 30" ;;  # dark wine, warm glows
    meadow) echo "8 6 20 14 10 24  30 20 50 60 34 70  34 22 40 44 30 50" ;;   # slate teal
    nebula) echo "16 8 50 30 40 60  12 6 20 14 16 30  48 26 80 90 60 90" ;;   # indigo and violet
  esac
}

level_filter() {
  local P="$1"
  read -r r0 r1 r2 r3 r4 r5 g0 g1 g2 g3 g4 g5 b0 b1 b2 b3 b4 b5 <<<"$(level_tones "$2")"
  echo "geq=r='$(level_channel "$P" $r0 $r1 $r2 $r3 $r4 $r5)':g='$(level_channel "$P" $g0 $g1 $g2 $g3 $g4 $g5)':b='$(level_channel "$P" $b0 $b1 $b2 $b3 $b4 $b5)'"
}

# A channel of a win clip: a burst from the centre (soft core, turning rays, three rings going
# out) and confetti falling, in one colour, over a tone that brightens and settles.
win_channel() {
  local base="$1" core="$2" ray="$3" ring="$4" spark="$5"
  local cx="(W/2)" cy="(H*0.42)"
  local r="hypot(X-$cx,Y-$cy)"
  local a="atan2(Y-$cy,X-$cx)"
  local env="(min(T*3,1)*(1-0.35*max(T-2,0)))"
  local corex="exp(-pow($r,2)/(2*pow(55+45*T,2)))"
  local rays="pow(0.5+0.5*cos(12*$a+1.4*T),6)*exp(-$r/260)"
  local rings="(exp(-pow(($r-230*T)/16,2))+gte(T,0.7)*exp(-pow(($r-230*(T-0.7))/12,2))+gte(T,1.4)*exp(-pow(($r-230*(T-1.4))/9,2)))"
  local cell="mod(abs(sin(floor(X/7)*12.9898+floor((Y+mod(floor(X/7),5)*37-150*T)/7)*78.233)*43758.5453),1)"
  local confetti="gt($cell,0.982)*(0.55+0.45*sin(T*11+X/9))"
  echo "clip($base*(0.6+0.4*$env)+$env*($core*$corex+$ray*$rays+$ring*$rings)+$spark*$confetti,0,255)"
}

# "base core rays rings confetti" for red, green and blue.
win_tones() {
  case "$1" in
    1) echo "30 255 190 255 255  22 210 150 220 225  30 120 70 140 150" ;;   # gold
    2) echo "34 255 220 255 255  14 150 90 170 200  32 200 140 210 220" ;;   # rose
    3) echo "10 170 90 180 220  30 255 200 255 255  30 220 160 230 230" ;;   # mint
    4) echo "26 210 150 220 255  14 150 90 160 200  44 255 220 255 255" ;;   # violet
    5) echo "12 170 100 180 230  24 220 170 230 240  44 255 230 255 255" ;;  # sky
    6) echo "38 255 230 255 255  18 190 120 200 220  8 90 40 110 160" ;;     # amber
  esac
}

win_filter() {
  read -r r0 r1 r2 r3 r4 g0 g1 g2 g3 g4 b0 b1 b2 b3 b4 <<<"$(win_tones "$1")"
  echo "geq=r='$(win_channel $r0 $r1 $r2 $r3 $r4)':g='$(win_channel $g0 $g1 $g2 $g3 $g4)':b='$(win_channel $b0 $b1 $b2 $b3 $b4)'"
}

# Clips are made side by side, at most JOBS at a time (geq is slow: minutes per clip).
JOBS="${JOBS:-4}"
make() {
  local out="$1"
  shift
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  (ffmpeg -hide_banner -loglevel error -y "$@" "$out" && echo "made $out") &
}

source_of() {
  echo "color=c=black:s=${W}x${H}:r=$FPS:d=$1,format=rgb24"
}

# The pictures: a still of each tone at its own phase.
for name in aurora dusk lagoon ember meadow nebula; do
  make "$assets/backgrounds/bg_$name.png" -f lavfi -i "$(source_of 1)" \
    -vf "$(level_filter 0.6 $name)" -frames:v 1 -pix_fmt rgb24 -map_metadata -1 \
    -fflags +bitexact -flags:v +bitexact
done

# The level clips: one whole turn of the phase over the clip.
clips=(aurora lagoon nebula dusk meadow ember)
for i in 1 2 3 4 5 6; do
  phase="(2*PI*T/$LEVEL_SECONDS)"
  make "$assets/video/level_video_$i.mp4" -f lavfi -i "$(source_of $LEVEL_SECONDS)" \
    -vf "$(level_filter "$phase" "${clips[$((i - 1))]}")" -frames:v $((LEVEL_SECONDS * FPS)) \
    "${X264[@]}"
done

for i in 1 2 3 4 5 6; do
  make "$assets/video/win_video_$i.mp4" -f lavfi -i "$(source_of $WIN_SECONDS)" \
    -vf "$(win_filter $i)" -frames:v $((WIN_SECONDS * FPS)) "${X264[@]}"
done
wait
