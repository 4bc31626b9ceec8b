#!/bin/sh
# Runs a command with DISPLAY naming an Xvfb server of its own, started for
# it and ended after it.  The server takes a free display number itself and
# reports it when it is ready (-displayfd); XVFB_PID names the server, for
# a command that takes the display away.  Exits with status 77 (skipped)
# when Xvfb is missing (Debian package xvfb).
# Usage: xvfb-run.sh COMMAND ARGS...
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed (apt-get install xvfb)"
    exit 77
fi
ready=$(mktemp)
XVFB_PID=
trap '[ -n "$XVFB_PID" ] && kill $XVFB_PID 2>/dev/null; rm -f "$ready"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" \
    >/dev/null 2>&1 &
XVFB_PID=$!
# The number is written with a newline once the server takes connections.
for i in $(seq 200); do
    [ "$(wc -l <"$ready")" -ge 1 ] && break
    if ! kill -0 $XVFB_PID 2>/dev/null; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
number=$(head -n 1 "$ready")
if [ -z "$number" ]; then
    echo "Xvfb did not report its display" >&2
    exit 1
fi
DISPLAY=:$number
export DISPLAY XVFB_PID
"$@"
status=$?
exit $status
