# Runs a program that does nothing a thousand times.
for {set i 0} {$i < 1000} {incr i} {
    exec true
}
