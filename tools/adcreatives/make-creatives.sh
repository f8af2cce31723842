#!/usr/bin/env bash
# Makes the house-ad network's creatives (assets/ads/) from ffmpeg's generated sources, its
# per-pixel expression filter (geq) and its text filter (drawtext, DejaVu Sans): three
# interstitial pictures, two looping rewarded clips and three banners, for two fictional
# sister games (Orbit Garden, Tiny Tides) and for the game's own bomb ball.
#
#   tools/adcreatives/make-creatives.sh [ASSET_DIR [NAME...]]
#
# ASSET_DIR defaults to the repository's assets/; NAMEs pick some of the makers below
# (orbit_garden tiny_tides bomb_ball orbit_clip tides_clip banners), all by default. The
# tides clip draws every frame through geq and takes minutes; the rest take seconds.
#
# Everything is a function of the pixel and of time only, so a run makes the same files
# every time. The clips loop without a seam: every moving part turns a whole number of
# times over the clip.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets="${1:-$here/../../assets}"
out="$assets/ads"
mkdir -p "$out"
command -v ffmpeg >/dev/null || { echo "make-creatives: ffmpeg is not installed" >&2; exit 1; }
BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
REGULAR=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -r "$BOLD" ] && [ -r "$REGULAR" ] || { echo "make-creatives: DejaVu fonts are missing" >&2; exit 1; }
STILL=(-frames:v 1 -pix_fmt rgb24 -map_metadata -1 -fflags +bitexact -flags:v +bitexact)
X264=(-c:v libx264 -preset slow -crf 20 -pix_fmt yuv420p -g 30 -bf 0 -movflags +faststart
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact)

# --- layers: transparent RGBA pictures drawn by geq ------------------------------------------
# A lit sphere at (CX, CY) of radius R in colour (r g b), a soft glow of colour (gr gg gb)
# around it. CX and CY may be expressions of T.
sphere() {
  local w="$1" h="$2" cx="$3" cy="$4" R="$5" r="$6" g="$7" b="$8" gr="$9" gg="${10}" gb="${11}"
  local d="hypot(X-($cx),Y-($cy))"
  local lit="clip(1.15-hypot(X-($cx)+0.38*$R,Y-($cy)+0.42*$R)/(1.55*$R),0.28,1)"
  local rim="(1-0.35*pow(clip($d/$R,0,1),6))"
  local inside="clip($R+0.5-$d,0,1)"
  local glow="0.55*exp(-max($d-$R,0)/($R*0.28))"
  echo "color=c=black@0:s=${w}x${h}:r=30,format=rgba,geq=r='$inside*clip($r*$lit*$rim+40*pow($lit,8),0,255)+(1-$inside)*$gr':g='$inside*clip($g*$lit*$rim+40*pow($lit,8),0,255)+(1-$inside)*$gg':b='$inside*clip($b*$lit*$rim+40*pow($lit,8),0,255)+(1-$inside)*$gb':a='255*max($inside,(1-$inside)*$glow)'"
}

# A capsule (rounded rectangle with round ends) at (CX, CY), W x H, in a vertical gradient
# from (r1 g1 b1) to (r2 g2 b2), with a soft shadow under it.
pill() {
  local w="$1" h="$2" cx="$3" cy="$4" pw="$5" ph="$6" r1="$7" g1="$8" b1="$9" r2="${10}" g2="${11}" b2="${12}"
  local rr="($ph/2)"
  local d="(hypot(max(abs(X-($cx))-($pw/2-$rr),0),max(abs(Y-($cy))-($ph/2-$rr),0))-$rr)"
  local ds="(hypot(max(abs(X-($cx))-($pw/2-$rr),0),max(abs(Y-($cy)-8)-($ph/2-$rr),0))-$rr)"
  local inside="clip(0.5-$d,0,1)"
  local t="clip((Y-($cy)+$ph/2)/$ph,0,1)"
  local shadow="0.45*exp(-max($ds,0)/7)"
  echo "color=c=black@0:s=${w}x${h}:r=30,format=rgba,geq=r='$inside*($r1+($r2-$r1)*$t)':g='$inside*($g1+($g2-$g1)*$t)':b='$inside*($b1+($b2-$b1)*$t)':a='255*max($inside,(1-$inside)*$shadow)'"
}

