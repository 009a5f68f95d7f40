#!/usr/bin/env bash
# Runs one end-to-end case of the Linux program on a desktop as people have
# it, in a session of its own: a private D-Bus session (input methods and
# PipeWire talk through it), Xvfb, the desktop's font and text scaling, and
# whichever of an input method, GNOME's compositor (as X11 window manager or
# nested Wayland compositor) and PipeWire the case asks for. Driven by
# cases/desktops.py.
#
#   run-desktop-case.sh [--font 'FAMILY SIZE'] [--dpi XFT_DPI] [--scale N]
#       [--theme NAME] [--screen WxH] [--im ibus|ibus-xim|fcitx5|fcitx5-xim]
#       [--no-snooper] [--mutter-x11] [--wayland] [--pipewire]
#       [--name NAME] [--expect-size POINTS] CASE
#
# NAME names the screenshot (CASE by default); --expect-size is the font size
# the window's text must have.
# Environment: QIDUO_EXE, QIDUO_LAYOUT_PROBE, QIDUO_SPEECH_PROBE and
# QIDUO_DESKTOP_SHOTS (where screenshots go). Exit status 0 when it passes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../../support" && pwd)

# The whole case, daemons included, in one private D-Bus session.
if [ -z "${QIDUO_DESKTOP_BUS:-}" ]; then
  export QIDUO_DESKTOP_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

font=
dpi=
scale=1
theme=
screen=1024x768
im=
snooper=1
mutter_x11=0
wayland=0
pipewire=0
name=
expect_size=
while [ $# -gt 1 ]; do
  case $1 in
    --font) font=$2; shift ;;
    --dpi) dpi=$2; shift ;;
    --scale) scale=$2; shift ;;
    --theme) theme=$2; shift ;;
    --screen) screen=$2; shift ;;
    --im) im=$2; shift ;;
    --no-snooper) snooper=0 ;;
    --mutter-x11) mutter_x11=1 ;;
    --wayland) wayland=1 ;;
    --pipewire) pipewire=1 ;;
    --name) name=$2; shift ;;
    --expect-size) expect_size=$2; shift ;;
    *) echo "run-desktop-case: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
case_name=$1

