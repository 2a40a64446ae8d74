#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One sample of a batch manifest per job of a Slurm job array, so a lab's cluster runs
# hundreds of samples side by side:
#
#   sbatch --array=0-$((N - 1)) tools/slurm-batch.sh MANIFEST LIBRARY.txt [PIPELINE] [LOGDIR]
#
# MANIFEST holds one entry a line (the project, a tab, the tiles separated by tabs); N is
# its number of lines. PIPELINE is none, vex (default) or kol. Each job writes its own
# logbook, LOGDIR/logbook-entry-K.prn, so jobs that start together never share a file.
# PELORA_CLI names another pelora-cli than the one on PATH.
#SBATCH --job-name=pelora-batch
#SBATCH --cpus-per-task=8
#SBATCH --output=pelora-batch-%A_%a.out
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: sbatch --array=0-<entries-1> $0 MANIFEST LIBRARY.txt [PIPELINE] [LOGDIR]" >&2
  exit 2
fi
manifest=$1
library=$2
pipeline=${3:-vex}
logdir=${4:-.}
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "$0: SLURM_ARRAY_TASK_ID is not set: submit this script with sbatch --array" >&2
  exit 2
fi
# The scheduler grants the job its cores; the analysis takes those and no more.
if [ -n "${SLURM_CPUS_PER_TASK:-}" ]; then
  export OMP_NUM_THREADS=$SLURM_CPUS_PER_TASK
fi
mkdir -p "$logdir"
exec "${PELORA_CLI:-pelora-cli}" batch --library "$library" --pipeline "$pipeline" \
  --entry "$SLURM_ARRAY_TASK_ID" --logbook "$logdir/logbook-entry-$SLURM_ARRAY_TASK_ID.prn" \
  "@$manifest"
