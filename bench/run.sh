#!/usr/bin/env bash
# Whole-process benchmarks of the tools against the stand-in Hubserve, each
# paired with a reference that does the same work with the sqlite3 command on
# the same rows of the same store, in one run:
#
#   start-up: ylist client on a tiny Hubcell (10 clients)
#                          against sqlite3 'select 1' (a process that starts and reads no table)
#                          and against sqlite3 listing the clients (which reads the store's schema)
#             ylist -h     against /bin/true
#                          with the count of shared objects each process loads
#   ylist client, 1,000 / 10,000 / 100,000 clients (and 1,000,000 with --large)
#                          against sqlite3 -column printing the same columns
#   ylist job, 10,000 / 100,000 active jobs
#                          against sqlite3 -column printing the same columns
#   ylist subclient naming one client of 100,000 (name resolution)
#                          against one indexed sqlite3 lookup of its subclients
#   8 processes x 200 yoperation backup, in parallel
#                          against 8 x 200 sqlite3 inserts (WAL, busy timeout)
#   8 processes x 200 yoperation jobcontrol (each setting its own job's progress)
#                          against the same inserts
#
# The two commands of a pair run in turn (A B A B ...); the report gives the
# median of each, the median of the ratios A/B, and the peak memory (largest
# resident set) of one run of each, from /usr/bin/time.
#
# Usage: bench/run.sh [--large] [--runs N] [--build DIR] [--cases LIST]
#   --large      also the 1,000,000-client listing (some 2 GB of records, slow to set up)
#   --runs N     timed pairs of each case (default 7; the start-up cases run ten times as
#                many, the parallel writes 3)
#   --build DIR  a release build to use (default: build/release, configured and built here)
#   --cases LIST which cases to run, of "startup clients jobs backups" (the subclient case is
#                part of clients, the job control case of backups)
# Needs cmake, a C++ compiler, sqlite3 and /usr/bin/time (Debian: sqlite3, time).
set -euo pipefail

large=0
runs=7
build=
cases="startup clients jobs backups"
usage="usage: bench/run.sh [--large] [--runs N] [--build DIR] [--cases 'startup clients jobs backups']"
while [ $# -gt 0 ]; do
    case "$1" in
    --large) large=1 ;;
    --runs) runs=${2:?--runs needs a number}; shift ;;
    --build) build=${2:?--build needs a folder}; shift ;;
    --cases) cases=${2:?--cases needs a list}; shift ;;
    *) echo "$usage" >&2; exit 1 ;;
    esac
    shift
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 1; }
wanted() { [[ " $cases " == *" $1 "* ]]; }

source_dir=$(cd "$(dirname "$0")/.." && pwd)
for tool in sqlite3 /usr/bin/time cmake; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 2; }
done
if [ -z "$build" ]; then
    build=$source_dir/build/release
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYCMD_TESTS=OFF >/dev/null
    cmake --build "$build" >/dev/null
fi
bin=$(cd "$build/bin" && pwd)

work=$(mktemp -d /tmp/ycommand-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
host=bench-hubserve.example.com
user=bench

# A fresh installation named $1 with a store of that host, loaded from the SQL
# file $2, and a signed-in user; sets YCOMMAND_HOME and store.
make_store() {
    export YCOMMAND_HOME=$work/$1
    mkdir -p "$YCOMMAND_HOME/Instance001"
    printf '[Hubserve]\nhost = %s\n[Log]\nlevel = 0\n' "$host" > "$YCOMMAND_HOME/Instance001/settings.ini"
    "$bin/ysdkadmin" create "$host" >/dev/null
    "$bin/ysdkadmin" load "$host" "$2" >/dev/null
    rm -f "$2"
    head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' | "$bin/ysdkadmin" adduser "$host" "$user" >/dev/null
    "$bin/ysdkadmin" signin "$host" "$user" >/dev/null
    store=$YCOMMAND_HOME/hubserve/$host.db
}

# The SQL of n clients: every fifth one inactive, three operating systems,
# names in scrambled order. The client named client000001 (and only it) has
# a file system agent, an instance, a backup set and two subclients.
clients_sql() {
    awk -v n="$1" 'BEGIN {
        split("Linux 5.10 x86_64|Windows Server 2019|AIX 7.2", os, "|")
        print "INSERT INTO clients(id, name, platform, os, inactive, release) VALUES"
        for (i = 1; i <= n; i++)
            printf "(%d, '\''client%06d'\'', %d, '\''%s'\'', %d, 13)%s\n", i, (i * 7919) % n, i % 2, os[i % 3 + 1],
                   i % 5 == 0, i < n ? "," : ";"
        # The client whose name is client000001: (i * 7919) % n == 1.
        for (i = 1; i <= n; i++) if ((i * 7919) % n == 1) { id = i; break }
        printf "INSERT INTO agents(id, client_id, type_id, name) VALUES (1, %d, 29, '\''Linux File System'\'');\n", id
        printf "INSERT INTO instances(id, client_id, type_id, name) VALUES (1, %d, 29, '\''DefaultInstanceName'\'');\n", id
        print "INSERT INTO backup_sets(id, instance_id, name, is_default) VALUES (1, 1, '\''defaultBackupSet'\'', 1);"
        print "INSERT INTO subclients(id, backup_set_id, name, is_default, storage_policy, description) VALUES"
        print "(1, 1, '\''default'\'', 1, '\''Nightly'\'', '\''Whole server'\''), (2, 1, '\''www'\'', 0, '\''Nightly'\'', '\''Web content'\'');"
        print "INSERT INTO storage_policies(id, name) VALUES (1, '\''Nightly'\'');"
        print "INSERT INTO storage_policy_copies(id, policy_id, name, is_primary, is_snap) VALUES (1, 1, '\''Primary'\'', 1, 0);"
    }'
}

