# Runs one tcltest file under the shell and exits with status 1 when any
# test failed (tcltest itself only prints the count), or when every test of
# the file was skipped: a file that checks nothing where it runs is a fault
# of its registration, not a pass.

package require tcltest 2.5
namespace import ::tcltest::*

set ::failedTests 0
set ::ranTests 0
proc ::tcltest::cleanupTestsHook {} {
    variable numTests
    incr ::failedTests $numTests(Failed)
    incr ::ranTests [expr {$numTests(Total) - $numTests(Skipped)}]
}
# With Tk loaded, tcltest ends the program itself (with status 0) once a
# file's tests are done: the status must say what happened.
proc ::tcltest::exit {{status 0}} {
    if {$status == 0 && ($::failedTests > 0 || $::ranTests == 0)} {
	set status 1
    }
    ::exit $status
}
::tcltest::configure -verbose {body error} -singleproc 1 \
    -testdir [file dirname [file normalize [lindex $argv 0]]]

if {[catch {source [lindex $argv 0]} message]} {
    puts stderr "error sourcing [lindex $argv 0]: $message\n$::errorInfo"
    exit 1
}
if {$::ranTests == 0} {
    puts stderr "[lindex $argv 0]: no test ran (all were skipped)"
    exit 1
}
exit [expr {$::failedTests > 0}]