# Little stars: a sparse field of points that twinkle with T (period P seconds).
starfield() {
  local w="$1" h="$2" P="$3"
  local cell="mod(abs(sin(floor(X/6)*12.9898+floor(Y/6)*78.233)*43758.5453),1)"
  local tw="(0.6+0.4*sin(2*PI*T/$P+X*0.37+Y*0.11))"
  echo "color=c=black@0:s=${w}x${h}:r=30,format=rgba,geq=r=235:g=240:b=255:a='255*gt($cell,0.985)*$tw*clip(1.6-hypot(mod(X,6)-3,mod(Y,6)-3),0,1)'"
}

# Rolling waves: bands of water whose crests move sideways, whole turns over P seconds.
waves() {
  local w="$1" h="$2" top="$3" P="$4"
  local crest="($top+14*sin(X/46+2*PI*T/$P)+8*sin(X/19-4*PI*T/$P))"
  local crest2="($top+70+12*sin(X/38-2*PI*T/$P+1.3)+6*sin(X/15+4*PI*T/$P))"
  local crest3="($top+150+10*sin(X/31+2*PI*T/$P+2.1))"
  echo "color=c=black@0:s=${w}x${h}:r=30,format=rgba,geq=r='if(gt(Y,$crest3),14,if(gt(Y,$crest2),22,if(gt(Y,$crest),34,0)))+90*exp(-pow((Y-$crest)/3,2))':g='if(gt(Y,$crest3),48,if(gt(Y,$crest2),74,if(gt(Y,$crest),104,0)))+90*exp(-pow((Y-$crest)/3,2))':b='if(gt(Y,$crest3),92,if(gt(Y,$crest2),124,if(gt(Y,$crest),150,0)))+80*exp(-pow((Y-$crest)/3,2))':a='255*clip(Y-$crest+1.5,0,1)'"
}

# A grid of the game's rounded bricks, one accent per row (coral, amber, green, blue).
bricks() {
  local w="$1" h="$2" x0="$3" y0="$4" cell="$5" cols="$6" rows="$7"
  local cx="(X-$x0)" cy="(Y-$y0)"
  local ix="floor($cx/$cell)" iy="floor($cy/$cell)"
  local lx="(mod($cx,$cell)-$cell/2)" ly="(mod($cy,$cell)-$cell/2)"
  local half="($cell*0.42)" rad="($cell*0.14)"
  local d="(hypot(max(abs($lx)-($half-$rad),0),max(abs($ly)-($half-$rad),0))-$rad)"
  local on="gte($cx,0)*gte($cy,0)*lt($ix,$cols)*lt($iy,$rows)*lt(mod($ix*7+$iy*3,5),4)"
  local inside="$on*clip(0.5-$d,0,1)"
  local shade="(1-0.25*clip(($ly+$half)/(2*$half),0,1))"
  echo "color=c=black@0:s=${w}x${h}:r=30,format=rgba,geq=r='$shade*if(lt($iy,1),255,if(lt($iy,2),255,if(lt($iy,3),63,74)))':g='$shade*if(lt($iy,1),93,if(lt($iy,2),181,if(lt($iy,3),207,168)))':b='$shade*if(lt($iy,1),115,if(lt($iy,2),71,if(lt($iy,3),152,255)))':a='255*$inside'"
}

