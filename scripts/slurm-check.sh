#!/usr/bin/env bash
# Checks docs/cluster.md's Slurm recipe on a private one-node Slurm cluster on this machine:
#   sudo scripts/slurm-check.sh        (after ./build.sh build; ./build.sh cluster-check runs it)
# It installs Debian's slurm-wlm and munge if they are missing, writes a slurm.conf and a
# munge key in a scratch folder, starts munged, slurmctld and slurmd as root on ports of
# 127.0.0.1 in a network namespace that has only the loopback interface, and runs the
# recipe's job script and commands, as the docs write them, on a small plane. The merged
# plane must equal the single run byte for byte; a cancelled task and an interrupted one
# must make `merge` refuse the set, naming the shard; resubmitting just those two tasks
# must give the same plane again. Everything started is stopped and the scratch folder
# removed at the end, whether the check passed or not.
set -euo pipefail
cd "$(dirname "$0")/.."
check_name=slurm-check
source scripts/cluster-common.sh

needs_root slurm-wlm munge
own_network

scratch=$(mktemp -d /tmp/chua-slurm-check.XXXXXX)
stop_all() {
  local status=$? i
  set +e
  cd /
  if [ -n "${SLURM_CONF:-}" ] && [ -n "$(squeue -h -o %i 2>/dev/null)" ]; then
    scancel --full --quiet --user=root 2>/dev/null
    for i in $(seq 1 50); do [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break; sleep 0.2; done
  fi
  stop_contained
  if [ "$status" -ne 0 ]; then
    for log in "$scratch"/*.log; do
      [ -f "$log" ] && { echo "--- $log (last lines)"; tail -n 15 "$log"; }
    done >&2
    echo "slurm-check: FAILED" >&2
  fi
  rm -rf "$scratch"
  exit "$status"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

mkdir -p "$scratch"/{munge,state,spool,work}
chmod 755 "$scratch" "$scratch/munge" # munged wants its socket reachable by every user

say "munged with its own key and socket in $scratch"
mungekey --create --keyfile="$scratch/munge/munge.key"
contained munged --foreground --key-file="$scratch/munge/munge.key" \
    --socket="$scratch/munge/munge.socket" --pid-file="$scratch/munge/munged.pid" \
    --seed-file="$scratch/munge/munged.seed" --log-file="$scratch/munged.log" 2>/dev/null
wait_for 10 "munged's socket" test -S "$scratch/munge/munge.socket"

ports=$(free_ports 2)
read -r ctld_port slurmd_port <<<"$ports"
host=$(hostname -s)
export SLURM_CONF=$scratch/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=chua-check
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/munge/munge.socket
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
ReturnToService=2
KillWait=5
NodeName=chua-node NodeAddr=127.0.0.1 CPUs=$small_shards State=UNKNOWN
PartitionName=check Nodes=chua-node Default=YES MaxTime=10 State=UP
EOF

say "slurmctld on 127.0.0.1:$ctld_port, slurmd on 127.0.0.1:$slurmd_port"
contained slurmctld -D -i -f "$SLURM_CONF" 2>"$scratch/slurmctld.stderr.log"
ctld_up() { scontrol ping 2>/dev/null | grep -q UP; }
wait_for 20 "slurmctld" ctld_up
contained slurmd -D -f "$SLURM_CONF" -N chua-node 2>"$scratch/slurmd.stderr.log"
node_idle() { [ "$(sinfo -h -n chua-node -o %T 2>/dev/null)" = idle ]; }
wait_for 30 "the node to be idle" node_idle

# chua-sim as a user would have it: on the PATH, which sbatch passes on to the tasks.
export PATH="$(dirname "$built"):$PATH"
cd "$scratch/work"
shrink "$(recipe plane.sbatch)" "$big_plane" "$small_plane" "shards=64" "shards=$small_shards" \
    "--cpus-per-task=16" "--cpus-per-task=1" >plane.sbatch
submit=$(recipe slurm-submit)
resubmit=$(shrink "$(recipe slurm-resubmit)" "--array=3,17" "--array=1,2")

say "the single run"
time chua-sim plane $small_plane --quiet --output single.csv

say "the array of $small_shards shards, then merge (docs' slurm-submit)"
time sh -ec "$submit"
same plane.csv

say "again; task 1 cancelled and task 2 interrupted while they run"
rm -f part-*.csv plane.csv slurm-*.out
job=$(sh plane.sbatch --parsable)
job=${job%%;*}
running() {
  local states
  states=$(squeue -h -j "${job}_1,${job}_2" -o %T 2>/dev/null | sort -u | tr '\n' ' ')
  [ "$states" = "RUNNING " ]
}
wait_for 30 "tasks 1 and 2 to run" running
sleep 0.5
scancel "${job}_1"
scancel --full --signal=INT "${job}_2"
ended() { [ -z "$(squeue -h -j "$job" -o %i 2>/dev/null)" ]; }
wait_for 60 "the array to end" ended
[ ! -e part-1.csv ] || die "the cancelled task left part-1.csv"
[ -e part-2.csv ] || die "the interrupted task left no part-2.csv"
[ "$(tail -n 1 part-2.csv)" != "# end of shard 2/$small_shards" ] ||
    die "the interrupted task finished before its signal came"
ls part-*.csv
expect_refused "'part-2.csv' is incomplete" part-*.csv
expect_refused "shard 1/$small_shards is missing" part-0.csv part-3.csv

inodes() { stat -c %i part-0.csv part-3.csv; }
kept=$(inodes)
say "just those two tasks again, merged by a job that waits for them (docs' slurm-resubmit)"
time sh -ec "$resubmit"
queue_empty() { [ -z "$(squeue -h -o %i 2>/dev/null)" ]; }
wait_for 60 "the tasks and the merge job" queue_empty
[ -e plane.csv ] || { tail -n 5 slurm-*.out >&2; die "the merge job wrote no plane.csv"; }
[ "$(inodes)" = "$kept" ] || die "the resubmission ran more than tasks 1 and 2"
same plane.csv

say "slurm-check: passed in $SECONDS s (and ${CHUA_CHECK_INSTALL_SECONDS} s of installing)"
