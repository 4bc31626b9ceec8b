# font measure of 10,000 different strings in two fonts; prints the time
# taken in milliseconds.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
update
set start [clock microseconds]
for {set i 0} {$i < 10000} {incr i} {
    font measure TkDefaultFont "Line $i of the text, with a few more words"
    font measure TkFixedFont "proc p$i {args} {return \$args}"
}
puts [expr {([clock microseconds] - $start) / 1000}]
exit 0
