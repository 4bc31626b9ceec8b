#!/bin/sh
# The console on the desktop shown in an X window, typed into with
# xdotool as a user types: "expr 6*7" and Return must show 42.  Skips
# (status 77) when xdotool is missing (Debian package xdotool).  Usage:
# console-x11.sh SHELL, in the environment of test-env.sh, under
# tests/xvfb-run.sh.
shell=$1
if ! command -v xdotool >/dev/null 2>&1; then
    echo "skipped: xdotool is not installed (apt-get install xdotool)"
    exit 77
fi
work=$(mktemp -d)
trap 'kill $app 2>/dev/null; rm -rf "$work"' EXIT

# The start-up file says when the console is up and watches its text.
cat >"$work/.vandrelrc" <<'TCL'
load [file join $env(OS2_TEST_BIN) os2test.dll] Os2test
proc watch {n} {
    set text [string map {\r\n \n} [os2test::text [os2test::focus]]]
    if {[string match "*% expr 6\\*7\n42\n% " $text]} {
        puts stdout "saw 42"
        exit 0
    }
    if {$n == 0} {
        puts stdout "gave up: $text"
        exit 1
    }
    after 100 [list watch [incr n -1]]
}
after idle {
    puts stdout ready
    flush stdout
    watch 200
}
TCL
HOME="C:$work" OS2_HOST=x11 "$shell" >"$work/out" 2>"$work/err" &
app=$!
for i in $(seq 100); do
    grep -q '^ready' "$work/out" && break
    sleep 0.1
done
if ! grep -q '^ready' "$work/out"; then
    echo "FAILED: the console did not come up"; cat "$work/out" "$work/err"
    exit 1
fi
# No window manager: the desktop's window sits at the origin, and the
# keyboard follows the pointer.
xdotool mousemove 500 400
xdotool type --delay 30 'expr 6*7'
xdotool key Return
wait $app
status=$?
app=
if [ $status -ne 0 ] || ! grep -q '^saw 42' "$work/out"; then
    echo "FAILED: status $status"; cat "$work/out" "$work/err"
    exit 1
fi
echo "1 passed, 0 failed"