title() {  # text size y colour [font]
  local font="${5:-$BOLD}"
  printf "drawtext=fontfile=%s:text='%s':fontsize=%s:fontcolor=%s:x=(w-text_w)/2:y=%s:shadowcolor=black@0.45:shadowx=0:shadowy=4" \
    "$font" "$1" "$2" "$4" "$3"
}
caption() {  # text size y colour: flat, for the buttons
  printf "drawtext=fontfile=%s:text='%s':fontsize=%s:fontcolor=%s:x=(w-text_w)/2:y=%s" \
    "$BOLD" "$1" "$2" "$4" "$3"
}
# A number on a brick of the grid (column, row), as the game draws them.
number() {  # text column row x0 y0 cell
  printf "drawtext=fontfile=%s:text='%s':fontsize=34:fontcolor=white:x=%s+%s*%s+%s/2-text_w/2:y=%s+%s*%s+%s/2-text_h/2:shadowcolor=black@0.35:shadowy=2" \
    "$BOLD" "$1" "$4" "$2" "$6" "$6" "$5" "$3" "$6" "$6"
}
# A soft horizontal beam (the bomb's blast along a row) at Y, colour (r g b).
beam() {
  local w="$1" h="$2" y="$3" r="$4" g="$5" b="$6"
  echo "color=c=black@0:s=${w}x${h}:r=30,format=rgba,geq=r=$r:g=$g:b=$b:a='min(255,255*(0.95*exp(-pow((Y-$y)/5,2))+0.45*exp(-pow((Y-$y)/22,2)))*clip(min(X-40,$w-40-X)/60,0,1))'"
}

# --- interstitial pictures (540 x 960) --------------------------------------------------
W=540
H=960

orbit_garden() {
  ffmpeg -hide_banner -loglevel error -y -filter_complex "
    gradients=s=${W}x${H}:c0=0x24104a:c1=0x0a2f4d:c2=0x061425:n=3:x0=270:y0=0:x1=270:y1=960:d=1:speed=0.00001,format=rgba[bg];
    $(starfield $W $H 3)[st];
    $(sphere $W $H 300 380 150 255 176 72 255 140 60)[sun];
    $(sphere $W $H 112 222 54 92 214 178 60 200 170)[p1];
    $(sphere $W $H 452 560 40 196 120 255 170 100 255)[p2];
    $(sphere $W $H 150 590 26 255 110 140 255 90 120)[p3];
    $(pill $W $H 270 800 330 96 92 232 160 40 178 118)[cta];
    [bg][st]overlay[a];[a][sun]overlay[b];[b][p1]overlay[c];[c][p2]overlay[d];[d][p3]overlay[e];[e][cta]overlay,
    $(title 'ORBIT GARDEN' 54 618 white),
    $(title 'Grow a galaxy, one merge at a time' 24 690 0xc8d2ff "$REGULAR"),
    $(caption 'PLAY FREE' 38 783 0x0f1530),
    $(title '★★★★★  4.8' 26 880 0xffd23f)" \
    "${STILL[@]}" "$out/interstitial_orbit_garden.png"
}

tiny_tides() {
  ffmpeg -hide_banner -loglevel error -y -filter_complex "
    gradients=s=${W}x${H}:c0=0xff9a5a:c1=0xe0517a:c2=0x3a2a6e:n=3:x0=270:y0=0:x1=270:y1=560:d=1:speed=0.00001,format=rgba[bg];
    $(sphere $W $H 270 470 110 255 214 120 255 170 90)[sun];
    $(waves $W $H 470 6)[sea];
    $(pill $W $H 270 800 330 96 92 232 160 40 178 118)[cta];
    [bg][sun]overlay[a];[a][sea]overlay[b];[b][cta]overlay,
    drawbox=x=0:y=0:w=$W:h=$H:color=black@0:t=fill,
    $(title 'TINY TIDES' 70 140 white),
    $(title 'Sail, fish and build your harbour' 24 224 0xfff0e0 "$REGULAR"),
    $(caption 'PLAY FREE' 38 783 0x0f1530),
    $(title '★★★★★  4.7' 26 880 0xffd23f)" \
    "${STILL[@]}" "$out/interstitial_tiny_tides.png"
}

