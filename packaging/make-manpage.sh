#!/usr/bin/env bash
# Writes the manual page of kesvar-cli from its own `help`, so the two never differ: the usage line
# becomes the synopsis, each command and each report with its filters a tagged paragraph.
# Usage: make-manpage.sh KESVAR_CLI VERSION OUTPUT
set -euo pipefail
cli=$1 version=$2 output=$3
help=$("$cli" help)

# roff text: a backslash is doubled, a minus is \-, a line may not start with a control character
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }
# Each "  USAGE  DESCRIPTION" line of a help section (two spaces or more part the two) as a tagged
# paragraph; with `words`, the tag is only the first word (a report name before its filters).
tagged()
{
    local gap='  +'
    [[ ${2:-} == words ]] && gap=' +'
    sed -n "/^$1/,/^\$/p" <<<"$help" | grep '^  ' \
        | awk -v gap="$gap" '{
              line = substr($0, 3)
              if (match(line, gap)) { print substr(line, 1, RSTART - 1); print substr(line, RSTART + RLENGTH) }
              else { print line; print "" }
          }' \
        | roff | awk 'NR % 2 == 1 {print ".TP"; print "\\fB" $0 "\\fR"; next} {print}'
}

{
    printf '.TH KESVAR\\-CLI 1 "" "kesvar\\-cli %s" "User Commands"\n' "$version"
    echo '.SH NAME'
    echo 'kesvar\-cli \- the scriptable front end of the Kesvar stock\-keeping program'
    echo '.SH SYNOPSIS'
    head -1 <<<"$help" | sed 's/^usage: //' | roff
    cat <<'TEXT'
.SH DESCRIPTION
.B kesvar\-cli
runs the same operations as the windows of
.BR kesvar ,
for batch work: scheduled backups, reports to a file, bills from other systems.
Rows go to standard output as CSV (UTF\-8, one header row) or, with
.BR "\-\-format json" ,
as one JSON array of objects. Commands never prompt; a password is read from standard input.
.PP
The data folder (Config.ini, DataBase/, Reports/, IMG/) is
.B \-\-home
DIR, else the environment variable
.BR KESVAR_HOME ,
else the per\-user folder
.IR ~/.local/share/Kesvar .
Its Config.ini chooses the database: an embedded SQLite file or a PostgreSQL server.
.SH COMMANDS
TEXT
    tagged commands
    echo '.SH REPORTS'
    echo 'The names taken by'
    echo '.B report'
    echo 'and'
    echo '.BR export ,'
    echo 'each with the filters it takes (each filter is followed by its value).'
    tagged reports words
    cat <<'TEXT'
.SH EXIT STATUS
0 done; 1 refused by a business rule or a validation (the message on standard error, nothing
written); 2 usage error or unreadable input file; 3 database error.
.SH SEE ALSO
.BR kesvar (1)
TEXT
} >"$output"
