#!/bin/sh
# Runs the console tests (tests/tcl/console.test) inside an interactive
# shell, from its start-up file, and the scenarios that end the shell:
# "exit 3" typed, and Yes to the close question.  Usage:
# console-session.sh SHELL, in the environment of test-env.sh.
shell=$1
tests=$OS2_TEST_SOURCE/tcl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# session NAME STATUS RC-LINES: runs the shell with a start-up file made
# of RC-LINES; its standard output goes to $work/NAME.out, its standard
# error to $work/NAME.err, and its status must be STATUS.
session() {
    name=$1 status=$2
    mkdir -p "$work/$name"
    printf '%s\n' "$3" >"$work/$name/.vandrelrc"
    HOME="C:$work/$name" timeout 250 "$shell" >"$work/$name.out" 2>"$work/$name.err"
    got=$?
    if [ $got -ne "$status" ]; then
        echo "FAILED $name: status $got, expected $status"
        cat "$work/$name.out" "$work/$name.err"
        failed=$((failed + 1))
        return 1
    fi
    return 0
}

check() {
    if eval "$2"; then
        passed=$((passed + 1))
    else
        echo "FAILED $1"
        failed=$((failed + 1))
    fi
}

if session tests 0 "set ::consoleSession 1
set argv [list $tests/console.test]
after idle [list source $tests/runtest.tcl]"; then
    cat "$work/tests.out"
    check tests "grep -q 'Failed	0' '$work/tests.out'"
fi

if session exit 3 "set ::consoleScenario exit
after idle [list source $tests/console.test]"; then
    passed=$((passed + 1))
fi

if session close-yes 0 "set ::consoleScenario close-yes
after idle [list source $tests/console.test]"; then
    check close-yes "grep -q '^before' '$work/close-yes.out' \
        && ! grep -q 'still running' '$work/close-yes.out' \
        && grep -q 'Do you really want to exit?' '$work/close-yes.err'"
fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
