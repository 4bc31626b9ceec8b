# A short tour of the Tcl shell on this system: the platform, OS/2 file
# names and drives, files with CR LF line ends, and the event loop.

puts "Tcl [info patchlevel] on $tcl_platform(os) $tcl_platform(osVersion)\
	($tcl_platform(machine)), shared libraries end in [info sharedlibextension]"
puts "Working directory: [pwd]  (file system [lindex [file system [pwd]] 1])"
puts "Volumes: [file volumes]"

set name [file join [pwd] demo-notes.txt]
puts "Native name of $name: [file nativename $name]"
set f [open $name w]
puts $f "first line"
puts $f "second line"
close $f
set f [open $name rb]
set bytes [read $f]
close $f
binary scan [regsub -all {[^\r\n]} $bytes {}] H* hex
puts "Written [file size $name] bytes; the line ends, in hex: $hex"
file delete $name

puts "Counting down with the event loop:"
proc countdown {n} {
    puts "  $n"
    if {$n > 0} {
	after 200 [list countdown [expr {$n - 1}]]
    } else {
	set ::done 1
    }
}
countdown 3
vwait ::done
puts "The time is [clock format [clock seconds] -format {%Y-%m-%d %H:%M:%S}]."

# Tk in PM windows: a toplevel with a chart of coloured frames.  Without a
# display the desktop is written to a PNG file instead of being shown.
if {[catch {load pellix.dll Tk} message]} {
    puts "Tk could not be loaded: $message"
    exit 1
}
wm title . "A colour chart"
set colours {#c00000 #e08000 #e0e000 #00a000 #0080c0 #4040c0 #a000a0 #808080}
set row 0
foreach shade {1.0 0.7 0.4} {
    set column 0
    foreach colour $colours {
	scan $colour "#%2x%2x%2x" r g b
	set c [format "#%02x%02x%02x" [expr {int($r * $shade)}] \
		[expr {int($g * $shade)}] [expr {int($b * $shade)}]]
	frame .f$row$column -width 48 -height 32 -background $c
	grid .f$row$column -row $row -column $column -padx 2 -pady 2
	incr column
    }
    incr row
}
update
set headless [expr {![info exists env(DISPLAY)]
	|| ([info exists env(OS2_HOST)] && $env(OS2_HOST) eq "none")}]
if {$headless} {
    # The test control of the stand-in takes the snapshot.
    load os2test.dll Os2test
    set png [file join [pwd] demo-desktop.png]
    os2test::snapshot $png
    puts "There is no display: the desktop is in $png"
    exit 0
}
puts "The chart stays on the display for five seconds."
after 5000 exit
vwait forever
