#!/bin/sh
# Fuzzes the configuration file and drop-file readers (with the write-back of
# what they read) under clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, for a bounded time.
#
# Usage: scripts/fuzz-drop-files.sh [seconds]      (default 60)
# Work files go to build-fuzz/ (FUZZ_OUT to change): the binary, the seeds
# made from door/testdata, the corpus it grows, and any crash-* input.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=${FUZZ_OUT:-build-fuzz}
cxx=${CLANGXX:-clang++}
mkdir -p "$out/seeds" "$out/corpus"

d=door
$cxx -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
  $d/fuzz/drop_file_fuzz.cc \
  $d/case_path.cc $d/config_file.cc $d/drop_file.cc $d/drop_text.cc $d/drop_write.cc $d/pcboard.cc \
  $d/shared_file.cc $d/status_bar.cc $d/session.cc $d/clock.cc $d/host.cc $d/tty_restore.cc \
  $d/screen.cc $d/console.cc $d/terminal_view.cc $d/key_decoder.cc $d/cp437.cc \
  -o "$out/drop_file_fuzz"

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
