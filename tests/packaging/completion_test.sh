#!/usr/bin/env bash
# The bash completion of chua-sim, and the documentation of its commands and options:
#   completion_test.sh CHUA_SIM COMPLETION MANPAGE VERSION
# Every command that `chua-sim --help` lists and every option of each command's --help must be
# offered by the completion and described in the manual page, which names the version.
set -uo pipefail
sim=$(realpath "$1") completion=$(realpath "$2") manpage=$(realpath "$3") version=$4

library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
    echo "skipped: $library is missing (Debian package bash-completion)"
    exit 77
fi
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$completion"
# compopt works only inside a completion that the shell itself runs.
compopt() { :; }

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The completions offered for `chua-sim WORDS...`, the last word being the one completed;
# sorted, one line.
offered() {
    COMP_WORDS=(chua-sim "$@")
    COMP_CWORD=$#
    COMP_LINE="chua-sim $*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _chua_sim chua-sim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ *$//'
}

# check NAME "EXPECTED" WORDS...
check() {
    local name=$1 expected=$2
    shift 2
    local got
    got=$(offered "$@")
    [ "$got" = "$expected" ] || fail "$name: 'chua-sim $*' offers '$got', not '$expected'"
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir sub
touch a.cha b.txt c.png

check CommandsFirst "--help --version attractors basins bifurcation continue diode info lyapunov merge orbit plane plot run save section" ""
check CommandPrefix "plane plot" p
check RunOptions "--circuit --every --header --help --method --output --quiet --set" run --
check InfoOptions "--circuit --help --set" info --
check OptionPrefix "--listing" plot --l
check MethodNames "euler exact trapezoid" run --method ""
check QuantityNames "vC vin" plot --y v
check ListingSwitch "off on" plot --listing ""
check ParameterNames "vC0= vmax=" info --set v
check NothingAfterTheEqualsSign "" info --set L=
check CircuitFiles "a.cha sub" run --circuit ""
check SavedFile "a.cha sub" save ""
check PictureFiles "c.png sub" diode --png ""
check NoGuessForACount "" run --every ""
check SweptValues "m1 m2" bifurcation --param m
check PlaneAxisValues "iL0" plane --x i
check BasinAxisValues "iL0 vC0" basins --y ""
check NoGuessForAGrid "" attractors --grid ""
check Measures "lyapunov period" plane --measure ""

# Every command and option of chua-sim's own help: completed, and in the manual page.
page=$(sed 's/\\-/-/g' "$manpage")
commands=$("$sim" --help | sed -n '/^commands:/,/^[^ ]/s/^  \([a-z][a-z-]*\)  .*/\1/p')
[ -n "$commands" ] || fail "chua-sim --help lists no command"
first=" $(offered "") "
for command in $commands; do
    [[ $first == *" $command "* ]] || fail "the completion does not offer the command $command"
    grep -A1 '^\.SY chua-sim' <<<"$page" | grep -qx "\.B $command" ||
        fail "the manual page has no synopsis of $command"
    options=$("$sim" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "chua-sim $command --help names no option"
    completed=" $(offered "$command" --) "
    for option in $options; do
        [[ $completed == *" $option "* ]] || fail "the completion of $command lacks $option"
        grep -q -- "$option" <<<"$page" || fail "the manual page does not describe $option"
    done
done

grep -q "^\.TH CHUA-SIM 1 [0-9-]* \"chua $version\"" <<<"$page" ||
    fail "the manual page does not name version $version"

[ "$failures" -eq 0 ] || exit 1
echo "completion and manual page cover every command and option"
