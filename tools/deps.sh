#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are
# missing. Safe to run again. `tools/deps.sh bench` also installs what only
# the benchmark scripts use (not needed by the build or the tests).
set -eu
need=()
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
command -v cmake >/dev/null || need+=(cmake)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/png.h ] || need+=(libpng-dev)
[ -f /usr/include/sqlite3.h ] || need+=(libsqlite3-dev)
[ -d /usr/include/benchmark ] || need+=(libbenchmark-dev)
# The PostScript tests have ghostscript check and render what the driver wrote.
command -v gs >/dev/null || need+=(ghostscript)
# The window layer: text through FreeType with the free metric-compatible
# fonts, real windows through X11; its tests run a private Xvfb, drive it
# with xdotool and dump windows with xwd.
[ -f /usr/include/freetype2/ft2build.h ] || need+=(libfreetype-dev)
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
[ -d /usr/share/fonts/truetype/liberation ] || need+=(fonts-liberation)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xwd >/dev/null || need+=(x11-apps)
# The picture-window session on Xvfb finds the program's windows with xwininfo
# and marks them with xprop.
command -v xwininfo >/dev/null && command -v xprop >/dev/null || need+=(x11-utils)
command -v import >/dev/null || need+=(imagemagick)
# A session at a terminal is tested on a pseudo-terminal made by script.
command -v script >/dev/null || need+=(bsdutils)
# The write benchmark compares the node orderings with the graph library's.
[ -f /usr/include/boost/graph/king_ordering.hpp ] || need+=(libboost-graph-dev)
# HP-GL and HP-GL/2 plot files are rendered by hp2xx; binary CGM files are
# converted by LibreOffice (its CGM import opens them as a presentation).
command -v hp2xx >/dev/null || need+=(hp2xx)
command -v soffice >/dev/null || need+=(libreoffice-draw libreoffice-impress)
# The fuzz targets: clang with its libFuzzer run time.
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if [ "${1:-}" = bench ]; then
  # bench/peer_grid.sh times itself against the pre- and postprocessor cgx,
  # each run measured by GNU time.
  command -v cgx >/dev/null || need+=(calculix-cgx)
  [ -x /usr/bin/time ] || need+=(time)
fi
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
