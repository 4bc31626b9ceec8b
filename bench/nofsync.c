/*
 * nofsync.c --
 *
 *	Preloaded by the benchmarks (LD_PRELOAD) to show what write-heavy work
 *	costs beyond its commits: fsync and fdatasync return at once.  Never
 *	part of the system.
 */

int
fsync(
    int fd)
{
    (void) fd;
    return 0;
}

int
fdatasync(
    int fd)
{
    (void) fd;
    return 0;
}
