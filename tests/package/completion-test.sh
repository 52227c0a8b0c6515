#!/usr/bin/env bash
# The shell completion offers what `kesvar-cli help` lists: its commands, its report names and each
# report's filters, also after global options. Usage: completion-test.sh KESVAR_CLI COMPLETION_FILE
set -euo pipefail
cli=$1
# shellcheck source=/dev/null
source "$2"

# The sorted completions of a command line whose last word is being completed.
completions()
{
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kesvar_cli
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
    return 0
}

help=$("$cli" help)
section() { sed -n "/^$1/,/^\$/p" <<<"$help" | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' | sort; }
commands=$(section commands)
reports=$(section reports)
filters_of() { sed -n '/^reports/,/^$/p' <<<"$help" | grep "^  $1 " | tr ' ' '\n' | grep -- '^--' | sort; }

# A help text the test cannot read would make every comparison below trivially true.
for word in init report export; do grep -qx "$word" <<<"$commands" || { echo "help lists no command $word"; exit 1; }; done
grep -qx stock <<<"$reports" || { echo "help lists no report stock"; exit 1; }

failures=0
# case name | expected completions | command line words (the last one is being completed)
check()
{
    local name=$1 expected=$2
    shift 2
    local actual
    actual=$(completions "$@")
    if [[ $actual != "$expected" ]]; then
        echo "FAIL $name: kesvar-cli $*"
        diff <(echo "$expected") <(echo "$actual") || true
        failures=$((failures + 1))
    fi
}
check "commands" "$commands" ""
check "commands after global options" "$commands" --home /tmp --format json ""
check "commands by prefix" "$(grep '^re' <<<"$commands")" re
check "global options" "$(head -1 <<<"$help" | grep -o '\[--[a-z-]*' | tr -d '[' | sort)" --
check "format values" "$(printf '%s\n' csv json)" --format ""
check "report names" "$reports" report ""
check "report names after global options" "$reports" --format csv report ""
check "export names" "$(printf '%s\nproducts\npartners\n' "$reports" | sort)" --home /tmp export ""
check "report names by prefix" "$(grep '^s' <<<"$reports")" report s
check "stock filters" "$(filters_of stock)" report stock --
check "summary filters in an export" "$(filters_of partner-summary)" export partner-summary out.xlsx --mode XS --
check "no words for other commands" "" backup ""

((failures == 0)) && echo "completion follows kesvar-cli help"
exit $((failures > 0))
