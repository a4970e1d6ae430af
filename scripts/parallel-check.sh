#!/usr/bin/env bash
# Checks docs/cluster.md's GNU parallel recipes over ssh to a private sshd on this machine:
#   sudo scripts/parallel-check.sh     (after ./build.sh build; ./build.sh cluster-check runs it)
# It installs Debian's parallel, rsync and openssh-server if they are missing and starts, as
# root, an sshd on a free port of 127.0.0.1 (in a network namespace that has only the
# loopback interface) with its own host key, configuration and authorized key in a scratch
# folder (nothing of /etc/ssh, nor the user's ~/.ssh, is read or written). That sshd is the "remote host": it runs in a mount namespace of its own where
# the local working folder is an empty folder and the home folder is one of the scratch's,
# so a recipe that relies on a shared folder fails there as it would on another machine.
# The host has 2 job slots. The recipe with a shared folder and the one without (rsync, a
# working folder per job) are run as the docs write them on a small plane; each merged
# plane must equal the single run byte for byte, and the earlier form without a shared
# folder (--workdir . with --cleanup), whose jobs remove each other's folder, must fail.
# Everything started is stopped and the scratch folder removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
check_name=parallel-check
source scripts/cluster-common.sh

needs_root parallel rsync openssh-server openssh-client
own_network
command -v unshare >/dev/null || die "needs unshare (util-linux)"

scratch=$(mktemp -d /tmp/chua-parallel-check.XXXXXX)
stop_all() {
  local status=$?
  set +e
  cd /
  stop_contained
  if [ "$status" -ne 0 ]; then
    [ -f "$scratch/sshd.log" ] &&
        { echo "--- sshd.log (last lines)"; tail -n 15 "$scratch/sshd.log"; } >&2
    echo "parallel-check: FAILED" >&2
  fi
  rm -rf "$scratch"
  exit "$status"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

ssh_dir=$scratch/ssh
hidden=$scratch/local           # not seen by the remote host
local_dir=$hidden/work          # the user's folder
shared_dir=$scratch/shared      # a folder both sides see
remote_home=$scratch/remote-home
mkdir -p "$ssh_dir" "$local_dir" "$shared_dir" "$remote_home" "$scratch/home"
chmod 700 "$ssh_dir"
port=$(free_ports 1)
root_home=$(getent passwd root | cut -d: -f6)

say "sshd on 127.0.0.1:$port, its keys and configuration in $ssh_dir"
ssh-keygen -q -t ed25519 -N '' -C chua-check-host -f "$ssh_dir/host_key"
ssh-keygen -q -t ed25519 -N '' -C chua-check-user -f "$ssh_dir/id"
cp "$ssh_dir/id.pub" "$ssh_dir/authorized_keys"
echo "chua-remote $(cut -d' ' -f1,2 "$ssh_dir/host_key.pub")" >"$ssh_dir/known_hosts"
cat >"$ssh_dir/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $ssh_dir/host_key
PidFile $ssh_dir/sshd.pid
AuthorizedKeysFile $ssh_dir/authorized_keys
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
MaxStartups 50
MaxSessions 50
EOF
cat >"$ssh_dir/config" <<EOF
Host chua-remote
    HostName 127.0.0.1
    Port $port
    User root
    IdentityFile $ssh_dir/id
    IdentitiesOnly yes
    HostKeyAlias chua-remote
    UserKnownHostsFile $ssh_dir/known_hosts
    GlobalKnownHostsFile /dev/null
    StrictHostKeyChecking yes
    BatchMode yes
    ControlMaster no
EOF
# sshd must be run by its absolute path. Debian's wants its privilege separation folder,
# /run/sshd, made when the package's service starts; without it, sshd gets a /run of its own.
contained sh -c '
    mount -t tmpfs -o mode=755 chua-check "$1" && mount --bind "$2" "$3" || exit
    if [ ! -d /run/sshd ]; then
        mount -t tmpfs -o mode=755 chua-check /run && mkdir -m 755 /run/sshd || exit
    fi
    exec /usr/sbin/sshd -D -e -f "$4"' sshd "$hidden" "$remote_home" "$root_home" \
    "$ssh_dir/sshd_config" 2>"$scratch/sshd.log"
export PARALLEL_SSH="ssh -F $ssh_dir/config"
remote_up() { $PARALLEL_SSH chua-remote true 2>/dev/null; }
wait_for 20 "sshd" remote_up
[ "$($PARALLEL_SSH chua-remote "ls -A '$hidden'")" = "" ] ||
    die "the remote host sees the local folder"

# The user's own ~/.parallel stays as it is: the local side keeps its state in the scratch.
export HOME=$scratch/home
printf '2/chua-remote\n' >"$local_dir/hosts"
cp "$local_dir/hosts" "$shared_dir/hosts"
small() { shrink "$1" "$big_plane" "$small_plane" "shards=64" "shards=$small_shards" \
    "chua=chua-sim" "chua=$built"; }
shared=$(small "$(recipe parallel-shared)")
unshared=$(small "$(recipe parallel-unshared)")
# Both slots busy at once, with ends 1.5 s apart: one thread per job, jobs started 1.5 s
# apart. The docs' form must pass so; the form they gave before (--workdir . with --return
# and --cleanup), where the first job to end removes the folder the other still runs in,
# must fail.
staggered=$(shrink "$unshared" "| parallel " "| parallel --delay 1.5 " \
    "--quiet" "--quiet --threads 1")
old=$(shrink "$staggered" "--workdir ..." "--workdir .")

cd "$local_dir"
say "the single run"
time "$built" plane $small_plane --quiet --output single.csv
cp single.csv "$shared_dir/"
export PATH="$(dirname "$built"):$PATH"   # for the local merge

say "a shared folder (docs' parallel-shared), 2 slots"
cd "$shared_dir"
time sh -ec "$shared"
same plane.csv

say "no shared folder (docs' parallel-unshared): rsync, a working folder per job, 2 slots"
cd "$local_dir"
time sh -ec "$unshared"
same plane.csv
[ -z "$(ls -A "$remote_home/.parallel/tmp" 2>/dev/null)" ] ||
    die "--cleanup left working folders on the remote host"

say "the same, jobs staggered so that both slots of the host overlap"
rm -f part-*.csv plane.csv
time sh -ec "$staggered"
same plane.csv

say "the earlier form (--workdir . --cleanup, one folder for both slots), staggered, must fail"
rm -f part-*.csv plane.csv
status=0
sh -ec "$old" >old.log 2>&1 || status=$?
[ "$status" -ne 0 ] || die "the earlier form passed: the check no longer shows its fault"
grep -q "^chua-sim: cannot write 'part-[0-9]*.csv': File not found" old.log ||
    { cat old.log >&2; die "the earlier form failed otherwise than by its removed folder"; }
grep -v '^$' old.log | head -n 6
echo "it failed (status $status)"

say "parallel-check: passed in $SECONDS s (and ${CHUA_CHECK_INSTALL_SECONDS} s of installing)"
