#!/bin/sh
# Nova Drift for callers who come in through telnetd or socat with no BBS in
# between: asks the caller's name, writes the node's DOOR.SYS and
# configuration file as a BBS would, and starts the door on the caller's
# pseudo terminal (standard input and output).
#
# Usage: telnet-door.sh ND1 GAME-FOLDER [switches for nd1]
#   ND1          absolute path of nd1 (nd2 beside it)
#   GAME-FOLDER  absolute path of the game folder all nodes share; its
#                novadrift.cfg gives the BBS's name, the sysop's name and the
#                games limit (lines 2-5), its first line is not used
#
# Each pseudo terminal is a node: /dev/pts/N is node N+1, its files in
# GAME-FOLDER/nodeN+1/. A node is free again when its caller has gone.
set -eu
nd1=$1
folder=$2
shift 2
cd "$folder"

pts=$(tty)
node=$((${pts##*/} + 1))

printf 'Nova Drift\r\n\r\nYour name: '
IFS= read -r name || exit 0
# A telnet client in line mode ends the line with CR LF.
name=$(printf '%s' "$name" | tr -d '\r\000' | cut -c1-25)
case $name in *[![:space:]]*) ;; *) exit 0 ;; esac

dir="$folder/node$node"
mkdir -p "$dir"
today=$(date +%m/%d/%y)
now=$(date +%H:%M)
# DOOR.SYS, 52 lines: port, speeds, node, the sysop's switches, the caller,
# level 30, 60 minutes, ANSI colour ("GR"), 25 rows, log-on time.
printf '%s\r\n' COM1: 38400 8 "$node" 38400 Y N N N "$name" \
  Telnet "" "" "" 30 1 "$today" 3600 60 GR \
  25 N "" "" 12/31/99 "$node" Z 0 0 0 \
  9999 01/01/70 "$folder/" "$folder/" Sysop "$name" 00:00 Y N Y \
  7 0 "$today" "$now" "$now" 32767 0 0 0 "" \
  0 0 >"$dir/DOOR.SYS"
{
  printf '%s\r\n' "$dir/DOOR.SYS"
  sed -n '2,$p' "$folder/novadrift.cfg"
} >"$dir/novadrift.cfg"

exec "$nd1" "$dir/novadrift.cfg" "$@"
