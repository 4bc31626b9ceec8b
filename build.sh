#!/bin/sh
# Builds the system and runs its demonstration or its tests.
#   ./build.sh demo    build, then run demo/demo.tcl (a PNG of the desktop
#                      is written when there is no display)
#   ./build.sh test    build, then run every test, then run them again on
#                      a second build with AddressSanitizer and UBSan, and
#                      the unit tests that use threads on a third one with
#                      ThreadSanitizer
# JOBS limits how many compiles and tests run at once (default: all cores).
# The Debian packages the build needs are installed when missing (as root),
# or the one command that installs them is printed.
set -eu

cd "$(dirname "$0")"
top=$(pwd)
build=${BUILD_DIR:-$top/build}
jobs=${JOBS:-$(nproc)}

packages="cmake ninja-build g++ pkg-config zlib1g-dev tcl8.6 tcl8.6-dev tk8.6
  tk8.6-dev libx11-dev libxcb1-dev libgtest-dev libbenchmark-dev
  libfreetype-dev libpng-dev x11-common
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-urw-base35
  xvfb xdotool xfonts-base"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
	|| missing="$missing $p"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
	apt-get update
	DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
    else
	echo "Missing packages; install them with:" >&2
	echo "  sudo apt-get install -y$missing" >&2
	exit 1
    fi
fi

cmake -S "$top" -B "$build" -G Ninja
ninja -C "$build" -j "$jobs"

case "${1:-test}" in
demo)
    mkdir -p "$build/demo"
    cd "$build/demo"
    exec "$build/bin/quelmor" "$top/demo/demo.tcl"
    ;;
test)
    ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs"
    cmake -S "$top" -B "$build-asan" -G Ninja -DOS2_SANITIZE=ON
    ninja -C "$build-asan" -j "$jobs"
    ctest --test-dir "$build-asan" --output-on-failure --timeout 600 -j "$jobs" \
	-R '^unit/'
    # The shell frees every loaded DLL when it ends, as the system does, so
    # the leak checker would take what those DLLs still held for lost:
    # script tests run with every check of the sanitizers but that one.
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$build-asan" \
	--output-on-failure --timeout 600 -j "$jobs" -R '^tcl/'
    # The unit tests that run threads of their own, under ThreadSanitizer.
    threaded="test_win test_net test_korvix test_tcl test_dos"
    cmake -S "$top" -B "$build-tsan" -G Ninja -DOS2_SANITIZE_THREAD=ON
    ninja -C "$build-tsan" -j "$jobs" $threaded
    TSAN_OPTIONS=halt_on_error=1 exec ctest --test-dir "$build-tsan" \
	--output-on-failure --timeout 600 -j "$jobs" \
	-R '^unit/(win|net|korvix|tcl|dos)$'

    ;;
*)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
