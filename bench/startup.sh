#!/usr/bin/env bash
# Start-up of the client, side by side with two yardsticks: the smallest Qt program that
# opens a window, and the same window with a label, an edit and a button. Process start to
# window shown (the client: to its login window), and for the client login accepted to main
# window shown; the three programs take turns run by run. Runs a demo server of its own on
# 9090/9091 (they must be free) and an X server (xvfb-run).
#   bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-21}"
build="${KELVAR_BUILD:-build/release}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# What the modules hold stays off the start: the browser engine, Qt's network stack,
# cpp-httplib with OpenSSL, the workbook libraries.
if ldd "$build/app/kelvar" | grep -Ei 'webengine|Qt6Network|httplib|libssl|libcrypto|xlsxwriter|libzip|freexl'; then
  echo "startup: the client links at start what a module should hold (above)" >&2
  exit 1
fi

for program in app/kelvar appserver/kelvar-appserver bench/startup_probe bench/startup_minimal; do
  [ -x "$build/$program" ] || { echo "startup: $build/$program is not built" >&2; exit 1; }
done

"$build/appserver/kelvar-appserver" --db "$work/demo.sqlite" --demo-parts 2000 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
  (exec 3<>/dev/tcp/127.0.0.1/9090) 2>/dev/null && break
  sleep 0.2
done
kill -0 "$server_pid" 2>/dev/null || { echo "startup: the demo server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }

# The login remembers the demo dealer, so Enter in the login window logs in.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/kelvarotomotiv"
printf '[kullanici]\r\nisim=BAYI\r\nsifre=KELVAR1\r\nhatırla=1\r\n' >"$XDG_CONFIG_HOME/kelvarotomotiv/ayar.ini"

xvfb-run -a -s "-screen 0 1600x900x24" "$build/bench/startup_probe" "$runs" \
  -- login 'Giriş' 'Kelvar Otomotiv B2B Programı' "$build/app/kelvar" \
  -- first 'Boş Pencere' "$build/bench/startup_minimal" \
  -- first 'Etiket Kutu Düğme' "$build/bench/startup_minimal" controls
