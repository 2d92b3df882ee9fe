#!/bin/sh
# Plays the real game headless on several calendar days in one data folder, so that what a day
# leaves in the save is what the next day finds: one run per DATE:SCRIPT pair, in order, each with
# --today DATE. Stops at the first run that fails.
#   run_days.sh KELTO DATA_DIR SCRIPTS_DIR SEED DATE:SCRIPT...   (SCRIPT relative to SCRIPTS_DIR)
set -e
kelto=$1 data=$2 scripts=$3 seed=$4
shift 4
rm -rf "$data"
for day in "$@"; do
  date=${day%%:*} script=${day#*:}
  echo "== $date $script"
  "$kelto" --headless --lang en --data-dir "$data" --device-id play-test --seed "$seed" --today "$date" \
    --play "$scripts/$script"
done
