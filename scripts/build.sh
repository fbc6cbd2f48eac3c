#!/bin/sh
# Configures and builds Nova Drift in build/ (the programs land in build/nd1
# and build/nd2).
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DND_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
