# Sourced by the Linux end-to-end tests: a private XDG data and config home
# in which the only handler for http and https URLs is browser-recorder.sh,
# which appends each URL it is given to $BROWSER_LOG; or one with no handler
# at all. Only this shell and its children see it.
#
#   qiduo_url_recorder_setup DIR LOGFILE
#   qiduo_no_url_handler_setup DIR

qiduo_xdg_home() {
  local dir=$1
  mkdir -p "$dir/data/applications" "$dir/config"
  export XDG_DATA_HOME=$dir/data XDG_CONFIG_HOME=$dir/config
  # The system folders stay (GSettings schemas, D-Bus services, openbox's
  # configuration); the driver checks that none of them handles http.
  export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
  unset XDG_CURRENT_DESKTOP BROWSER
}

qiduo_url_recorder_setup() {
  local dir=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  qiduo_xdg_home "$dir"
  export BROWSER_LOG=$2
  cat >"$dir/data/applications/qiduo-url-recorder.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=URL recorder
Exec=$here/browser-recorder.sh %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
NoDisplay=true
DESKTOP
  cat >"$dir/config/mimeapps.list" <<MIMEAPPS
[Default Applications]
x-scheme-handler/http=qiduo-url-recorder.desktop
x-scheme-handler/https=qiduo-url-recorder.desktop
MIMEAPPS
}

qiduo_no_url_handler_setup() {
  qiduo_xdg_home "$1"
  unset BROWSER_LOG
}
