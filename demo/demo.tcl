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
