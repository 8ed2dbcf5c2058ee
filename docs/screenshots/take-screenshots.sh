#!/bin/sh
# Takes the pictures of take-screenshots.script at both sizes we look at: 1280x720 into
# docs/screenshots/, and the 20:9 of a phone held flat (1600x720) into docs/screenshots/20x9/.
# Run from the repository root after a release build:
#   docs/screenshots/take-screenshots.sh [path/to/hordesmash]
#
# The script names its pictures docs/screenshots/NAME.png from the working folder; the 20:9 run
# works in a scratch folder whose docs/screenshots is the 20x9 folder, so one script serves both.
set -e
root=$(pwd)
game=${1:-$root/build/release/src/hordesmash}
script=$root/docs/screenshots/take-screenshots.script
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$game" --offscreen --size 1280x720 --data-dir "$scratch/data-720" --script "$script"

mkdir -p "$root/docs/screenshots/20x9" "$scratch/run/docs"
ln -s "$root/docs/screenshots/20x9" "$scratch/run/docs/screenshots"
(cd "$scratch/run" && "$game" --offscreen --size 1600x720 --assets "$root/assets" \
    --data-dir "$scratch/data-20x9" --script "$script")
