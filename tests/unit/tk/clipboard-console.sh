#!/bin/sh
# Runs the clipboard tests (tests/tcl/tkclipboard.test) inside an
# interactive shell, from its start-up file, so that the console's edit
# window copies and pastes with Tk.  Usage: clipboard-console.sh SHELL, in
# the environment of test-env.sh.
shell=$1
tests=$OS2_TEST_SOURCE/tcl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "set ::consoleSession 1" \
    "set argv [list $tests/tkclipboard.test]" \
    "after idle [list source $tests/runtest.tcl]" >"$work/.vandrelrc"
HOME="C:$work" timeout 250 "$shell" >"$work/out" 2>&1
status=$?
cat "$work/out"
grep -q 'Skipped.*consoleSession' "$work/out" && status=1
exit $status
