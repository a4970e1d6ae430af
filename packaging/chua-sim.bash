# bash completion for chua-sim                               -*- shell-script -*-

# The options each command takes; a command or option added to chua-sim is added here too.
_chua_sim_options() {
    case $1 in
        run) echo "--method --circuit --set --every --output --header --quiet --help" ;;
        info) echo "--circuit --set --help" ;;
        plot) echo "--method --circuit --set --x --y --size --listing --color --quiet --png --help" ;;
        save) echo "--circuit --set --help" ;;
        diode) echo "--circuit --set --size --png --help" ;;
    esac
}

_chua_sim() {
    local cur prev words cword
    _init_completion -n = || return

    local commands="run info plot save diode"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $prev in
        --method)
            COMPREPLY=($(compgen -W "euler trapezoid" -- "$cur"))
            return
            ;;
        --x | --y)
            COMPREPLY=($(compgen -W "tempo iL vC vin" -- "$cur"))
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
        --every | --size | --color)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_chua_sim_options "$command")" -- "$cur"))
    elif [[ $command == save ]]; then
        # save's only plain argument is the circuit file it writes.
        _filedir cha
    fi
}

complete -F _chua_sim chua-sim
