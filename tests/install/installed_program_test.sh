#!/usr/bin/env bash
# The installed program, one step per call (tests/install/CMakeLists.txt runs them as tests):
#   install PREFIX CMAKE BUILD_DIR   installs the build into PREFIX, anew
#   layout  PREFIX LIBDIR WEBVIEW    checks where the program, its libraries, the desktop entry
#                                    and the icon landed (WEBVIEW: ON when the web view was built)
#   start   PREFIX LIBDIR            starts the installed program offscreen in a temporary home and
#                                    checks it shows its first screen from the installed libApp
#   remove  PREFIX                   removes PREFIX
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

step=$1
prefix=$2

install_into_prefix() {
  local cmake=$1 build_dir=$2
  rm -rf "$prefix"
  "$cmake" --install "$build_dir" --prefix "$prefix"
}

check_layout() {
  local libdir=$1 webview=$2
  local program_dir="$prefix/$libdir/velmoranda"
  local entry="$prefix/share/applications/velmoranda.desktop"
  local libraries=(velmoranda libvelmoranda_engine.so libApp.so)
  [ "$webview" = ON ] && libraries+=(libvelmoranda_webview.so)
  for file in "${libraries[@]}"; do
    [ -f "$program_dir/$file" ] || fail "$program_dir/$file is missing"
  done
  [ -x "$prefix/bin/velmoranda" ] || fail "$prefix/bin/velmoranda does not lead to the program"
  [ "$(readlink -f "$prefix/bin/velmoranda")" = "$(readlink -f "$program_dir/velmoranda")" ] \
    || fail "$prefix/bin/velmoranda is not the program beside libApp"
  # Every library the program loads finds what it needs (the web view library loads late).
  for file in "${libraries[@]}"; do
    if ldd "$program_dir/$file" | grep -q 'not found'; then
      ldd "$program_dir/$file" >&2
      fail "$file does not find its libraries"
    fi
  done

  [ -f "$entry" ] || fail "no desktop entry at $entry"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
  else
    echo "desktop-file-validate is not installed: the entry is not validated"
  fi
  local exec icon
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$prefix/bin/$exec" ] || fail "the entry runs '$exec', which is not in $prefix/bin"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon '$icon' in the hicolor theme"
  grep -q '^Name\[ru\]=.' "$entry" || fail "the entry has no Russian name"
  grep -q '^Comment\[ru\]=.' "$entry" || fail "the entry has no Russian comment"
}

# Stops the program with whatever it started, and removes its home.
pid=""
work=""
stop_program() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -z "$work" ] || rm -rf "$work"
}

start_program() {
  local libdir=$1
  local program_dir
  program_dir=$(readlink -f "$prefix/$libdir/velmoranda")
  work=$(mktemp -d)
  trap stop_program EXIT

  # Its own home: it reads and writes no file of the user's, and its servers are an address of
  # this machine where nothing listens, so nothing it sends leaves the machine.
  mkdir -p "$work"/{home,config/velmoranda,data,cache,state,runtime}
  chmod 700 "$work/runtime"
  printf '[General]\nvelmoranda_endpoint_api_base_v1=http://127.0.0.1:9\nvelmoranda_endpoint_site_v1=http://127.0.0.1:9\n' \
    > "$work/config/velmoranda/velmoranda.conf"
  local log="$work/log"
  # A session of its own, so that stopping it stops whatever it started.
  env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CONFIG_DIRS -u XDG_DATA_DIRS \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen setsid "$prefix/bin/velmoranda" >"$log" 2>&1 &
  pid=$!

  # The host logs this line once libApp has built the first route's screen.
  local deadline=$((SECONDS + 30))
  until grep -q '^\[STARTUP\] first screen shown' "$log"; do
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fail "the program ended before its first screen"; }
    ! grep -q '^\[ENGINE\]' "$log" || { cat "$log" >&2; fail "the engine did not start libApp"; }
    [ $SECONDS -lt $deadline ] || { cat "$log" >&2; fail "no first screen within 30 s"; }
    sleep 0.1
  done
  # The libraries it runs are the installed ones.
  grep -q " $program_dir/libApp.so\$" "/proc/$pid/maps" || fail "libApp was not loaded from $program_dir"
  grep -q " $program_dir/libvelmoranda_engine.so\$" "/proc/$pid/maps" || fail "the engine was not loaded from $program_dir"
  # And it keeps running.
  local running_until=$((SECONDS + 3))
  while [ $SECONDS -lt $running_until ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fail "the program ended after its first screen"; }
    sleep 0.1
  done
  if grep -q '^\[ENGINE\]' "$log"; then
    cat "$log" >&2
    fail "the engine reported a failure"
  fi
  cat "$log"
}

case $step in
  install) install_into_prefix "$3" "$4" ;;
  layout) check_layout "$3" "$4" ;;
  start) start_program "$3" ;;
  remove) rm -rf "$prefix" ;;
  *) fail "unknown step $step" ;;
esac
