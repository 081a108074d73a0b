#!/usr/bin/env bash
# Tries Tallowin.clap in Debian's Qtractor (0.9.31) the way a new user would, on a machine
# without a screen or sound hardware: Xvfb, a window manager, JACK's dummy backend, Qtractor
# with a session that has Tallowin on an audio track, driven with xdotool.
#
# Run by hand (not from test.sh or CI): it installs what it needs with apt, as root (or
# through sudo), without prompts.
#
#   scripts/qtractor-trial.sh [--plugin PATH] [--out DIR] [--keep]
#
#   --plugin PATH  try this Tallowin.clap instead of building one with ./build.sh
#   --out DIR      where screenshots, logs and saved sessions go (default build/qtractor-trial)
#   --keep         leave Xvfb, JACK and Qtractor running at the end instead of closing Qtractor
#                  (their pids in DIR/pids)
#
# What it shows today, each step a line "ok: ..." or "FAIL: ..." (exit status 1 on a failure):
#   - Qtractor starts and its audio engine runs on JACK's dummy backend,
#   - the session loads with Tallowin in the track's chain, activated, its parameters known to
#     Qtractor (read back from the session Qtractor saves),
#   - Qtractor's generic parameter form for the plug-in (screenshot),
#   - audio runs through it: a 440 Hz tone clip plays, JACK records Qtractor's master output,
#     and the recording carries the crusher's distortion, which a dry path would not,
#   - a screenshot of Qtractor's main window.
# Once the plug-in offers "clap.gui", it goes on (today it says "no editor offered" and stops
# there): opens the editor from Qtractor, finds the plug-in's window inside Qtractor's editor
# window, drags the Gain knob up and shows that Qtractor's own Gain parameter followed.
#
# Findings about Qtractor 0.9.31 this relies on:
#   - Without an ALSA sequencer Qtractor starts neither engine ("The audio/MIDI engine could not
#     be started"); scripts/qtractor-trial/alsa_seq_shim.c, preloaded, stands in for one.
#   - It needs a window manager: without one, xdotool cannot activate a window, dialogs get no
#     focus and keyboard shortcuts go nowhere. Openbox serves.
#   - Qt gives each window WM_NAME without the " — Qtractor" suffix that _NET_WM_NAME carries
#     (the main window: the session's full path, "Untitled1", plus " [modified]"; a plug-in's
#     form: "Tallowin - Track 1"), and xdotool's --name matches WM_NAME.
#   - It finds CLAP plug-ins in ~/.clap (among other places) with no setting, scanned out of
#     process by /usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan when it starts (cached
#     in ~/.cache/Qtractor/qtractor_clap_scan.cache); a plug-in installed while it runs shows up
#     only after a restart ("Rescan" in the plug-in chooser does not find it). The scanner
#     answers a line "CLAP:<file>" on its input with "CLAP|<name>|<audio in:out>|<midi in:out>|
#     <params in:out>|<modes>|<file>|<index>|<id hash>"; <modes> holds "GUI" when the plug-in
#     offers an editor.
#   - The plug-in's entry in the session (.qtr), as Qtractor writes it:
#       <plugin type="CLAP">
#        <filename>/abs/path/Tallowin.clap</filename>
#        <index>0</index>                          (the descriptor's index in the factory)
#        <label>Tallowin</label>                   (the descriptor's name)
#        <preset></preset>
#        <direct-access-param>-1</direct-access-param>
#        <activated>1</activated>
#        <configs><config key="state">base64 of qCompress(clap state)</config></configs>
#        <params><param name="Gain" index="0">0</param> ...</params>  (plain values; index is the
#                                                   parameter's position, not its CLAP id)
#        <controllers/>
#        <editor-pos>0,0</editor-pos>
#        <form-pos>x,y</form-pos>
#       </plugin>
#     inside <track name=".." type="audio"><plugins>..</plugins></track>. It loads an entry
#     without <configs> and <params> (the plug-in then starts from its defaults) and writes them
#     out when it saves.
#   - The UI path to a track's plug-in: the plug-in list under the track's bus name in the
#     track list (left of the clips); its context menu has "Properties..." (mnemonic P: the
#     generic form with one slider per parameter) and "Edit" (mnemonic E: the plug-in's own
#     editor, greyed out when the plug-in offers none). Track > Add Track... is Shift+Insert,
#     its Plugins tab's "Add..." opens the plug-in chooser (type combo: CLAP).
#   - Stdout and stderr go into its Messages window unless Display\StdoutCapture is false; it
#     writes its messages to a file with Logging\MessagesLog. Auto-save (every 10 minutes by
#     default) writes <session>.auto-save.qts beside the session unless AutoSave\Enabled is false.
#   - SIGTERM makes it ask about unsaved changes, or abort: the clean way out is File > Exit.
#   - File > Save As... (no shortcut) asks for the file name in Qt's own file dialog ("Save
#     Session"); typing a full path and Return saves there, and the session goes on as that file.
#   - The space bar starts and stops the transport; Backspace (Transport > Backward) takes it
#     back to the start. Menus open with Alt and their mnemonics (File: Alt+F, Save As... A,
#     Exit X); Save is greyed out while the session is unchanged.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
plugin=""
out="$repo/build/qtractor-trial"
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --plugin) plugin=$(realpath "$2"); shift 2 ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "qtractor-trial: unknown argument: $1" >&2; exit 2 ;;
  esac
