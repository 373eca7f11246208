#!/usr/bin/env bash
# Makes the README's pictures again with the headless runner: each docs/shots/NAME.txt
# script writes docs/NAME.png with its shot lines, and each docs/recordings/NAME.txt script
# is recorded as docs/NAME.gif. The .APP file of apply's runs goes to a scratch directory.
set -euo pipefail
cd "$(dirname "$0")/.."
./run headless >/dev/null 2>&1 || true  # builds first, then only prints its usage
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for script in docs/shots/*.txt; do
  name=$(basename "$script" .txt)
  program=${name%%-*}
  build/bin/headless "$program" --script "$script" --dir "$scratch" >/dev/null
  echo "docs/$name.png"
done
for script in docs/recordings/*.txt; do
  name=$(basename "$script" .txt)
  program=${name%%-*}
  build/bin/headless "$program" --script "$script" --dir "$scratch" \
    --record "docs/$name.gif" >/dev/null
  echo "docs/$name.gif $(stat -c %s "docs/$name.gif") bytes"
done
