# 100,000 zero-time timer events through vwait.
set count 0
proc tick {} {
    if {[incr ::count] < 100000} {after 0 tick} else {set ::done 1}
}
after 0 tick
vwait ::done
puts "$count events"
