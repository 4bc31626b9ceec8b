#!/bin/sh
# Runs the demonstration program on the desktop shown in an X window and
# drives that window with xdotool, as a user would: a click in the box, a
# key, a click on the system menu.  Skips (status 77) when xdotool is
# missing (Debian package xdotool).  Runs under tests/xvfb-run.sh, whose
# server it ends to take the display away.
demo=$1
if ! command -v xdotool >/dev/null 2>&1; then
    echo "skipped: xdotool is not installed (apt-get install xdotool)"
    exit 77
fi
work=$(mktemp -d)
trap 'kill $app 2>/dev/null; rm -rf "$work"' EXIT

OS2_HOST=x11 "$demo" --timeout 20000 >"$work/out" 2>"$work/err" &
app=$!
# Up to 30 s: a loaded machine under the sanitizers is slow.
waitfor() {
    for i in $(seq 300); do
        grep -q "$1" "$work/out" && return 0
        kill -0 $app 2>/dev/null || break
        sleep 0.1
    done
    echo "FAILED: no \"$1\" from the program"; cat "$work/out" "$work/err"
    exit 1
}
waitfor '^ready'
set -- $(grep '^ready' "$work/out")
# The desktop's window may not be mapped yet when the program says it is
# ready: a click before that goes to the root window and is lost.
if ! timeout 30 xdotool search --sync --onlyvisible --name '^Desktop$' >/dev/null; then
    echo "FAILED: the desktop window was never shown"; cat "$work/out" "$work/err"
    exit 1
fi
# The desktop window has no window manager, so it sits at the origin.
xdotool mousemove $2 $3 click 1
waitfor '^click'
xdotool key a
waitfor '^char a'
# A modal message box: Enter takes its default button, Yes.
xdotool key m
waitfor '^char m'
sleep 0.3
xdotool key Return
waitfor '^msgbox yes'
xdotool mousemove $4 $5 click 1
waitfor '^close'
wait $app
status=$?
app=
if [ $status -ne 0 ]; then
    echo "FAILED: the program ended with status $status"; cat "$work/err"
    exit 1
fi

# The display goes away under a running program: it carries on without
# one until its time is up (status 2), and does not crash.
: >"$work/out"
OS2_HOST=x11 "$demo" --timeout 1500 >"$work/out" 2>"$work/err" &
app=$!
waitfor '^ready'
kill $XVFB_PID
# Gone, or a zombie until xvfb-run.sh takes its status.
for i in $(seq 100); do
    state=$(sed 's/^.*) \(.\).*$/\1/' /proc/$XVFB_PID/stat 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ] && break
    sleep 0.05
done
wait $app
status=$?
app=
if [ $status -ne 2 ]; then
    echo "FAILED: after the display went away the program ended with status $status"
    cat "$work/err"
    exit 1
fi
echo "2 passed, 0 failed"
