#!/bin/sh
# The hardening of each program: hardening_test.sh READELF PROGRAM...
# Each must be position independent, have a read-only offset table bound at start-up (relro and
# bind-now), call the stack protector's check and the checked (_chk) string and memory functions.
readelf=$1
shift
status=0
for program in "$@"; do
    name=$(basename "$program")
    check() {
        if ! "$readelf" $2 "$program" | grep -Eq "$3"; then
            echo "$name: no $1"
            status=1
        fi
    }
    check "position independence" "-h" "Type: +DYN"
    check "relro" "-lW" "GNU_RELRO"
    check "bind-now" "-dW" "BIND_NOW|FLAGS_1.*NOW"
    check "stack protector" "--dyn-syms -W" "__stack_chk_fail"
    check "checked functions" "--dyn-syms -W" "__[a-z_]+_chk"
done
exit $status
