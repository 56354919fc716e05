#!/bin/sh
# Fails when a file under src/ includes a header from a folder that its folder may not include
# from: an include that runs up the layer graph. The table of allowed folder-to-folder includes
# is scripts/layers.txt; docs/layers.md explains it. One line per fault, naming the file, the
# line and the include.
#
#     sh scripts/check-layers.sh [SOURCE_DIR [TABLE]]     (default: src/ and scripts/layers.txt)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SRC=${1:-$ROOT/src}
TABLE=${2:-$ROOT/scripts/layers.txt}
[ -d "$SRC" ] || { echo "check-layers: no folder $SRC" >&2; exit 2; }
[ -f "$TABLE" ] || { echo "check-layers: no table $TABLE" >&2; exit 2; }
SRC=$(cd "$SRC" && pwd)
TABLE=$(cd "$(dirname "$TABLE")" && pwd)/$(basename "$TABLE")

cd "$SRC"
SHOWN=$(basename "$SRC")
find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | LC_ALL=C sort |
awk -v table="$TABLE" -v shown="$SHOWN" -v tableName="$(basename "$(dirname "$TABLE")")/$(basename "$TABLE")" '
function dirOf(path,    i) {
    i = match(path, /\/[^\/]*$/)
    return i ? substr(path, 1, i - 1) : ""
}
# The row that governs a folder: its own, else the wildcard row of its parent ("views/*").
function rowOf(folder,    parent) {
    if (folder in allowed) return folder
    parent = dirOf(folder)
    if (parent != "" && (parent "/*") in allowed) return parent "/*"
    return ""
}
function permits(row, to,    n, i, parts, e, prefix) {
    n = split(allowed[row], parts, " ")
    for (i = 1; i <= n; i++) {
        e = parts[i]
        if (e == to) return 1
        if (e ~ /\/\*$/) {
            prefix = substr(e, 1, length(e) - 1)
            if (index(to, prefix) == 1 && length(to) > length(prefix)) return 1
        }
    }
    return 0
}
BEGIN {
    while ((getline line < table) > 0) {
        sub(/#.*/, "", line)
        if (line !~ /:/) continue
        key = line; sub(/:.*/, "", key); gsub(/[ \t]/, "", key)
        rest = line; sub(/^[^:]*:/, "", rest); gsub(/[ \t]+/, " ", rest)
        if (key != "") allowed[key] = rest
    }
    close(table)
    faults = 0
}
{
    file = $0
    folder = dirOf(file)
    row = rowOf(folder)
    if (row == "") {
        printf "%s/%s: the folder %s has no row in %s\n", shown, file, (folder == "" ? "." : folder), tableName
        faults++
        next
    }
    lineNo = 0
    while ((getline line < file) > 0) {
        lineNo++
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        split(line, q, "\"")
        inc = q[2]
        to = dirOf(inc)
        # An include without a folder is the file'"'"'s own folder.
        if (to == "" || to == folder) continue
        if (!permits(row, to)) {
            printf "%s/%s:%d: includes \"%s\", but %s may not include from %s (%s)\n", shown, file, lineNo, inc, folder, to, tableName
            faults++
        }
    }
    close(file)
}
END {
    if (faults > 0) {
        printf "check-layers: %d fault(s) against the layer table; see docs/layers.md\n", faults > "/dev/stderr"
        exit 1
    }
}'
