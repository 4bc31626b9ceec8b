# Start-up of Tk and exit.  Under the system's shell Tk is loaded; wish
# has it already.
if {[info commands tk] eq ""} {
    load pellix.dll Tk
}
update
exit 0