done

# ---------------------------------------------------------------------------------------------
# Packages.
packages=(qtractor jackd2 xvfb xauth openbox xdotool x11-utils imagemagick gcc libasound2-dev python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
python=/usr/bin/python3

# ---------------------------------------------------------------------------------------------
# Where everything goes: $out for what a person looks at, $work for the rest.
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d /tmp/qtractor-trial.XXXXXX)
home="$work/home"
mkdir -p "$home/.clap" "$home/.config/rncbc.org" "$work/runtime" "$work/session"
chmod 700 "$work/runtime"

failures=0
step() { echo "== $*"; }
ok() { echo "ok: $*"; }
note() { echo "   $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shot_screen() { [ -n "${DISPLAY:-}" ] && import -window root "$1" 2>/dev/null; }
die() {
  echo "FAIL: $*"
  shot_screen "$out/failure-screen.png" || true
  exit 1
}

# ---------------------------------------------------------------------------------------------
# The plug-in, installed where a new user puts it: ~/.clap (of the trial's own HOME).
if [ -n "$plugin" ]; then
  step "Using $plugin"
  install -m 0755 "$plugin" "$home/.clap/Tallowin.clap"
else
  step "Building the plug-in with ./build.sh"
  (cd "$repo" && HOME="$home" CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" ./build.sh) \
    >"$out/build.log" 2>&1 || { tail -20 "$out/build.log"; die "./build.sh failed (see $out/build.log)"; }
fi
[ -f "$home/.clap/Tallowin.clap" ] || die "no Tallowin.clap in $home/.clap"
plugin_file="$home/.clap/Tallowin.clap"

# ---------------------------------------------------------------------------------------------
# Processes: every one this script starts is ended by it (unless --keep), by its own pid.
pids=()
cleanup() {
  local status=$?
  if [ "$keep" = 1 ]; then
    printf '%s\n' "${pids[@]}" >"$out/pids"
    echo "Left running (--keep): pids in $out/pids, DISPLAY=${DISPLAY:-} JACK_DEFAULT_SERVER=${JACK_DEFAULT_SERVER:-}, files in $work"
    exit $status
  fi
  # Last started, first ended, each gone before the next: Qtractor before JACK and the X
  # server it depends on.
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || continue
    for _ in $(seq 30); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A process that has ended and been reaped is no longer ours to end.
forget_pid() {
  local kept=() p
  for p in "${pids[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
  pids=("${kept[@]}")
}
# Whether a child process still runs (a zombie does not).
running() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }

# Polls a command until it succeeds, for at most $1 seconds.
wait_until() {
  local timeout=$1
  shift
  local end=$((SECONDS + timeout))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.2
  done
}

# ---------------------------------------------------------------------------------------------
# The ALSA sequencer stand-in, preloaded only where there is no sequencer device.
preload=""
if [ ! -e /dev/snd/seq ]; then
  gcc -shared -fPIC -O2 -Wall -Wextra -o "$work/alsa_seq_shim.so" \
    "$repo/scripts/qtractor-trial/alsa_seq_shim.c" -lasound
  preload="$work/alsa_seq_shim.so"
  note "no /dev/snd/seq: Qtractor runs with the ALSA sequencer stand-in preloaded"
fi

# ---------------------------------------------------------------------------------------------
step "Starting Xvfb, Openbox and JACK (dummy backend)"
display=""
for _ in $(seq 20); do
  n=$((200 + RANDOM % 100))
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if wait_until 10 test -e "/tmp/.X11-unix/X$n" && kill -0 $xvfb_pid 2>/dev/null; then
    pids+=($xvfb_pid)
    display=":$n"
    break
  fi
  kill $xvfb_pid 2>/dev/null || true
  wait $xvfb_pid 2>/dev/null || true
done
[ -n "$display" ] || die "no free display for Xvfb"
export DISPLAY="$display"
wait_until 10 xwininfo -root || die "Xvfb on $DISPLAY does not answer"

HOME="$home" openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_until 10 wm_ready || die "Openbox did not start"

# A server name of our own, so no other JACK server on the machine is touched.
export JACK_DEFAULT_SERVER="qtractor-trial-$$"
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 512 >"$out/jackd.log" 2>&1 &
pids+=($!)
wait_until 10 jack_wait -c || die "jackd did not start (see $out/jackd.log)"
ok "Xvfb on $DISPLAY, Openbox, jackd -d dummy -r 48000 -p 512 (server $JACK_DEFAULT_SERVER)"

# ---------------------------------------------------------------------------------------------
# The session: one audio track with Tallowin in its chain and a clip of a 440 Hz tone at
# -12 dBFS (4 s, 48 kHz stereo), and Qtractor's settings for an unattended run.
session_dir="$work/session"
session="$session_dir/trial.qtr"
"$python" - "$session_dir/tone.wav" <<'EOF'
import math, struct, sys, wave
rate, seconds, amplitude = 48000, 4, 0.25
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    frames = bytearray()
    for i in range(rate * seconds):
        s = round(amplitude * 32767 * math.sin(2 * math.pi * 440 * i / rate))
        frames += struct.pack("<hh", s, s)
    w.writeframes(bytes(frames))
EOF

cat >"$session" <<EOF
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="trial">
 <properties>
  <directory>$session_dir</directory>
  <description>Tallowin on an audio track</description>
  <sample-rate>48000</sample-rate>
  <tempo>120</tempo>
  <ticks-per-beat>960</ticks-per-beat>
  <beats-per-bar>4</beats-per-bar>
  <beat-divisor>2</beat-divisor>
 </properties>
 <state>
  <loop-start>0</loop-start>
  <loop-end>0</loop-end>
  <punch-in>0</punch-in>
  <punch-out>0</punch-out>
 </state>
 <files>
  <audio-list>
   <file name="tone.wav">tone.wav</file>
  </audio-list>
  <midi-list/>
 </files>
 <devices>
  <audio-engine>
   <audio-control>
    <transport-mode>duplex</transport-mode>
    <timebase>1</timebase>
   </audio-control>
   <audio-bus name="Master" mode="duplex">
    <monitor>0</monitor>
    <channels>2</channels>
    <auto-connect>1</auto-connect>
    <input-gain>1</input-gain>
    <input-panning>0</input-panning>
    <input-controllers/>
    <input-plugins/>
    <input-connects/>
    <output-gain>1</output-gain>
    <output-panning>0</output-panning>
    <output-controllers/>
    <output-plugins/>
    <output-connects/>
   </audio-bus>
  </audio-engine>
 </devices>
 <tracks>
  <track name="Track 1" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <state>
    <mute>0</mute>
    <solo>0</solo>
    <record>0</record>
    <monitor>0</monitor>
    <gain>1</gain>
    <panning>0</panning>
   </state>
   <view>
    <height>96</height>
   </view>
   <controllers/>
   <clips>
    <clip name="tone">
     <properties>
      <name>tone</name>
      <start>0</start>
      <offset>0</offset>
      <length>192000</length>
      <gain>1</gain>
      <panning>0</panning>
      <fade-in type="InQuad">0</fade-in>
      <fade-out type="OutQuad">0</fade-out>
     </properties>
     <audio-clip>
      <filename>tone.wav</filename>
     </audio-clip>
    </clip>
   </clips>
   <plugins>
    <plugin type="CLAP">
     <filename>$plugin_file</filename>
     <index>0</index>
     <label>Tallowin</label>
     <preset></preset>
     <direct-access-param>-1</direct-access-param>
     <activated>1</activated>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
EOF
cp "$session" "$out/trial.qtr"

cat >"$home/.config/rncbc.org/Qtractor.conf" <<EOF
[Program]
Version=0.9.31

[AutoSave]
Enabled=false

[Options]
Display\\StdoutCapture=false
Logging\\MessagesLog=true
Logging\\MessagesLogPath=$out/qtractor-messages.log
EOF

# ---------------------------------------------------------------------------------------------
# Windows. Qtractor's windows are found by class and WM_NAME, and must be mapped.
qt_windows() { xdotool search --class qtractor 2>/dev/null || true; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# Menus and tooltips: mapped, but no window a person works in.
override_redirect() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
wm_name() { xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
# The first mapped Qtractor window whose WM_NAME matches the extended regex $1.
find_window() {
  local w
  for w in $(qt_windows); do
    viewable "$w" && ! override_redirect "$w" && wm_name "$w" | grep -Eq -- "$1" && { echo "$w"; return 0; }
  done
  return 1
}
wait_window() {
  local end=$((SECONDS + $2)) w
  while [ $SECONDS -lt $end ]; do
    w=$(find_window "$1") && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
wait_gone() {
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    find_window "$1" >/dev/null || return 0
    sleep 0.2
  done
  return 1
}
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; sleep 0.2; }
# Qtractor's message boxes ("Warning", "Error", "Information") mean something went wrong.
check_no_message_box() {
  local w
  if w=$(find_window '^(Warning|Error|Information|Critical)$'); then
    import -window "$w" "$out/message-box.png" 2>/dev/null || true
    die "Qtractor shows a message box \"$(wm_name "$w")\" ($out/message-box.png)"
  fi
}

# ---------------------------------------------------------------------------------------------
step "Starting Qtractor with the session"
(
  cd "$work"
  export HOME="$home" XDG_RUNTIME_DIR="$work/runtime"
  [ -n "$preload" ] && export LD_PRELOAD="$preload"
  exec qtractor "$session"
) >"$out/qtractor.log" 2>&1 &
qtractor_pid=$!
pids+=($qtractor_pid)
main=$(wait_window 'trial\.qtr' 30) || die "Qtractor's main window did not open with the session (see $out/qtractor.log)"
# Give it time to finish loading (plug-ins, peak files), then check nothing went wrong.
wait_until 10 grep -q 'Open session' "$out/qtractor-messages.log" || true
sleep 1
check_no_message_box
# The windows are laid out side by side so that none hides another: the main window at the
# top left, the parameter form right of it, the editor below.
xdotool windowmove --sync "$main" 0 0 >/dev/null 2>&1 || true
xdotool windowsize --sync "$main" 1400 860 >/dev/null 2>&1 || true
activate "$main"
ok "Qtractor is up: window \"$(wm_name "$main")\""

# ---------------------------------------------------------------------------------------------
# UI steps used below.

# The plug-in's entry in the track list: the plug-in list under Track 1's bus name, at this
# place in the main window (Qtractor 0.9.31, default fonts and layout).
plugin_item_x=180
plugin_item_y=179
plugin_menu() {
  activate "$main"
  xdotool mousemove --window "$main" $plugin_item_x $plugin_item_y click 3
  sleep 0.5
}

# File > Save As... into $1; Qtractor then goes on with that file as the session.
save_as() {
  local dialog
  activate "$main"
  xdotool key alt+f
  sleep 0.4
  xdotool key a
  dialog=$(wait_window '^Save Session$' 10) || die "File > Save As... opened no \"Save Session\" dialog"
  activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
  wait_gone '^Save Session$' 10 || die "the \"Save Session\" dialog did not close"
  wait_until 10 test -s "$1" || die "Qtractor did not save $1"
  check_no_message_box
}

read_session() { "$python" "$repo/scripts/qtractor-trial/session_read.py" "$@"; }

transport_toggle() {
  activate "$main"
  xdotool key space
  sleep 0.5
}

# Qtractor's generic form: one row per parameter, Gain first. Its slider and value text sit in
# this rectangle of the form (Qtractor 0.9.31, default fonts).
gain_row="360x24+78+60"
shot_form() {
  activate "$form"
  import -window "$form" "$1"
}
# How many pixels of the Gain row differ between two screenshots of the form (0 when they
# cannot be compared).
gain_row_change() {
  local count
  count=$(compare -metric AE "$1[$gain_row]" "$2[$gain_row]" null: 2>&1 || true)
  count=${count%% *}
  [[ "$count" =~ ^[0-9]+$ ]] && echo "$count" || echo 0
}

# ---------------------------------------------------------------------------------------------
step "Qtractor's audio engine"
if grep -q 'could not be started' "$out/qtractor-messages.log"; then
  fail "Qtractor says its engine could not be started (see $out/qtractor-messages.log)"
elif jack_lsp | grep -qx 'Qtractor:Master/out_1'; then
  jack_lsp -c >"$out/jack-graph.txt"
  ok "Qtractor's engine runs on JACK's dummy backend: $(jack_lsp | grep -c '^Qtractor:') ports ($out/jack-graph.txt)"
else
  fail "Qtractor has no ports on JACK"
fi

step "Tallowin in the track's chain"
# The prepared session names only the plug-in; the parameters Qtractor writes back come from
# the live instance.
save_as "$out/loaded.qtr"
if listing=$(read_session "$out/loaded.qtr" plugin) && echo "$listing" | grep -q 'activated=1 params=[1-9]'; then
  ok "the session holds Tallowin, activated, with its parameters: $listing"
else
  fail "Qtractor's saved session does not hold an activated Tallowin with parameters ($out/loaded.qtr)"
fi

step "Qtractor's parameter form for Tallowin"
plugin_menu
xdotool key p
form=$(wait_window '^Tallowin - Track 1$' 10) ||
  die "Properties... in the plug-in's context menu opened no form (is the plug-in list at $plugin_item_x,$plugin_item_y?)"
xdotool windowmove --sync "$form" 1420 30 >/dev/null 2>&1 || true
shot_form "$out/qtractor-params.png"
ok "Properties... opened the form with Qtractor's sliders ($out/qtractor-params.png)"

# ---------------------------------------------------------------------------------------------
# The editor, before anything has played. Qtractor's scanner says whether the plug-in offers
# one ("GUI" among its modes when clap.gui supports X11, embedded or floating); Qtractor then
# enables "Edit" in the plug-in's context menu and opens a window of its own (a top-level
# QWidget titled with the plug-in's name) with the plug-in's window embedded in it.
#
# How a knob reaches Qtractor's slider, as Qtractor 0.9.31's CLAP host reads:
#   - Qtractor calls the track's plug-ins' process() only while its transport rolls.
#   - The host's request_flush calls the plug-in's params.flush() at once, on the calling
#     thread, but only until the first process(): Qtractor calls start_processing() there and
#     stop_processing() never again (not even before deactivate()), so from then on it ignores
#     request_flush and takes the plug-in's parameter events only from process() output.
#   - Between a gesture's begin and end it keeps only the last value, and moves its slider at
#     the end of the gesture.
#   - When it saves a session it first reads every parameter back with get_value() and sets
#     its own sliders to what the plug-in answers.
# So the knob is dragged twice: with the transport stopped before anything played (the flush
# path), then while the transport rolls (the process path). request_callback and
# request_process do nothing in Qtractor 0.9.31; it offers timer-support (one Qt timer for all
# plug-ins, at the shortest period asked for), posix-fd-support, thread-check and log. It
# creates the editor with create(X11, embedded unless only floating is supported), set_parent
# to its own window, get_size (the window then keeps that size unless can_resize and the
# resize hints allow otherwise), show; it does not call set_scale.
step "Tallowin's editor in Qtractor"
scan=$(echo "CLAP:$plugin_file" | HOME="$home" /usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan 2>/dev/null | grep '^CLAP|' || true)
modes=$(echo "$scan" | cut -d'|' -f6)
note "Qtractor's scan: $scan"
if ! echo ",$modes," | grep -q ',GUI,'; then
  echo "no editor offered: the plug-in has no \"clap.gui\" (modes $modes); the editor steps are skipped"
else
  # Panel geometry at zoom 1 and the Gain knob's rectangle on it, from the product's layout.
  faceplate="$repo/libs/tallowin/include/tallowin/faceplate.hpp"
  read -r panel_w panel_h < <(sed -n 's/.*LAYOUT{.*Size{\([0-9]*\), \([0-9]*\)}}.*/\1 \2/p' "$faceplate")
  read -r knob_x knob_y knob_w knob_h < <(sed -n 's/.*control::GAIN, "gain".*{\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)}.*/\1 \2 \3 \4/p' "$faceplate")
  note "panel ${panel_w}x${panel_h}, Gain knob at ${knob_x},${knob_y} ${knob_w}x${knob_h} (zoom 1)"

  before=$(qt_windows | sort)
  plugin_menu
  xdotool key e
  editor=""
  end=$((SECONDS + 15))
  while [ -z "$editor" ] && [ $SECONDS -lt $end ]; do
    for w in $(comm -13 <(echo "$before") <(qt_windows | sort)); do
      viewable "$w" && ! override_redirect "$w" && { editor=$w; break; }
    done
    sleep 0.2
  done
  [ -n "$editor" ] || die "Edit in the plug-in's context menu opened no window (greyed out?)"
  xdotool windowmove --sync "$editor" 0 900 >/dev/null 2>&1 || true
  activate "$editor"
  note "Qtractor's editor window: \"$(wm_name "$editor")\" $(xwininfo -id "$editor" | sed -n 's/.*-geometry //p')"

  # The plug-in's own window: the deepest window under Qtractor's editor window with the
  # panel's proportions (the plug-in may open at another zoom or host scale).
  find_panel() {
    xwininfo -tree -id "$1" | "$python" -c '
import re, sys
ratio = float(sys.argv[1]) / float(sys.argv[2])
best = None
for line in sys.stdin:
    m = re.match(r"^(\s*)(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$", line)
    if not m:
        continue
    depth, w, h = len(m.group(1)), int(m.group(3)), int(m.group(4))
    if h > 0 and abs(w / h - ratio) < 0.02 * ratio and (best is None or depth >= best[0]):
        best = (depth, m.group(2), w, h)
if best:
    print(best[1], best[2], best[3])
' "$panel_w" "$panel_h"
  }
  panel=""
  end=$((SECONDS + 10))
  while [ -z "$panel" ] && [ $SECONDS -lt $end ]; do
    read -r panel panel_shown_w panel_shown_h < <(find_panel "$editor") || true
    [ -n "$panel" ] || sleep 0.2
  done
  import -window "$editor" "$out/editor.png"
  if [ -z "$panel" ]; then
    xwininfo -tree -id "$editor" >"$out/editor-tree.txt"
    die "no window with the panel's proportions inside Qtractor's editor window ($out/editor.png, $out/editor-tree.txt)"
  fi
  import -window "$panel" "$out/editor-panel.png"
  colours=$(convert "$out/editor-panel.png" -format %k info:)
  if [ "$colours" -gt 50 ]; then
    ok "the editor opened embedded in Qtractor's window: the plug-in's window $panel, ${panel_shown_w}x${panel_shown_h}, $colours colours ($out/editor.png, $out/editor-panel.png)"
  else
    fail "the plug-in's window shows no panel ($colours colours in $out/editor-panel.png)"
  fi

  # Drags the Gain knob up by 60 logical pixels, in steps, as a person would.
  drag_gain() {
    local x y dy
    read -r x y dy < <("$python" -c '
import sys
panel, shown, kx, ky, kw, kh = map(int, sys.argv[1:])
scale = shown / panel
print(round((kx + kw / 2) * scale), round((ky + kh / 2) * scale), -max(1, round(5 * scale)))
' "$panel_w" "$panel_shown_w" "$knob_x" "$knob_y" "$knob_w" "$knob_h")
    activate "$editor"
    xdotool mousemove --window "$panel" "$x" "$y"
    sleep 0.2
    xdotool mousedown 1
    for _ in $(seq 12); do
      xdotool mousemove_relative -- 0 "$dy"
      sleep 0.03
    done
    xdotool mouseup 1
    sleep 1
  }

  # With the transport stopped, before anything has played.
  shot_form "$out/params-before-drag.png"
  drag_gain
  import -window "$panel" "$out/editor-panel-after-drag.png"
  shot_form "$out/params-after-drag.png"
  changed=$(gain_row_change "$out/params-before-drag.png" "$out/params-after-drag.png")
  if [ "$changed" -gt 0 ]; then
    ok "dragging the Gain knob, transport stopped, moved Qtractor's Gain slider ($changed pixels of its row changed: $out/params-before-drag.png, $out/params-after-drag.png)"
  else
    fail "dragging the Gain knob with the transport stopped left Qtractor's Gain slider where it was ($out/params-after-drag.png)"
  fi

  # While the transport rolls.
  transport_toggle
  drag_gain
  shot_form "$out/params-after-drag-playing.png"
  transport_toggle
  changed=$(gain_row_change "$out/params-after-drag.png" "$out/params-after-drag-playing.png")
  if [ "$changed" -gt 0 ]; then
    ok "dragging the Gain knob while the transport rolled moved Qtractor's Gain slider on ($changed pixels: $out/params-after-drag-playing.png)"
  else
    fail "dragging the Gain knob while the transport rolled left Qtractor's Gain slider where it was ($out/params-after-drag-playing.png)"
  fi
  save_as "$out/after-drag.qtr"
  note "Gain in the saved session (read back from the plug-in): $(read_session "$out/after-drag.qtr" param Gain) dB"
fi

# ---------------------------------------------------------------------------------------------
step "Audio through the plug-in"
activate "$main"
xdotool key BackSpace
jack_rec -f "$out/master-out.wav" -d 5 -b 16 Qtractor:Master/out_1 Qtractor:Master/out_2 >"$work/jack_rec.log" 2>&1 &
rec=$!
pids+=($rec)
transport_toggle
wait $rec || true
forget_pid $rec
transport_toggle
read -r level residual < <("$python" "$repo/scripts/qtractor-trial/tone_check.py" "$out/master-out.wav") || true
dry=$("$python" "$repo/scripts/qtractor-trial/tone_check.py" "$session_dir/tone.wav" | cut -d' ' -f2)
if [ "${level:-silent}" = silent ]; then
  fail "Qtractor's master output stayed silent while the tone clip played ($out/master-out.wav)"
elif "$python" -c "import sys; sys.exit(0 if float(sys.argv[1]) > -40 else 1)" "$residual"; then
  ok "the tone played through Tallowin: master output at RMS $level, $residual dB of it not the tone (the clip itself: $dry dB) ($out/master-out.wav)"
else
  fail "the master output is the dry tone ($residual dB beside it): the plug-in did not process it"
fi

step "Screenshots"
activate "$main"
import -window "$main" "$out/qtractor-main.png"
import -window root "$out/qtractor-screen.png"
ok "Qtractor's main window $out/qtractor-main.png, the whole screen $out/qtractor-screen.png"

# ---------------------------------------------------------------------------------------------
# File > Exit, as a user leaves (with the editor, if any, still open). Saved first, so Qtractor
# has nothing to ask.
if [ "$keep" = 0 ]; then
  step "Closing Qtractor"
  save_as "$out/final.qtr"
  activate "$main"
  xdotool key alt+f
  sleep 0.4
  xdotool key x
  if wait_until 20 eval '! running $qtractor_pid'; then
    status=0
    wait $qtractor_pid || status=$?
    forget_pid $qtractor_pid
    if [ $status -eq 0 ]; then
      ok "Qtractor closed (exit status 0)"
    else
      fail "Qtractor ended with status $status while closing (see $out/qtractor.log)"
    fi
  else
    check_no_message_box
    fail "Qtractor did not close within 20 s"
  fi
  # The plug-in's own reports about the host, through Qtractor's clap.log ("clap_log: ...").
  # Qtractor 0.9.31 deactivates the plug-in without stopping its processing first, which the
  # plug-in reports as "Host misbehaving: deactivate: refused while the plug-in is processing".
  grep '^clap_log:' "$out/qtractor.log" | sort | uniq -c | while read -r count line; do
    note "the plug-in logged ($count x): $line"
  done
fi

echo
if [ $failures -eq 0 ]; then
  echo "qtractor-trial: all steps passed; screenshots, logs and sessions in $out"
else
  echo "qtractor-trial: $failures step(s) failed; screenshots, logs and sessions in $out"
  exit 1
fi
