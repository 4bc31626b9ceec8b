# Runs one tcltest file under the shell and exits with status 1 when any
# test failed (tcltest itself only prints the count).

package require tcltest 2.5
namespace import ::tcltest::*

set ::failedTests 0
proc ::tcltest::cleanupTestsHook {} {
    variable numTests
    incr ::failedTests $numTests(Failed)
}
::tcltest::configure -verbose {body error} -singleproc 1 \
    -testdir [file dirname [file normalize [lindex $argv 0]]]

if {[catch {source [lindex $argv 0]} message]} {
    puts stderr "error sourcing [lindex $argv 0]: $message\n$::errorInfo"
    exit 1
}
exit [expr {$::failedTests > 0}]