bomb_ball() {
  ffmpeg -hide_banner -loglevel error -y -filter_complex "
    gradients=s=${W}x${H}:c0=0x1f2748:c1=0x0d1124:n=2:x0=270:y0=0:x1=270:y1=960:d=1:speed=0.00001,format=rgba[bg];
    $(bricks $W $H 50 250 88 5 4)[br];
    $(sphere $W $H 270 640 44 60 64 80 255 180 70)[bomb];
    $(pill $W $H 270 800 330 96 255 196 90 255 150 60)[cta];
    $(beam $W $H $((250 + 88 * 2 + 44)) 255 210 80)[blast];
    [bg][br]overlay[a];[a][blast]overlay[a2];[a2][bomb]overlay[b];[b][cta]overlay,
    $(number 12 0 0 50 250 88),$(number 7 1 0 50 250 88),$(number 9 3 0 50 250 88),
    $(number 4 4 0 50 250 88),$(number 15 0 1 50 250 88),$(number 3 1 1 50 250 88),
    $(number 8 2 1 50 250 88),$(number 6 4 1 50 250 88),$(number 2 0 2 50 250 88),
    $(number 5 1 2 50 250 88),$(number 1 2 2 50 250 88),$(number 3 3 2 50 250 88),
    $(number 10 1 3 50 250 88),$(number 6 2 3 50 250 88),$(number 11 3 3 50 250 88),
    $(number 4 4 3 50 250 88),
    $(title 'BOMB BALL' 72 96 white),
    $(title 'Clear a whole row in one shot' 26 184 0xa3abd1 "$REGULAR"),
    $(caption 'PLAY NOW' 38 783 0x0f1530),
    $(title 'New in Salvo' 26 880 0x4aa8ff)" \
    "${STILL[@]}" "$out/interstitial_bomb_ball.png"
}

# --- banners (656 x 80: the strip's shape on a phone) ----------------------------------------
BW=656
BH=80
banner() {  # name c0 c1 title subtitle icon-colours; the left 56 pixels stay clear for the badge
  ffmpeg -hide_banner -loglevel error -y -filter_complex "
    gradients=s=${BW}x${BH}:c0=$2:c1=$3:n=2:x0=0:y0=0:x1=$BW:y1=0:d=1:speed=0.00001,format=rgba[bg];
    $(sphere $BW $BH 96 40 24 $6)[icon];
    $(pill $BW $BH 570 40 132 48 92 232 160 40 178 118)[cta];
    [bg][icon]overlay[a];[a][cta]overlay,
    drawtext=fontfile=$BOLD:text='$4':fontsize=28:fontcolor=white:x=142:y=14:shadowcolor=black@0.4:shadowy=2,
    drawtext=fontfile=$REGULAR:text='$5':fontsize=18:fontcolor=white@0.85:x=142:y=50,
    drawtext=fontfile=$BOLD:text='PLAY':fontsize=22:fontcolor=0x0f1530:x=570-text_w/2:y=29" \
    "${STILL[@]}" "$out/banner_$1.png"
}

