#!/bin/sh
# Configures and builds Nova Drift in build/ (the programs land in build/nd1
# and build/nd2). With arguments, only those targets are built:
# `sh scripts/build.sh nd1 nd2` makes just the two programs, without the
# tests and benchmarks.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DND_WERROR=ON >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j "$(nproc)" --target "$@"
else
  cmake --build build -j "$(nproc)"
fi