# The SQL of n active jobs, a tenth of them with two reasons. Their storage
# policy, Nightly, writes to a magnetic library, so that every running job is
# asked where it writes, as the listing asks it of each.
jobs_sql() {
    awk -v n="$1" 'BEGIN {
        print "INSERT INTO media_agents(id, name) VALUES (1, '\''ma01'\'');"
        print "INSERT INTO libraries(id, name, media_agent_id, type, enabled) VALUES (1, '\''Disk Library'\'', 1, 3, 1);"
        print "INSERT INTO copy_data_paths(copy_id, media_agent_id, library_id, drive_pool_id, scratch_pool_id) VALUES (1, 1, 1, 0, 0);"
        split("Running|Pending|Waiting|Suspended|Queued", state, "|")
        print "INSERT INTO jobs(id, category, operation, state, phase, client_id, client_name, app_type, app_name,"
        print "  backup_set_name, subclient_name, storage_policy_name, backup_level, percent_complete, description,"
        print "  start_time) VALUES"
        # Each job works for a configured client (of clients_sql 1000: every
        # fifth is deconfigured) and names it as its id does.
        for (i = 1; i <= n; i++) {
            c = i % 1000 + 1
            if (c % 5 == 0) c = c - 1
            printf "(%d, 2, '\''Backup'\'', '\''%s'\'', '\''Scan'\'', %d, '\''client%06d'\'', 29, '\''Linux File System'\'', '\''defaultBackupSet'\'', '\''default'\'', '\''Nightly'\'', '\''Full'\'', %d, '\''Nightly backup of client%06d'\'', 1700000000)%s\n",
                   i, state[i % 5 + 1], c, (c * 7919) % 1000, i % 101, i % 1000, i < n ? "," : ";"
        }
        print "INSERT INTO job_reasons(job_id, position, code, text) VALUES"
        first = 1
        for (i = 10; i <= n; i += 10) {
            printf "%s(%d, 0, 5, '\''Waiting for media'\''), (%d, 1, 7, '\''Drive offline'\'')\n", first ? "" : ",", i, i
            first = 0
        }
        print ";"
    }'
}

# Median of the numbers on standard input, one per line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Milliseconds one run of a command takes (its output discarded).
run_ms() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", (b - a) * 1000 }'
}

# Peak resident memory in MB of one run of a command (of its largest process).
peak_mb() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    awk '{ kb = $1 } END { printf "%.1f\n", kb / 1024 }' "$work/peak"
}

# How many shared objects the dynamic loader loads for a command, from its
# own record of the files it loaded.
objects_loaded() {
    rm -f "$work"/loaded.*
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loaded" "$@" >/dev/null 2>&1 || true
    cat "$work"/loaded.* | grep -c 'generating link map'
    rm -f "$work"/loaded.*
}

printf "%-44s %10s %10s %7s %12s %12s\n" case "A ms" "B ms" "A/B" "A peak MB" "B peak MB"

