# bash completion for chua-sim                               -*- shell-script -*-
# Written from chua-sim's option and command tables by chua_sim_completion (cli/); do not
# edit it by hand: write it again with `build/release/cli/chua_sim_completion >
# packaging/chua-sim.bash` (the test CompletionScriptIsCurrent compares the two).

# The options:
#   --method euler|trapezoid|exact    the method of the run (euler unless given)
#   --method euler|trapezoid|exact    the method of the analysis (exact unless given) in section lyapunov bifurcation plane orbit continue curve attractors basins
#   --circuit FILE                    start from a circuit file's ten values
#   --set NAME=VALUE                  set one of the fifteen values
#   --every N                         write every N-th step (1 unless given)
#   --output FILE                     write the rows to FILE instead of standard output
#   --header                          begin with a `# NAME VALUE` line for each value
#   --quiet                           show no progress bar
#   --x Q                             the quantity across (iL unless given)
#   --y Q                             the quantity up (vC unless given)
#   --x NAME A B NX                   the circuit value across, from A to B in NX values in plane
#   --y NAME C D NY                   the circuit value up, from C to D in NY values in plane
#   --x iL0|vC0 A B NX                the initial state's value across, from A to B in NX values in basins
#   --y vC0|iL0 C D NY                the initial state's value up, from C to D in NY values in basins
#   --size WxH                        the picture's size in pixels
#   --size WxH                        the picture's size in pixels in bifurcation plane continue basins
#   --listing on|off                  draw the listing beside the trace (on unless given)
#   --color RRGGBB                    the trace's colour (FFFFFF unless given)
#   --png FILE                        write the picture as PNG
#   --svg FILE                        write the picture as SVG
#   --threads T                       worker threads (default: all cores)
#   --transient K                     source periods left out first (200 unless given)
#   --periods N                       sampled source periods (100 unless given)
#   --precision R                     stop once lambda1's 95% half-width is at most R times |lambda1| (0.02 unless given)
#   --max-periods M                   stop after M periods at most (1000000 unless given)
#   --phase PHI                       the section's phase in [0, 2π) (0 unless given)
#   --max-period P                    the largest period looked for (32 unless given)
#   --tolerance X                     the period's tolerance, times the section's size (1e-6 unless given)
#   --param NAME                      the circuit value the diagram steps
#   --from A                          the first value
#   --to B                            the last value
#   --count M                         how many values
#   --follow                          start each value where the previous one ended
#   --branches FILE                   draw the branch in FILE, as `continue` writes it, over the picture
#   --summary FILE                    write each value's period and exponents to FILE
#   --measure period|lyapunov         what the plane's picture shows (period unless given)
#   --period P                        the orbit's period in source periods
#   --guess IL VC                     the state Newton's method starts from
#   --max-step H                      the continuation's longest step (0.01 unless given)
#   --switch                          follow the doubled branch from each period doubling
#   --kind pd|fold|grazing            the bifurcation the curve is made of
#   --x NAME A B                      the circuit value across and its range in curve
#   --y NAME C D                      the circuit value up and its range in curve
#   --from-point NAME=VALUE           start at the bifurcation nearest NAME=VALUE, NAME the value across
#   --grid N                          N x N initial states (20 unless given)
#   --shard K/N                       compute the K-th of N parts, for `chua-sim merge`

# The options each command takes.
_chua_sim_options() {
    case $1 in
        run) echo "--method --circuit --set --every --output --header --quiet --help" ;;
        info) echo "--circuit --set --help" ;;
        plot) echo "--method --circuit --set --x --y --size --listing --color --quiet --png --help" ;;
        save) echo "--circuit --set --help" ;;
        diode) echo "--set --circuit --size --png --help" ;;
        section) echo "--method --circuit --set --transient --periods --phase --output --quiet --help" ;;
        lyapunov) echo "--method --circuit --set --transient --periods --precision --max-periods --max-period --tolerance --output --quiet --help" ;;
        bifurcation) echo "--param --from --to --count --transient --periods --follow --method --circuit --set --max-period --tolerance --threads --output --summary --shard --png --svg --size --branches --quiet --help" ;;
        plane) echo "--x --y --measure --transient --periods --method --circuit --set --max-period --tolerance --threads --output --shard --png --svg --size --quiet --help" ;;
        orbit) echo "--period --guess --phase --transient --periods --method --circuit --set --output --quiet --help" ;;
        continue) echo "--period --param --from --to --guess --switch --max-step --phase --transient --periods --method --circuit --set --output --png --svg --size --quiet --help" ;;
        curve) echo "--kind --period --x --y --from-point --guess --max-step --phase --transient --periods --method --circuit --set --output --quiet --help" ;;
        attractors) echo "--grid --transient --periods --phase --max-period --tolerance --method --circuit --set --threads --output --quiet --help" ;;
        basins) echo "--x --y --phase --transient --periods --max-period --tolerance --method --circuit --set --threads --output --summary --png --svg --size --quiet --help" ;;
        merge) echo "--output --help" ;;
    esac
}

_chua_sim() {
    local cur prev words cword
    _init_completion -n = || return

    local commands="run info plot save diode section lyapunov bifurcation plane orbit continue curve attractors basins merge"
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
        --circuit)
            _filedir cha
            return
            ;;
        --set)
            # The names, each followed by "=" and its value.
            local names="L C R m1 m2 E1 F w iL0 vC0 vmax imax ciclos pontos pct"
            if [[ $cur != *=* ]]; then
                COMPREPLY=($(compgen -W "$names" -S = -- "$cur"))
                compopt -o nospace
            fi
            return
            ;;
        --output | --summary)
            _filedir
            return
            ;;
        --x | --y)
            case $command in
                plane)
                    COMPREPLY=($(compgen -W "L C R m1 m2 E1 F w iL0 vC0" -- "$cur"))
                    ;;
                curve)
                    COMPREPLY=($(compgen -W "L C R m1 m2 E1 F w iL0 vC0" -- "$cur"))
                    ;;
                basins)
                    COMPREPLY=($(compgen -W "iL0 vC0" -- "$cur"))
                    ;;
                *)
                    COMPREPLY=($(compgen -W "tempo iL vC vin" -- "$cur"))
                    ;;
            esac
            return
            ;;
        --listing)
            COMPREPLY=($(compgen -W "on off" -- "$cur"))
            return
            ;;
        --png)
            _filedir png
            return
            ;;
        --svg)
            _filedir svg
            return
            ;;
        --param)
            COMPREPLY=($(compgen -W "L C R m1 m2 E1 F w iL0 vC0" -- "$cur"))
            return
            ;;
        --branches)
            _filedir csv
            return
            ;;
        --measure)
            COMPREPLY=($(compgen -W "period lyapunov" -- "$cur"))
            return
            ;;
        --kind)
            COMPREPLY=($(compgen -W "pd fold grazing" -- "$cur"))
            return
            ;;
        --every | --size | --color | --threads | --transient | --periods | --precision | --max-periods | \
            --phase | --max-period | --tolerance | --from | --to | --count | --period | --guess | \
            --max-step | --from-point | --grid | --shard)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_chua_sim_options "$command")" -- "$cur"))
    elif [[ $command == save ]]; then
        _filedir cha
    elif [[ $command == merge ]]; then
        _filedir
    fi
}

complete -F _chua_sim chua-sim
