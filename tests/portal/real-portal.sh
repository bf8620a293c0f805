#!/usr/bin/env bash
# The portal clients against the real stack: xdg-desktop-portal with its
# wlroots back end (and the GTK one for Access, XDG_CURRENT_DESKTOP=sway:GNOME)
# on a headless sway with a one-colour background, on a session bus of its
# own. The Screenshot answer must be the whole output in that colour, the
# portal's file gone afterwards; GlobalShortcuts must answer (this stack has
# no back end for it, so "no portal" is the expected answer, not a timeout).
# Usage: real-portal.sh PROBE. Exit 77 (skipped) when the stack is not installed.
set -euo pipefail
probe=$(realpath "$1")
colour=3366cc
width=640 height=480

for need in sway swaybg grim dbus-run-session setpriv gdbus /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr; do
  command -v "$need" >/dev/null || { echo "skipped: $need is not installed (scripts/setup installs it)"; exit 77; }
done

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # sway refuses to run as root.
  id -u vorneka-e2e >/dev/null 2>&1 || { echo "no user vorneka-e2e (scripts/setup makes it)"; exit 1; }
  chown vorneka-e2e: "$runtime"
  as_user=(setpriv --reuid="$(id -u vorneka-e2e)" --regid="$(id -g vorneka-e2e)" --clear-groups)
fi
chmod 700 "$runtime"
cp "$probe" "$runtime/probe"
chmod 755 "$runtime/probe"
printf 'output * resolution %sx%s position 0 0 bg #%s solid_color\n' "$width" "$height" "$colour" >"$runtime/sway.config"

cat >"$runtime/session.sh" <<'INNER'
set -u
cd "$XDG_RUNTIME_DIR"
sway -c sway.config >sway.log 2>&1 &
sway_pid=$!
# Waits for a condition, 20 s at most.
wait_for() { local i; for i in $(seq 200); do eval "$1" && return 0; sleep 0.1; done; return 1; }
wait_for 'ls | grep -q "^wayland-[0-9]*$"' || { echo "sway did not start"; cat sway.log; exit 1; }
export WAYLAND_DISPLAY=$(ls | grep "^wayland-[0-9]*$" | head -n1)
# The background is drawn by swaybg, a client of its own: wait until the
# output shows it (the last pixel of a screen copy).
wait_for 'grim -t ppm - 2>/dev/null | tail -c 3 | od -An -tx1 | tr -d " \n" | grep -qx "$COLOUR"' ||
  { echo "the background never showed"; exit 1; }
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP NO_AT_BRIDGE GTK_A11Y
pipewire >pipewire.log 2>&1 &
pipewire_pid=$!
# The portal and its back ends start on the first call, which can take a
# while on a loaded machine: bring them up first, so the probe's own time
# limits (10 s) measure the answers, not the start.
started=$(date +%s%N)
gdbus call --session --timeout 90 --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
  --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.Screenshot version >warmup.out 2>&1
echo "warmup_ms=$(( ($(date +%s%N) - started) / 1000000 ))" >>probe.out
ASAN_OPTIONS=detect_leaks=0 timeout 60 ./probe "$COLOUR" >>probe.out 2>probe.err
status=$?
echo "probe_status=$status" >>probe.out
[ -e /tmp/out.png ] && [ -O /tmp/out.png ] && echo "left=/tmp/out.png" >>probe.out
kill "$pipewire_pid" "$sway_pid" 2>/dev/null
wait 2>/dev/null
exit 0
INNER

"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" COLOUR="$colour" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 XDG_CURRENT_DESKTOP=sway:GNOME \
  NO_AT_BRIDGE=1 GTK_A11Y=none \
  timeout 120 dbus-run-session -- bash "$runtime/session.sh" >"$runtime/session.log" 2>&1 || true

out="$runtime/probe.out"
cat "$out" 2>/dev/null || true
failed=0
expect() {
  grep -qx "$1" "$out" 2>/dev/null || { echo "expected $1"; failed=1; }
}
expect "probe_status=0"
expect "screenshot=Done"
expect "width=$width"
expect "height=$height"
expect "mismatched=0"
expect "shortcuts=NoPortal"
if grep -q "^left=" "$out" 2>/dev/null; then echo "the portal's file was left behind"; failed=1; fi
if [ "$failed" -ne 0 ]; then
  echo "--- session"; tail -n 30 "$runtime/session.log"
  echo "--- probe stderr"; tail -n 30 "$runtime/probe.err" 2>/dev/null || true
fi
exit "$failed"