# Times command A (a string of words run with eval) against B over $2 pairs
# after one warm-up of each, and prints a line of the report. Peak memory is
# that of one run of each; given commands $5 and $6, there is no warm-up and
# peak memory is that of one run of those instead.
pair() {
    local label=$1 pairs=$2 a=$3 b=$4 memory_a=${5:-$3} memory_b=${6:-$4}
    if [ -z "${5:-}" ]; then
        eval "$a" >/dev/null 2>&1 || { echo "bench: $label: A failed: $a" >&2; exit 1; }
        eval "$b" >/dev/null 2>&1 || { echo "bench: $label: B failed: $b" >&2; exit 1; }
    fi
    : > "$work/a"; : > "$work/b"; : > "$work/ratio"
    for _ in $(seq "$pairs"); do
        local ta tb
        ta=$(run_ms eval "$a")
        tb=$(run_ms eval "$b")
        echo "$ta" >> "$work/a"
        echo "$tb" >> "$work/b"
        awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f\n", a / b }' >> "$work/ratio"
    done
    local ma mb mr pa pb
    ma=$(median < "$work/a")
    mb=$(median < "$work/b")
    mr=$(median < "$work/ratio")
    pa=$(peak_mb bash -c "$memory_a")
    pb=$(peak_mb bash -c "$memory_b")
    printf "%-44s %10.1f %10.1f %7.2f %12s %12s\n" "$label" "$ma" "$mb" "$mr" "$pa" "$pb"
}

# Checks that a command printed the lines it should have.
expect_lines() {
    local lines
    lines=$(eval "$1" | wc -l)
    [ "$lines" -eq "$2" ] || { echo "bench: $1 printed $lines lines, not $2" >&2; exit 1; }
}

# Start-up: processes that do little, so that what they cost is mostly
# starting. sqlite3 'select 1' reads no table; listing the clients makes
# sqlite3 read the store's schema, as every call of the stand-in does.
if wanted startup; then
    clients_sql 10 > "$work/hubcell.sql"
    make_store startup "$work/hubcell.sql"
    expect_lines "'$bin/ylist' client" 12
    startup_pairs=$((runs * 10))
    pair "start-up: ylist client / sqlite3 select 1" "$startup_pairs" "'$bin/ylist' client" \
        "sqlite3 '$store' 'select 1'"
    pair "start-up: ylist client / sqlite3 clients" "$startup_pairs" "'$bin/ylist' client" \
        "sqlite3 '$store' 'select name, os, inactive from clients order by name'"
    pair "start-up: ylist -h / /bin/true" "$startup_pairs" "'$bin/ylist' -h" /bin/true
    echo "shared objects loaded: ylist client $(objects_loaded "$bin/ylist" client)," \
        "ylist -h $(objects_loaded "$bin/ylist" -h), sqlite3 $(objects_loaded sqlite3 "$store" 'select 1')," \
        "/bin/true $(objects_loaded /bin/true)"
    rm -rf "$work/startup"
fi

# ylist client against sqlite3 printing the same columns, sorted alike.
client_query="SELECT name AS NAME, os AS OS, CASE inactive WHEN 0 THEN 'Yes' ELSE 'No' END AS ACTIVE"
client_query+=" FROM clients ORDER BY name COLLATE NOCASE"
sizes="1000 10000 100000"
[ "$large" = 1 ] && sizes+=" 1000000"
wanted clients || sizes=
for n in $sizes; do
    clients_sql "$n" > "$work/hubcell.sql"
    make_store "clients-$n" "$work/hubcell.sql"
    expect_lines "'$bin/ylist' client" $((n + 2))
    pairs=$runs
    [ "$n" -ge 1000000 ] && pairs=3
    pair "ylist client, $n clients" "$pairs" "'$bin/ylist' client" \
        "sqlite3 -column -header '$store' \"$client_query\""
    if [ "$n" = 100000 ]; then
        # Name resolution: the subclients of one client named among 100,000.
        pair "ylist subclient, one client of $n" "$runs" \
            "'$bin/ylist' subclient -c CLIENT000001 -a Y_LINUX_FS -i DefaultInstanceName -b defaultBackupSet" \
            "sqlite3 -column -header '$store' \"SELECT s.name AS SUBCLIENT FROM subclients s JOIN backup_sets b ON b.id = s.backup_set_id JOIN instances i ON i.id = b.instance_id JOIN clients c ON c.id = i.client_id WHERE c.name = 'CLIENT000001' COLLATE NOCASE ORDER BY s.id\""
    fi
    rm -rf "$work/clients-$n"
done

# ylist job (its default columns) against sqlite3 printing the same columns.
job_query="SELECT id AS JOBID, operation AS OPERATION, state AS STATUS, phase AS PHASE,"
job_query+=" description AS 'JOB DESCRIPTION', percent_complete AS 'COMPLETE PERCENTAGE' FROM jobs"
job_query+=" WHERE lower(state) NOT IN ('completed', 'failed', 'killed') ORDER BY id"
job_sizes="10000 100000"
wanted jobs || job_sizes=
for n in $job_sizes; do
    { clients_sql 1000; jobs_sql "$n"; } > "$work/hubcell.sql"
    make_store "jobs-$n" "$work/hubcell.sql"
    pair "ylist job, $n jobs" "$runs" "'$bin/ylist' job" "sqlite3 -column -header '$store' \"$job_query\""
    rm -rf "$work/jobs-$n"
