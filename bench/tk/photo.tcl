# A photo of 1024 x 768 put into a label from PPM data ten times, each time
# with other pels, then shown in a canvas scrolled across it step by step;
# prints the time taken in milliseconds (making the data is not counted).
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
image create photo p -width 1024 -height 768
label .l -image p -borderwidth 0
canvas .c -width 400 -height 300 -scrollregion {0 0 1024 768} \
    -xscrollincrement 8 -yscrollincrement 8
.c create image 0 0 -image p -anchor nw
pack .l .c
update
set frames {}
for {set i 0} {$i < 10} {incr i} {
    set row {}
    for {set x 0} {$x < 1024} {incr x} {
	append row [binary format ccc [expr {($x + $i * 20) & 255}] \
	    [expr {$x >> 2}] [expr {$i * 25}]]
    }
    lappend frames "P6\n1024 768\n255\n[string repeat $row 768]"
}
set start [clock microseconds]
foreach data $frames {
    p put $data -format ppm
    update
}
for {set i 0} {$i < 60} {incr i} {
    .c xview scroll 1 units
    .c yview scroll 1 units
    update
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0
