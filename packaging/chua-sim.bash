# bash completion for chua-sim                               -*- shell-script -*-

# The options each command takes; a command or option added to chua-sim is added here too.
_chua_sim_options() {
    case $1 in
        run) echo "--method --circuit --set --every --output --header --quiet --help" ;;
        info) echo "--circuit --set --help" ;;
        plot) echo "--method --circuit --set --x --y --size --listing --color --quiet --png --help" ;;
        save) echo "--circuit --set --help" ;;
        diode) echo "--circuit --set --size --png --help" ;;
        section) echo "--method --circuit --set --transient --periods --phase --output --quiet --help" ;;
        lyapunov) echo "--method --circuit --set --transient --periods --max-period --tolerance --output --quiet --help" ;;
        bifurcation) echo "--param --from --to --count --method --circuit --set --transient --periods --follow --max-period --tolerance --threads --shard --output --summary --png --svg --size --quiet --help" ;;
        plane) echo "--x --y --measure --method --circuit --set --transient --periods --max-period --tolerance --threads --shard --output --png --svg --size --quiet --help" ;;
        attractors) echo "--grid --method --circuit --set --transient --periods --phase --max-period --tolerance --threads --output --quiet --help" ;;
        basins) echo "--x --y --method --circuit --set --transient --periods --phase --max-period --tolerance --threads --output --summary --png --svg --size --quiet --help" ;;
        merge) echo "--output --help" ;;
    esac
}

_chua_sim() {
    local cur prev words cword
    _init_completion -n = || return

    local commands="run info plot save diode section lyapunov bifurcation plane attractors basins merge"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $prev in
        --method)
            COMPREPLY=($(compgen -W "euler trapezoid exact" -- "$cur"))
            return
            ;;
        --x | --y)
            # plot takes a quantity; plane takes a circuit value and its range, basins an
            # initial value and its range.
            if [[ $command == basins ]]; then
                COMPREPLY=($(compgen -W "iL0 vC0" -- "$cur"))
            elif [[ $command == plane ]]; then
                COMPREPLY=($(compgen -W "L C R m1 m2 E1 F w iL0 vC0" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "tempo iL vC vin" -- "$cur"))
            fi
            return
            ;;
        --param)
            COMPREPLY=($(compgen -W "L C R m1 m2 E1 F w iL0 vC0" -- "$cur"))
            return
            ;;
        --measure)
            COMPREPLY=($(compgen -W "period lyapunov" -- "$cur"))
            return
            ;;
        --svg)
            _filedir svg
            return
            ;;
        --summary)
            _filedir
            return
            ;;
        --listing)
            COMPREPLY=($(compgen -W "on off" -- "$cur"))
            return
            ;;
        --circuit)
            _filedir cha
            return
            ;;
        --png)
            _filedir png
            return
            ;;
        --output)
            _filedir
            return
            ;;
        --set)
            # The parameter names, each followed by "=" and its value.
            local names="L C R m1 m2 E1 F w iL0 vC0 vmax imax ciclos pontos pct"
            if [[ $cur != *=* ]]; then
                COMPREPLY=($(compgen -W "$names" -S = -- "$cur"))
                compopt -o nospace
            fi
            return
            ;;
        --every | --size | --color | --transient | --periods | --phase | --max-period | \
            --tolerance | --from | --to | --count | --threads | --shard | --grid)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_chua_sim_options "$command")" -- "$cur"))
    elif [[ $command == save ]]; then
        # save's only plain argument is the circuit file it writes.
        _filedir cha
    elif [[ $command == merge ]]; then
        _filedir
    fi
}

complete -F _chua_sim chua-sim
