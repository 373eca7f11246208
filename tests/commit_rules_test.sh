#!/usr/bin/env bash
# tools/check_commits.sh on a small repository of its own: it names each commit whose
# message breaks a rule, passes the others (merges and a subject of exactly 60 characters
# of which some take more than one byte), and leaves the commits before the first alone.
#   tests/commit_rules_test.sh PATH/TO/check_commits.sh
set -euo pipefail
check=$1
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git init -q -b main
git config user.name tester
git config user.email tester@example.invalid
failures=0

commit() {  # MESSAGE: a commit of a new file with that message; prints its sha
  echo "$RANDOM$RANDOM" >"file$RANDOM$RANDOM"
  git add -A
  git commit -q -m "$1"
  git rev-parse HEAD
}

expect() {  # WHAT STATUS: the check's status and each sha it should name in its output
  local what=$1 want=$2 output status=0 sha
  shift 2
  output=$("$check" "$@" 2>&1) || status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAIL $what: status $status, not $want:"$'\n'"$output"
    failures=$((failures + 1))
  fi
  for sha in "${named[@]}"; do
    if ! grep -q "$sha" <<<"$output"; then
      echo "FAIL $what: $sha is not named:"$'\n'"$output"
      failures=$((failures + 1))
    fi
  done
  for sha in "${unnamed[@]}"; do
    if grep -q "commit $sha" <<<"$output"; then
      echo "FAIL $what: $sha is named but keeps the rules:"$'\n'"$output"
      failures=$((failures + 1))
    fi
  done
}

long=$(printf 'x%.0s' {1..70})
before=$(commit "old: a subject long before the rules began $long")
first=$(commit "area: the first commit of the rules")
sixty="docs: é→ü $(printf 'y%.0s' {1..49})"  # 60 characters, 64 bytes
good=$(commit "$sixty"$'\n\nA body that says why.')
git checkout -q -b side
side=$(commit "side: a commit on a branch")
git checkout -q main
commit "main: a commit meanwhile" >/dev/null
git merge -q --no-ff --no-edit side
merge=$(git rev-parse HEAD)

named=()
unnamed=("$before" "$first" "$good" "$side" "$merge")
expect "a history that keeps the rules" 0 "$first"

too_long=$(commit "area: $long")
no_blank=$(commit $'area: a subject\nand a body straight after it')
named=("$too_long" "$no_blank")
expect "two commits that break them" 1 "$first"

named=(0123456789012345678901234567890123456789)
unnamed=()
expect "a first commit the repository lacks" 1 "${named[0]}"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
