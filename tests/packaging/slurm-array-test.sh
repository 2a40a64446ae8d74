#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The job-array script run as the scheduler runs it: the same command line for every job,
# SLURM_ARRAY_TASK_ID set to the job's number. Each job must analyse its own sample and
# write its own logbook.
set -euo pipefail
build=$1
source_dir=$2
cli=$build/src/cli/pelora-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for s in a b; do
  "$cli" demo-data "$s" --tiles 1x1 --fpa 16 --bands 120 --seed 7 > /dev/null
done
printf '%s\t%s\n' "$work/a/a.ini" "$work/a/demo_xy_0000_0000.spe" \
  "$work/b/b.ini" "$work/b/demo_xy_0000_0000.spe" > manifest.txt

status=0
SLURM_ARRAY_TASK_ID=1 PELORA_CLI=$cli bash "$source_dir/tools/slurm-batch.sh" \
  manifest.txt a/DemoReferenceSpectra.txt vex logs > job1.out 2>&1 || status=$?
[ $status -eq 0 ] || { echo "job 1 failed ($status):"; cat job1.out; exit 1; }
# Job 1 ran alone: only the second sample has a project and only its logbook exists.
[ -f b/b.ini ] || { echo "job 1 wrote no project b/b.ini"; cat job1.out; exit 1; }
[ ! -e a/a.ini ] || { echo "job 1 also ran entry 0"; exit 1; }
[ ! -e logs/logbook-entry-0.prn ] || { echo "job 1 wrote job 0's logbook"; exit 1; }

SLURM_ARRAY_TASK_ID=0 PELORA_CLI=$cli bash "$source_dir/tools/slurm-batch.sh" \
  manifest.txt a/DemoReferenceSpectra.txt vex logs > job0.out 2>&1 || status=$?
[ $status -eq 0 ] || { echo "job 0 failed ($status):"; cat job0.out; exit 1; }
[ -f a/a.ini ] || { echo "job 0 wrote no project a/a.ini"; cat job0.out; exit 1; }

for k in 0 1; do
  log=logs/logbook-entry-$k.prn
  [ -s "$log" ] || { echo "no logbook $log"; exit 1; }
  sample=$([ $k -eq 0 ] && echo a || echo b)
  other=$([ $k -eq 0 ] && echo b || echo a)
  grep -q "$work/$sample/$sample.ini" "$log" || { echo "$log does not name its project"; cat "$log"; exit 1; }
  if grep -q "$work/$other/$other.ini" "$log"; then
    echo "$log names the other job's project"; cat "$log"; exit 1
  fi
done

# Without the scheduler's variable the script refuses, rather than running every entry.
if PELORA_CLI=$cli bash "$source_dir/tools/slurm-batch.sh" manifest.txt a/DemoReferenceSpectra.txt \
  > nojob.out 2>&1; then
  echo "the script ran without SLURM_ARRAY_TASK_ID"; exit 1
fi
grep -q "SLURM_ARRAY_TASK_ID is not set" nojob.out || { cat nojob.out; exit 1; }
echo "both jobs wrote their own project and logbook"
