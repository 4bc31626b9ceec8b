# 10,000 look-ups of colours with winfo rgb: names of the X11 database
# and "#" values, each distinct; prints the time taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
set names {}
foreach name {
    snow {ghost white} GhostWhite {navy blue} NavyBlue red green blue
    gray grey {light grey} LightGoldenrodYellow thistle4 SeaGreen3 tomato
    {dark slate gray} cornsilk2 gold DodgerBlue1 orchid4
} {
    lappend names $name
}
for {set i 0} {$i <= 100} {incr i} {
    lappend names gray$i grey$i
}
update
set start [clock microseconds]
for {set i 0} {$i < 5000} {incr i} {
    winfo rgb . [lindex $names [expr {$i % [llength $names]}]]
    winfo rgb . [format #%02x%02x%02x [expr {$i & 0xff}] \
	    [expr {($i >> 8) & 0xff}] [expr {($i * 13) & 0xff}]]
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0
