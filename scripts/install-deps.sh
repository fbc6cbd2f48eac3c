#!/bin/sh
# Installs the Debian packages Nova Drift needs to build and test, if any
# are missing. Runs apt-get as root (through sudo when not root).
set -e
# The whole-program tests also call in as a telnet caller would: through
# telnetd (inetutils', for its -E) or socat, with the telnet client in tmux.
# libsodium makes and checks the served door's password hashes; sshd
# (openssh-server, with the ssh client) lets a test call in over SSH, and
# systemd brings systemd-socket-activate for the socket unit's test.
# strace and perf look inside a turn for the benchmarks (bench/turn_syscalls.py,
# bench/lock_holds.py).
packages="g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev python3 python3-pyte tmux
  inetutils-telnet inetutils-telnetd socat strace linux-perf libsodium-dev openssh-server openssh-client systemd"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq $missing
