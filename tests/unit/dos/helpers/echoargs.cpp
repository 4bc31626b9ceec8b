/* Test helper: prints each argument in brackets on a line of its own, then
   exits with the status named by the environment value DOSTEST_EXIT. */

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        printf("[%s]\n", argv[i]);
    }
    const char *status = getenv("DOSTEST_EXIT");
    return status != nullptr ? atoi(status) : 0;
}