. "$support/x-session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-desktop-$case_name.XXXXXX")
cleanup() {
  local status=$?
  if [ "$status" != 0 ]; then
    for log in "$work"/*.log; do
      if [ -s "$log" ]; then echo "--- $log" >&2; tail -n 20 "$log" >&2; fi
    done
  fi
  if [ -n "$im" ] && [ "${im%-xim}" = ibus ]; then timeout 5 ibus exit >/dev/null 2>&1 || true; fi
  qiduo_session_stop
  # An input method's engine may still be writing its user data as it ends.
  local i
  for i in $(seq 1 50); do rm -rf "$work" 2>/dev/null && break; sleep 0.1; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export LANG=C.UTF-8 LC_ALL=C.UTF-8
export GDK_GL=disable GDK_BACKEND=x11
unset NO_AT_BRIDGE WAYLAND_DISPLAY GTK_MODULES GTK_IM_MODULE XMODIFIERS GDK_SCALE GDK_DPI_SCALE \
  GTK_THEME XDG_CURRENT_DESKTOP IBUS_DISABLE_SNOOPER QT_IM_MODULE BROWSER
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export PULSE_SERVER=unix:$work/no-sound-server
export QIDUO_DESKTOP_CASE=${name:-$case_name} QIDUO_EXPECT_SIZE=$expect_size

# Waits up to $1 seconds for the command after it to succeed.
wait_until() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    if "$@" >>"$work/waits.log" 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "run-desktop-case: gave up after $seconds s waiting for: $*" >&2
  return 1
}

export QIDUO_DESKTOP_FONT=${font:-Sans 10}
if [ "$scale" != 1 ]; then export GDK_SCALE=$scale; fi
if [ -n "$theme" ]; then export GTK_THEME=$theme; fi

qiduo_xvfb_start "$screen"
export QIDUO_E2E_SCREEN=$screen
# Services the bus starts (the accessibility bus, dconf) get this session's
# display and private folders, not those of whoever started the bus: else
# cases running side by side share one accessibility bus socket in the
# caller's home, and dconf writes the caller's settings.
dbus-update-activation-environment DISPLAY HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME \
  XDG_CACHE_HOME LANG LC_ALL

# The desktop's font and text scaling over XSETTINGS, as GNOME's settings
# daemon hands them to every GTK program (GTK on X11 takes the text scaling
# from there only).
if [ -n "$font$dpi" ]; then
  {
    if [ -n "$font" ]; then echo "Gtk/FontName \"$font\""; fi
    if [ -n "$dpi" ]; then echo "Xft/DPI $dpi"; fi
  } >"$work/xsettingsd.conf"
  xsettingsd -c "$work/xsettingsd.conf" >"$work/xsettingsd.log" 2>&1 &
  qiduo_session_pids+=($!)
  expected_font=${font:-Sans 10}
  wait_until 10 /usr/bin/python3 -c '
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
s = Gtk.Settings.get_default()
dpi_right = not sys.argv[2] or s.props.gtk_xft_dpi == int(sys.argv[2])
sys.exit(0 if s.props.gtk_font_name == sys.argv[1] and dpi_right else 1)
' "$expected_font" "$dpi"
fi

if [ "$mutter_x11" = 1 ]; then
  mutter --x11 --replace >"$work/mutter.log" 2>&1 &
  qiduo_session_pids+=($!)
  wait_until 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
  export QIDUO_E2E_WM=1
fi

if [ "$wayland" = 1 ]; then
  # GNOME's compositor as a window of the Xvfb; the program is its client.
  MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 mutter --nested --wayland --no-x11 \
    --wayland-display=qiduo-wl >"$work/mutter.log" 2>&1 &
  qiduo_session_pids+=($!)
  export QIDUO_COMPOSITOR_PID=$!
  wait_until 20 test -S "$XDG_RUNTIME_DIR/qiduo-wl"
  export QIDUO_WAYLAND_DISPLAY=qiduo-wl
fi

if [ "$pipewire" = 1 ]; then
  # PipeWire with its PulseAudio server, and a null sink whose monitor the
  # case records (as tests/support/pulse-session.sh does with PulseAudio).
  # The recorder asks for 20 ms blocks, and PipeWire runs the whole graph at
  # the smallest quantum any client asks for; on this loaded machine that
  # drops blocks of the reply (its match with the voice measured 0.36-0.78
  # at load 8-9, 1.0 with 2048-sample quanta). PulseAudio buffers the player
  # apart from the recorder, so its sessions need nothing of the kind.
  mkdir -p "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
  cat >"$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/qiduo-quantum.conf" <<'CONF'
context.properties = {
    default.clock.quantum = 2048
    default.clock.min-quantum = 2048
}
CONF
  pipewire >"$work/pipewire.log" 2>&1 &
  qiduo_session_pids+=($!)
  wait_until 10 test -S "$XDG_RUNTIME_DIR/pipewire-0"
  wireplumber >"$work/wireplumber.log" 2>&1 &
  qiduo_session_pids+=($!)
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  qiduo_session_pids+=($!)
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  wait_until 20 timeout 2 pactl info
  # pipewire-pulse answers before it can do all it is asked: once, a run of
  # the suite ended here with "Failure: Not supported" (not seen again in 36
  # tries, 24 of them under load). Making the sink and making it the default
  # (which needs WirePlumber's default-node metadata) are each retried until
  # they hold.
  wait_until 20 timeout 5 pactl load-module module-null-sink sink_name=speaker rate=22050 channels=1
  wait_until 20 sh -c 'timeout 5 pactl set-default-sink speaker &&
    timeout 2 pactl get-default-sink | grep -qx speaker'
  # Zeros keep the sink running, so its monitor delivers small blocks.
  pacat --playback -d speaker --raw --format=s16le --rate=22050 --channels=1 \
    --latency-msec=20 /dev/zero >/dev/null 2>&1 &
  qiduo_session_pids+=($!)
fi

case $im in
  '') ;;
  ibus | ibus-xim)
    ibus-daemon --replace --panel=disable --emoji-extension=disable --xim \
      >"$work/ibus.log" 2>&1 &
    qiduo_session_pids+=($!)
    # An engine set before the daemon has read its components is never set
    # (and later calls hang): wait until it lists libpinyin.
    wait_until 30 sh -c 'timeout 2 ibus list-engine | grep -q libpinyin'
    # Setting the engine that is already set fails: set it only when it is
    # not.
    wait_until 30 sh -c 'timeout 2 ibus engine | grep -qx libpinyin ||
      { timeout 20 ibus engine libpinyin; timeout 2 ibus engine | grep -qx libpinyin; }'
    if [ "$im" = ibus ]; then
      export GTK_IM_MODULE=ibus
    else
      export GTK_IM_MODULE=xim XMODIFIERS=@im=ibus
      wait_until 20 sh -c 'xprop -root XIM_SERVERS | grep -q "@server=ibus"'
    fi
    if [ "$snooper" = 0 ]; then export IBUS_DISABLE_SNOOPER=1; fi
    ;;
  fcitx5 | fcitx5-xim)
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
    fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem >"$work/fcitx5.log" 2>&1 &
    qiduo_session_pids+=($!)
    wait_until 30 sh -c 'gdbus call --session --dest org.freedesktop.DBus \
      --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
      org.fcitx.Fcitx5 | grep -q true'
    if [ "$im" = fcitx5 ]; then
      export GTK_IM_MODULE=fcitx
    else
      export GTK_IM_MODULE=xim
      wait_until 20 sh -c 'xprop -root XIM_SERVERS | grep -q "@server=fcitx"'
    fi
    export XMODIFIERS=@im=fcitx
    ;;
  *) echo "run-desktop-case: unknown input method $im" >&2; exit 2 ;;
esac
export QIDUO_DESKTOP_IM=$im

timeout -k 5 90 /usr/bin/python3 "$here/driver.py" "$case_name"
