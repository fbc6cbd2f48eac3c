#!/bin/sh
# Fuzzes the configuration file and drop-file readers (with the write-back of
# what they read) under clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, for a bounded time.
#
# Usage: scripts/fuzz-drop-files.sh [seconds]      (default 60)
# Work files go to build-fuzz/ (FUZZ_OUT to change): its build, the binary, the seeds
# made from door/testdata, the corpus it grows, and any crash-* input.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=${FUZZ_OUT:-build-fuzz}
cxx=${CLANGXX:-clang++}
mkdir -p "$out/seeds" "$out/corpus"

# The fuzzer links the drop-file library alone (and the platform under it).
cmake -S . -B "$out/build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug -DND_FUZZ=ON > /dev/null
cmake --build "$out/build" --target drop_file_fuzz -j "$(nproc)"
cp "$out/build/drop_file_fuzz" "$out/drop_file_fuzz"

d=door
# Seeds: the selector byte, then the fixtures separated by 0x1e 0x1e.
t=$d/testdata
seed() {  # seed NAME SELECTOR FILE...
  name=$1 selector=$2
  shift 2
  {
    printf "\\$(printf %03o "$selector")"
    first=1
    for f in "$@"; do
      [ $first = 1 ] || printf '\036\036'
      first=0
      cat "$f"
    done
  } > "$out/seeds/$name"
}
printf '\000%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n' '%PCBDRIVE%\PCB\%PCBNODE%\door.sys' 'Nova BBS' Sam Sysop 2 4 3 \
  > "$out/seeds/config"
seed pcboard 1 $t/PCBOARD.SYS $t/PCBOARD.DAT $t/USERS
seed pcboard-hangup 129 $t/PCBOARD.SYS $t/PCBOARD.DAT $t/USERS
seed users 2 $t/PCBOARD.SYS $t/PCBOARD.DAT $t/USERS $t/USERS.SYS
seed users1500 130 $t/PCBOARD.SYS $t/PCBOARD.DAT $t/USERS $t/USERS1500.SYS
seed door 3 $t/DOOR.SYS
seed callinfo 4 $t/CALLINFO.BBS
seed dorinfo 54 $t/DORINFO3.DEF
seed sfdoors 7 $t/SFDOORS.DAT
seed userinfo 136 $t/USERINFO-DOOR.SYS $t/USERINFO.DAT
seed gtuser 9 $t/GTUSER.BBS
seed tribbs 10 $t/TRIBBS.SYS
seed door32 11 $t/DOOR32.SYS

"$out/drop_file_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" "$out/seeds"