done

# 8 processes, each running 200 backups one after another, against 8 x 200
# sqlite3 inserts of a job row into the same store; then nothing may be lost.
# No warm-up (each run is 1,600 processes); peak memory is that of one backup
# and of one insert.
wanted backups || exit 0
clients_sql 1000 > "$work/hubcell.sql"
make_store backups "$work/hubcell.sql"
sqlite3 "$store" "CREATE TABLE reference_jobs(id INTEGER PRIMARY KEY AUTOINCREMENT, client_name TEXT NOT NULL,
    subclient_name TEXT NOT NULL, state TEXT NOT NULL, start_time INTEGER NOT NULL)"
# One backup, and one insert of the reference.
cat > "$work/backup.sh" <<EOF
#!/usr/bin/env bash
exec "$bin/yoperation" backup -c client000001 -a Y_LINUX_FS -i DefaultInstanceName -b defaultBackupSet -s www \\
    -t Y_FULL
EOF
cat > "$work/insert.sh" <<EOF
#!/usr/bin/env bash
exec sqlite3 -cmd ".timeout 30000" "$store" \\
    "INSERT INTO reference_jobs(client_name, subclient_name, state, start_time) VALUES('client000001', 'www', 'Running', unixepoch())"
EOF
cat > "$work/parallel.sh" <<'EOF'
#!/usr/bin/env bash
# 8 workers at once, each running the script $1 200 times with its worker
# number and the run's number; fails when any run failed.
pids=()
for worker in 1 2 3 4 5 6 7 8; do
    (for run in $(seq 200); do "$1" "$worker" "$run" >/dev/null || exit 1; done) &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
EOF
chmod +x "$work/backup.sh" "$work/insert.sh" "$work/parallel.sh"
before_jobs=$(sqlite3 "$store" "SELECT count(*) FROM jobs")
backup_pairs=3
[ "$runs" -lt 3 ] && backup_pairs=$runs
pair "8 x 200 yoperation backup" "$backup_pairs" "'$work/parallel.sh' '$work/backup.sh'" \
    "'$work/parallel.sh' '$work/insert.sh'" "'$work/backup.sh'" "'$work/insert.sh'"
# The timed pairs made 8 x 200 rows each, the memory runs one.
made=$((backup_pairs * 1600 + 1))
jobs=$(($(sqlite3 "$store" "SELECT count(*) FROM jobs") - before_jobs))
reference=$(sqlite3 "$store" "SELECT count(*) FROM reference_jobs")
echo "backups: $jobs of $made jobs stored; reference: $reference of $made rows stored"
[ "$jobs" -eq "$made" ] && [ "$reference" -eq "$made" ] || { echo "bench: rows were lost" >&2; exit 1; }

# 8 processes, each setting the progress of a running job of its own 200
# times (files transferred: the run's number, of 200), against the same
# inserts; then every job must show its last run's progress.
sqlite3 "$store" "SELECT id FROM jobs WHERE state = 'Running' ORDER BY id DESC LIMIT 8" > "$work/control.jobs"
[ "$(wc -l < "$work/control.jobs")" -eq 8 ] || { echo "bench: no 8 running jobs to control" >&2; exit 1; }
cat > "$work/control.sh" <<EOF
#!/usr/bin/env bash
exec "$bin/yoperation" jobcontrol -o setpercentcomplete -j "\$(sed -n "\${1}p" "$work/control.jobs")" -tfx 200 \\
    -fx "\$2"
EOF
chmod +x "$work/control.sh"
before_reference=$(sqlite3 "$store" "SELECT count(*) FROM reference_jobs")
pair "8 x 200 yoperation jobcontrol" "$backup_pairs" "'$work/parallel.sh' '$work/control.sh'" \
    "'$work/parallel.sh' '$work/insert.sh'" "'$work/control.sh' 1 200" "'$work/insert.sh'"
controlled=$(sqlite3 "$store" "SELECT count(*) FROM jobs WHERE id IN ($(paste -sd, "$work/control.jobs"))
    AND files_transferred = '200' AND percent_complete = 100")
reference=$(($(sqlite3 "$store" "SELECT count(*) FROM reference_jobs") - before_reference))
echo "job control: $controlled of 8 jobs show the last progress; reference: $reference of $made rows stored"
[ "$controlled" -eq 8 ] && [ "$reference" -eq "$made" ] || { echo "bench: changes were lost" >&2; exit 1; }
