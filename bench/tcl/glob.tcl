# Lists the directory named by the first argument with the pattern of the
# second (default "*"), as many times as the third says (default ten).
lassign $argv dir pattern times
if {$pattern eq ""} {
    set pattern *
}
if {$times eq ""} {
    set times 10
}
for {set i 0} {$i < $times} {incr i} {
    set names [glob -nocomplain -directory $dir $pattern]
}
puts "[llength $names] names"
