#!/usr/bin/env bash
# Checks the message of every commit from FIRST to TIP in the repository of the current
# directory: a subject of at most 60 characters and, where a body follows, a blank line
# between them. FIRST defaults to the first commit written to these rules; the history
# before it is left as it was. Merge commits are held to the same rules.
#
#   tools/check_commits.sh [FIRST [TIP]]
set -euo pipefail
# Characters, not bytes, count towards a subject's length.
export LC_ALL=C.UTF-8
first=${1:-4b0f32b9acf4d30f03174848d0b9ae0acb994b52}
tip=${2:-HEAD}
max_subject=60
# Commits that landed on main breaking a rule before the check held them to it; main's
# history is not rewritten, so they are passed by name.
landed_before_the_check=(
  a7243e70294f7a0aa82a796ff177d99f56efa00b  # a subject of 61 characters
  df4c1ffa947c86f1951e7153e4656b68526f91eb  # a subject of 65 characters
  857bca5feeca184705072b3fa038b2a356ac4738  # a subject of 63 characters
)

if ! git cat-file -e "$first^{commit}" 2>/dev/null; then
  echo "check_commits: commit $first, where the commit rules start, is not in this" \
    "repository (a shallow clone? git fetch --unshallow)" >&2
  exit 1
fi
if ! git merge-base --is-ancestor "$first" "$tip"; then
  echo "check_commits: commit $first, where the commit rules start, is not in" \
    "the history of $tip" >&2
  exit 1
fi

# $first's parents bound the range, so that $first itself is checked too.
mapfile -t parents < <(git rev-parse "$first^@")
bad=0
checked=0
passed_by_name=0
while read -r sha; do
  checked=$((checked + 1))
  if [[ " ${landed_before_the_check[*]} " == *" $sha "* ]]; then
    passed_by_name=$((passed_by_name + 1))
    continue
  fi
  mapfile -t lines < <(git log -1 --format=%B "$sha")
  subject=${lines[0]:-}
  problem=""
  if [ -z "$subject" ]; then
    problem="has no subject"
  elif [ ${#subject} -gt $max_subject ]; then
    problem="has a subject of ${#subject} characters (at most $max_subject)"
  elif [ ${#lines[@]} -gt 1 ] && [ -n "${lines[1]}" ]; then
    problem="has no blank line after its subject"
  fi
  if [ -n "$problem" ]; then
    echo "check_commits: commit $sha $problem: $subject" >&2
    bad=$((bad + 1))
  fi
done < <(git rev-list "$tip" --not "${parents[@]}")

if [ $bad -gt 0 ]; then
  echo "check_commits: $bad of $checked commits since $first break the message rules" \
    "(HACKING.md, Commits)" >&2
  exit 1
fi
echo "check_commits: $checked commits since $first, each with a subject of at most" \
  "$max_subject characters and a blank line after it ($passed_by_name passed by name)" >&2
