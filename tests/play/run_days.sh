#!/bin/sh
# Plays the real game headless on several calendar days in one data folder, so that what a day
# leaves in the save is what the next day finds: one run per DATE:SCRIPT pair, in order, each with
# --today DATE. Stops at the first run that fails. The ad configuration is asked of a local port
# that refuses at once, so the ads start from the shipped configuration within the first frames
# instead of after a name lookup that takes real time.
#   run_days.sh KELTO DATA_DIR SCRIPTS_DIR SEED DATE:SCRIPT...   (SCRIPT relative to SCRIPTS_DIR)
set -e
kelto=$1 data=$2 scripts=$3 seed=$4
shift 4
rm -rf "$data"
for day in "$@"; do
  date=${day%%:*} script=${day#*:}
  echo "== $date $script"
  "$kelto" --headless --lang en --data-dir "$data" --device-id play-test --seed "$seed" --today "$date" \
    --ads-endpoint http://127.0.0.1:9/config --play "$scripts/$script"
done
