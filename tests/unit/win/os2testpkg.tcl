# The Os2test package as a script sees it: loaded by a Tcl of any build
# through its stubs, its commands in ::os2test.

set passed 0
set failed 0
proc check {name script expected} {
    global passed failed
    if {[catch {uplevel 1 $script} result]} {
        set result "error: $result"
    }
    if {$result eq $expected} {
        incr passed
    } else {
        incr failed
        puts "FAILED $name: got \"$result\", expected \"$expected\""
    }
}

load [file join $env(OS2_TEST_BIN) os2test.dll] Os2test

check version {package present Os2test} 1.0
check commands {lsort [info commands ::os2test::*]} [lsort {
    ::os2test::move ::os2test::button ::os2test::click ::os2test::drag
    ::os2test::key ::os2test::type ::os2test::reset ::os2test::msgbox ::os2test::windows
    ::os2test::switchlist ::os2test::clipboard ::os2test::focus
    ::os2test::active ::os2test::capture ::os2test::snapshot ::os2test::pel
    ::os2test::text ::os2test::syscolor ::os2test::pointer}]
check background {os2test::pel 0 0} 0x008080
check offscreen {os2test::pel -1 0} "error: pel failed"
check nowindows {os2test::windows} {}
check noswitch {os2test::switchlist} {}
check desktoptext {os2test::text 1} {}
check notext {os2test::text 0x7fffffff} "error: text failed"
check noclip {os2test::clipboard} {}
check clipset {os2test::clipboard set "a\u00e4\r\nb"; os2test::clipboard} "a\u00e4\r\nb"
check clipusage {os2test::clipboard get} {error: wrong # args: should be "os2test::clipboard ?set text?"}
check nopointer {os2test::pointer} {}
check pointerusage {os2test::pointer x} {error: wrong # args: should be "os2test::pointer"}
check syscolor {os2test::syscolor -40 0x123456} 0x123456
check syscolorread {os2test::syscolor -40} 0x123456
check syscolorrange {os2test::syscolor 5 0} "error: syscolor failed"
check syscolorusage {os2test::syscolor} {error: wrong # args: should be "os2test::syscolor index ?rgb?"}
check nofocus {os2test::focus} 0x0
check answer {os2test::msgbox answer yes} {}
check badanswer {os2test::msgbox answer maybe} \
    {error: bad answer "maybe": must be ok, cancel, abort, retry, ignore, yes, no, help, or enter}
check clear {os2test::msgbox clear; os2test::msgbox log} {}
check badkey {os2test::key Nonsense} {error: unknown key "Nonsense"}
check keys {os2test::key -ctrl c; os2test::key Return; os2test::type "ab"} {}
check click {os2test::click 10 10; os2test::drag 1 1 5 5; os2test::reset} {}
set file [file join [pwd] os2testpkg.png]
check snapshot {os2test::snapshot $file; expr {[file size $file] > 0}} 1
file delete $file

puts "$passed passed, $failed failed"
exit [expr {$failed != 0}]
