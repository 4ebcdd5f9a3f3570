#!/usr/bin/env bash
# Whole-process benchmark of `ylist client` against `sqlite3 -column` printing
# the same rows and columns from the same stand-in store, for Hubcells of
# 1,000, 10,000 and 100,000 clients. Prints the median of each and their ratio.
# Usage: bench/ylist_client.sh [build folder] [runs]   (default build/release, 10 runs)
# Build a release configuration first, for example:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DYCMD_TESTS=OFF
#   cmake --build build/release
set -euo pipefail
build=${1:-build/release}
runs=${2:-10}
bin=$(cd "$build/bin" && pwd)
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (Debian package sqlite3)" >&2; exit 2; }

work=$(mktemp -d /tmp/ycommand-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
host=bench-hubserve.example.com
user=bench

# The same columns as the client listing: name, operating system, and Yes for
# an active client, sorted by name without regard to case.
query="SELECT name AS NAME, os AS OS, CASE inactive WHEN 0 THEN 'Yes' ELSE 'No' END AS ACTIVE"
query+=" FROM clients ORDER BY name COLLATE NOCASE"

# Writes the SQL of a Hubcell with n clients: every fifth one inactive, three
# operating systems.
clients_sql() {
    awk -v n="$1" 'BEGIN {
        split("Linux 5.10 x86_64|Windows Server 2019|AIX 7.2", os, "|")
        print "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES"
        for (i = 1; i <= n; i++)
            printf "(%d, '\''client%06d'\'', %d, '\''%s'\'', %d, 13)%s\n", i, (i * 7919) % n, i % 2, os[i % 3 + 1],
                   i % 5 == 0, i < n ? "," : ";"
    }'
}

# Median of the numbers on standard input, one per line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Median wall time in milliseconds of a command (its output discarded), over $runs runs.
time_ms() {
    if command -v hyperfine >/dev/null; then
        hyperfine -N --style none --output null --warmup 1 --runs "$runs" --export-json "$work/timing.json" "$1" \
            >/dev/null 2>&1
        # hyperfine reports seconds; its JSON has one "median" per command.
        grep -o '"median": *[0-9.e-]*' "$work/timing.json" | head -1 | awk -F: '{ printf "%.1f\n", $2 * 1000 }'
    else
        for _ in $(seq "$runs"); do
            local start end
            start=$(date +%s%N)
            eval "$1" >/dev/null
            end=$(date +%s%N)
            echo $(((end - start) / 1000))
        done | median | awk '{ printf "%.1f\n", $1 / 1000 }'
    fi
}

printf "%-10s %16s %16s %8s\n" clients "ylist client ms" "sqlite3 ms" ratio
for n in 1000 10000 100000; do
    export YCOMMAND_HOME=$work/home-$n
    mkdir -p "$YCOMMAND_HOME/Instance001"
    printf '[Hubserve]\nhost = %s\n[Log]\nlevel = 0\n' "$host" > "$YCOMMAND_HOME/Instance001/settings.ini"
    clients_sql "$n" > "$work/clients-$n.sql"
    "$bin/ysdkadmin" create "$host" >/dev/null
    "$bin/ysdkadmin" load "$host" "$work/clients-$n.sql" >/dev/null
    head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' | "$bin/ysdkadmin" adduser "$host" "$user" >/dev/null
    "$bin/ysdkadmin" signin "$host" "$user" >/dev/null
    store=$YCOMMAND_HOME/hubserve/$host.db

    # Both print a header, an underline and one line per client.
    lines=$("$bin/ylist" client | wc -l)
    if [ "$lines" -ne $((n + 2)) ]; then
        echo "ylist client printed $lines lines for $n clients" >&2
        exit 1
    fi
    ylist_ms=$(time_ms "'$bin/ylist' client")
    sqlite_ms=$(time_ms "sqlite3 -column -header '$store' \"$query\"")
    ratio=$(awk -v a="$ylist_ms" -v b="$sqlite_ms" 'BEGIN { printf "%.2f", a / b }')
    printf "%-10s %16s %16s %8s\n" "$n" "$ylist_ms" "$sqlite_ms" "$ratio"
done
