# Shared by scripts/slurm-check.sh and scripts/parallel-check.sh (sourced, not run): the
# recipes as docs/cluster.md writes them, the small plane they are run on, and the helpers
# both checks need.

doc=$PWD/docs/cluster.md
built=$PWD/build/release/cli/chua-sim

# The plane of the recipes, made small: a few seconds of one core per shard, 4 shards.
big_plane='--x F 0.2 1.2 1000 --y w 0.8 1.4 1000'
small_plane='--x F 0.2 1.2 64 --y w 0.8 1.4 96'
small_shards=4

say() { echo "== $*"; }
die() { echo "${check_name}: $*" >&2; exit 1; }

# needs_root PACKAGE...: stops unless root, then installs the missing Debian packages.
needs_root() {
  [ "$(id -u)" -eq 0 ] ||
      { echo "${check_name}: run as root (it installs $* and starts daemons as root)" >&2; exit 2; }
  [ -x "$built" ] || { echo "${check_name}: build chua-sim first: ./build.sh build" >&2; exit 2; }
  scripts/deps "$@" iproute2
}

# own_network: runs the check again, from here on, in a network namespace of its own that
# has only the loopback interface, so that what it starts cannot be reached from elsewhere
# (slurmctld and slurmd listen on every address). The second loopback address is there for
# getaddrinfo's AI_ADDRCONFIG, which Slurm uses: glibc counts no IPv4 address but 127.0.0.1,
# and would resolve nothing. Where namespaces are refused, the check stays on this machine's
# network, its daemons reached on 127.0.0.1 only.
own_network() {
  if [ -z "${CHUA_CHECK_INSTALL_SECONDS:-}" ]; then
    export CHUA_CHECK_INSTALL_SECONDS=$SECONDS
    if unshare --net true 2>/dev/null; then
      CHUA_CHECK_NETNS=1 exec unshare --net -- "$PWD/scripts/$check_name.sh"
    fi
    say "no network namespace can be made here: the daemons listen on this machine's network"
    return
  fi
  [ -n "${CHUA_CHECK_NETNS:-}" ] || return 0
  ip link set lo up
  ip addr add 127.0.0.2/8 dev lo
  say "in a network namespace of its own (loopback only)"
}

# contained COMMAND...: COMMAND in the background as the first process of a PID namespace
# of its own (with its own /proc), so that ending it ends whatever it started, job steps
# and ssh sessions included.
holders=()
contained() {
  unshare --pid --fork --kill-child --mount-proc -- "$@" &
  holders+=($!)
}

# stop_contained: the daemons, last started first: each is asked to stop (SIGTERM), then
# its namespace is ended (SIGKILL to its holder kills every process left in it).
stop_contained() {
  local i holder daemon
  for ((i = ${#holders[@]} - 1; i >= 0; i--)); do
    holder=${holders[i]}
    daemon=$(ps -o pid= --ppid "$holder" 2>/dev/null | head -n 1)
    [ -n "$daemon" ] && kill $daemon 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$holder" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
  done
  holders=()
}

# free_ports N: N different TCP ports that nothing uses, below the range of ephemeral ports.
free_ports() {
  local ports=() p i
  for i in $(seq 1 100); do
    [ ${#ports[@]} -eq "$1" ] && break
    p=$((20000 + RANDOM % 12000))
    [[ " ${ports[*]} " == *" $p "* ]] && continue
    [ -z "$(ss -Htan "sport = :$p")" ] && ports+=("$p")
  done
  [ ${#ports[@]} -eq "$1" ] || die "found no $1 free ports"
  echo "${ports[*]}"
}

# recipe NAME: the code block of docs/cluster.md that opens with "```sh NAME".
recipe() {
  local text
  text=$(awk -v open="\`\`\`sh $1" '$0 == open { on = 1; next } on && /^```$/ { exit } on' "$doc")
  [ -n "$text" ] || die "$doc has no block \`\`\`sh $1"
  printf '%s\n' "$text"
}

# shrink TEXT FROM TO [FROM TO]...: TEXT with each FROM (which must occur) replaced by TO,
# so that a recipe edited in the docs fails the check instead of drifting from it.
shrink() {
  local text=$1
  shift
  while [ $# -gt 0 ]; do
    [[ $text == *"$1"* ]] || die "the recipe no longer holds '$1'"
    text=${text//"$1"/"$2"}
    shift 2
  done
  printf '%s\n' "$text"
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.2 s until it succeeds.
wait_for() {
  local seconds=$1 what=$2 i
  shift 2
  for i in $(seq 1 $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  die "gave up after ${seconds} s waiting for $what"
}

# expect_refused SHARD_HINT MERGE_ARGS...: merge must fail and name the shard.
expect_refused() {
  local hint=$1 status=0 message
  shift
  message=$(chua-sim merge "$@" --output refused.csv 2>&1) || status=$?
  [ "$status" -ne 0 ] || die "merge accepted an incomplete set ($*)"
  [[ $message == *"$hint"* ]] || die "merge's message does not name $hint: $message"
  [ ! -e refused.csv ] || die "merge wrote refused.csv for an incomplete set"
  echo "merge refused (status $status): $message"
}

# same FILE: FILE must equal the single run byte for byte.
same() {
  cmp "$1" single.csv || die "$1 differs from the single run"
  echo "$1 equals the single run byte for byte ($(wc -l <"$1") lines)"
}
