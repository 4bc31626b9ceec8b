# Run by the installed tclsh8.6 at configure time: prints Tcl's script
# library, then each directory packages are installed in, one a line.
puts [info library]
foreach dir $tcl_pkgPath {
    puts $dir
}