# --- rewarded clips (360 x 640, 6 s at 30 fps, looping) ------------------------------------
CW=360
CH=640
SECONDS_=6
orbit_clip() {
  local P=$SECONDS_
  local at="(2*PI*t/$P)"  # the planets' angle, in the overlay's time variable
  # The still parts are drawn once and repeated; the two planets are small pictures moved
  # along their ellipses, behind the sun on the far half of the turn.
  local once=",trim=end_frame=1,loop=loop=-1:size=1"
  local S1=116 S2=72
  ffmpeg -hide_banner -loglevel error -y -filter_complex "
    gradients=s=${CW}x${CH}:c0=0x24104a:c1=0x0a2f4d:c2=0x061425:n=3:x0=180:y0=0:x1=180:y1=640:r=30:d=$SECONDS_:speed=0.00001,format=rgba[bg];
    $(starfield $CW $CH 2)$once[st];
    $(sphere $CW $CH 180 280 70 255 176 72 255 140 60)$once[sun];
    $(sphere $S1 $S1 $((S1 / 2)) $((S1 / 2)) 26 92 214 178 60 200 170)$once,split[p1][q1];
    $(sphere $S2 $S2 $((S2 / 2)) $((S2 / 2)) 16 255 110 140 255 90 120)$once,split[p2][q2];
    $(pill $CW $CH 180 540 240 70 92 232 160 40 178 118)$once[cta];
    [bg][st]overlay[x];
    [x][p2]overlay=x='180+96*cos(2*$at+2)-$S2/2':y='280+38*sin(2*$at+2)-$S2/2':enable='lt(sin(2*$at+2),0)'[y];
    [y][p1]overlay=x='180+130*cos($at)-$S1/2':y='280+52*sin($at)-$S1/2':enable='lt(sin($at),0)'[a0];
    [a0][sun]overlay[a1];
    [a1][q1]overlay=x='180+130*cos($at)-$S1/2':y='280+52*sin($at)-$S1/2':enable='gte(sin($at),0)'[a2];
    [a2][q2]overlay=x='180+96*cos(2*$at+2)-$S2/2':y='280+38*sin(2*$at+2)-$S2/2':enable='gte(sin(2*$at+2),0)'[a3];
    [a3][cta]overlay,
    $(title 'ORBIT GARDEN' 36 74 white),
    $(title 'Merge planets. Grow a galaxy.' 18 128 0xc8d2ff "$REGULAR"),
    $(caption 'PLAY FREE' 28 527 0x0f1530)" \
    -t $SECONDS_ -frames:v $((SECONDS_ * 30)) "${X264[@]}" "$out/rewarded_orbit_garden.mp4"
}

tides_clip() {
  local P=$SECONDS_
  ffmpeg -hide_banner -loglevel error -y -filter_complex "
    gradients=s=${CW}x${CH}:c0=0xff9a5a:c1=0xe0517a:c2=0x3a2a6e:n=3:x0=180:y0=0:x1=180:y1=380:r=30:d=$SECONDS_:speed=0.00001,format=rgba[bg];
    $(sphere $CW $CH 180 "300+6*sin(2*PI*T/$P)" 74 255 214 120 255 170 90)[sun];
    $(waves $CW $CH 300 $P)[sea];
    $(pill $CW $CH 180 540 240 70 92 232 160 40 178 118)[cta];
    [bg][sun]overlay[a];[a][sea]overlay[b];[b][cta]overlay,
    $(title 'TINY TIDES' 48 70 white),
    $(title 'Sail, fish and build your harbour' 18 132 0xfff0e0 "$REGULAR"),
    $(caption 'PLAY FREE' 28 527 0x0f1530)" \
    -t $SECONDS_ -frames:v $((SECONDS_ * 30)) "${X264[@]}" "$out/rewarded_tiny_tides.mp4"
}

run() { "$@" && echo "made $1"; }
banners() {
  banner orbit_garden 0x2a1660 0x0a3a5a 'Orbit Garden' 'Merge planets, grow a galaxy' "255 176 72 255 140 60"
  banner tiny_tides 0xe0517a 0xff9a5a 'Tiny Tides' 'Sail, fish and build a harbour' "255 214 120 255 170 90"
  banner bomb_ball 0x1f2748 0x2a3460 'Bomb Ball' 'Clear a whole row in one shot' "60 64 80 255 180 70"
}
JOBS="${JOBS:-4}"
shift || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(orbit_garden tiny_tides bomb_ball orbit_clip tides_clip banners)
for job in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  run "$job" &
done
wait
