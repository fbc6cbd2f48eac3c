#!/bin/sh
# Installs what is missing, builds the two programs, seeds a game folder from
# data/ (an existing one is left alone) and starts a local game in it.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh nd1 nd2
nd1="$(pwd)/build/nd1"
folder="${ND_GAME_FOLDER:-game-folder}"
if [ ! -d "$folder" ]; then
  mkdir -p "$folder"
  cp -n data/* "$folder"/
fi
cd "$folder"
echo "Nova Drift: a local game in $(pwd). Q at the main menu ends it."
if [ -t 0 ]; then
  printf 'Press Enter to start. '
  read -r _
fi
exec "$nd1" LOCAL
