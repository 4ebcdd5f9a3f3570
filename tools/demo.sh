#!/usr/bin/env bash
# A short session of real commands against a demo installation: a demo
# Hubserve loaded from tests/fixtures/demo.sql, a user with a generated
# password, a sign-in with that password on standard input, a few listings,
# a backup whose job is listed, suspended, resumed and completed, its history,
# the job counts, a retention and a job summary report, the tape libraries,
# the media the job lies on and what that tape holds, a tape sent to the vault,
# a backup and a restore of an Oracle database, policy and group changes, a server script,
# the file server's readiness, the encryption of two clients, a new user who
# joins a user group, a sign-out and a sign-in again.
# Each command line is printed, shell-quoted so that it can be pasted, before
# its output. The session stays signed in; the password is kept in a file only
# its owner may read.
# Usage: tools/demo.sh <build folder>
set -euo pipefail
build=${1:?usage: tools/demo.sh <build folder>}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$build/bin" && pwd)

demo=$(mktemp -d "${TMPDIR:-/tmp}/ycommand-demo-XXXXXX")
export YCOMMAND_HOME=$demo
host=demo-hubserve.example.com
user=demo
instance=$demo/Instance001
echo "Demo installation: $demo"

# The instance's settings: the configured Hubserve and the log.
mkdir -p "$instance"
chmod 700 "$demo" "$instance"
cat > "$instance/settings.ini" <<EOF
[Hubserve]
host = $host
clientName = demo-hubserve
[Base]
dBASEHOME = $instance
[Log]
level = 1
[EventManager]
nCmdOldParsing = 0
EOF

# A password made here for this run only, in a file only its owner may read;
# it travels on standard input.
password_file=$demo/password.txt
(umask 077 && head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$password_file" && echo >> "$password_file")

failures=0
# Shows the exit status of a command that failed and counts it.
failed() {
    echo "(exit status $1)"
    failures=$((failures + 1))
}
# The words as a shell reads them back: each one quoted as it needs.
quoted() { printf ' %q' "$@"; }
# Prints a command line that can be pasted, after a blank line.
show() {
    echo
    echo "\$$(quoted "$@")"
}
# Prints a command line, then runs it; a failure is shown and counted.
run() {
    show "$@"
    "$bin/$1" "${@:2}" || failed $?
}
# The same with a file on standard input.
run_with_input() {
    local input=$1
    shift
    echo
    echo "\$$(quoted "$@") <$(quoted "$input")"
    "$bin/$1" "${@:2}" < "$input" || failed $?
}
# The same with the demo password on standard input.
run_with_password() { run_with_input "$password_file" "$@"; }

run ysdkadmin create "$host"
run ysdkadmin load "$host" "$source_dir/tests/fixtures/demo.sql"
run_with_password ysdkadmin adduser "$host" "$user" -admin
run_with_password ylogin -u "$user"
run ylist client
run ylist sp
run yinfo subclient -c web01 -a Y_LINUX_FS -i DefaultInstanceName -b defaultBackupSet -s www

# A backup of that subclient; the command prints the new job's id.
backup=(yoperation backup -c web01 -a Y_LINUX_FS -i DefaultInstanceName -b defaultBackupSet -s www -t Y_FULL)
show "${backup[@]}"
job=$("$bin/${backup[0]}" "${backup[@]:1}" | tr -d ' ') || failed $?
echo "$job"
run ylist job
run yoperation jobcontrol -o suspend -j "$job"
run ylist job
run yoperation jobcontrol -o resume -j "$job"
run ylist job
# The job finishes; its history, the counts, a retention on the copy that holds
# it and the morning report.
run ysdkadmin jobstate "$host" "$job" Completed
run ylist jobhistory -c web01 -dispJobTime
run ylist jobsummary
run yoperation jobretention -j "$job" -sp Nightly -spc Primary -rtn true
run ysdkadmin retention "$host" "$job"
run yoperation report -rt jobsummary -jt backup -dpath "$demo/jobsummary.html"
# The tape libraries, the media of the office library, and the tape the job lies on.
run ylist library
run ylist media -l "Office Tape Library"
run ylist media -j "$job"
run yinfo media -b off001
# What lies on that tape, job by job, and the tapes that hold the web server's data.
run ylist mediacontents -b OFF001
run ylist quickmedia -c web01
# The database logs' tape follows the offsite copy's tape to the vault, where both are listed.
run ymedia export -b OFF004 -el "Iron Vault"
run ylist media -loc "Iron Vault"
# Generic requests: the client list, and a browse of the backed up files into a file.
run yoperation execute -req App_GetClientListRequest -clientName web01
printf '%s\n' '<databrowse_BrowseRequest opType="Find"><entity clientName="web01"/></databrowse_BrowseRequest>' \
    > "$demo/browse.xml"
run yoperation execute -af "$demo/browse.xml" -file "$demo/browse.out"
# The shop's Oracle database is backed up; a restore of it starts a database restore job that reads that backup
# and the newest logs, and waits for their tape, which went to the vault above.
oracle_backup=(yoperation backup -c db01 -a Y_ORACLE -i SHOP -s default -t Y_FULL)
show "${oracle_backup[@]}"
oracle_job=$("$bin/${oracle_backup[0]}" "${oracle_backup[@]:1}" | tr -d ' ') || failed $?
echo "$oracle_job"
run ysdkadmin jobstate "$host" "$oracle_job" Completed
run yoperation restore -sc db01 -a Y_ORACLE -i SHOP
run ylist job
# A weekly policy on the disk library with a copy on tape.
run ycreate sp -sp Weekly -m backup01 -l "Disk Library"
run ycreate spcopy -sp Weekly -n Vault -m backup01 -l "Office Tape Library" -d "Tape Drive Pool" -srp Scratch
run ylist spcopy -sp Weekly
# The file server joins the production group and its nightly schedule.
run ymodify clientgroup -o add -c files01 -cg Production
run ylist client -cg Production
run ymodify schedulepolicy -o add -scp "Nightly Incremental" -c files01
run ylist schedulepolicy -c files01
# The Hubserve runs one of its own scripts for the file server.
run yoperation execscript -dbn hubserv -sn GetClientStatus -c files01
# How ready the file server is, in summary and in detail.
run yoperation checkready -c files01 -sm -dt
# The file server replicates its projects share too: a new pair in its set, which starts;
# then the whole set pauses.
run ycreate replicationpair -c files01 -a Y_FILE_REPLICATION -repset Shares -spath 'D:\projects' \
    -dpath 'R:\replica\D\projects'
run yoperation replication -c files01 -rsn Shares -rpi 2 -o start
run yoperation replication -c files01 -rsn Shares -o suspend
run ylist replicationpair -c files01 -rsn Shares
# The web and database servers encrypt their data with AES-256; the Hubserve keeps it so.
run yoperation setencryptionprops -c web01 -c db01 -encryptdata y -cipher aes -keylength 256
run ysdkadmin encryption "$host" 1
# A new operator account, whose password (asked twice) comes from a file only
# its owner may read; the account joins the operators, the user groups are
# listed, and the stand-in shows the new user with its group.
operator_password_file=$demo/operator-password.txt
operator_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
(umask 077 && printf '%s\n%s\n' "$operator_password" "$operator_password" > "$operator_password_file")
unset operator_password
run_with_input "$operator_password_file" ycreate user -u oscar -fn "Oscar Operator" -e oscar@example.com
run yoperation adduser -u oscar -ug Operators
run ylist usergroup
run ysdkadmin user "$host" oscar
run ylogout
# Signed in again, so that the session goes on by hand.
run_with_password ylogin -u "$user"

echo
if [ "$failures" -ne 0 ]; then
    echo "The demo ended with $failures failed command(s)."
    exit 1
fi
echo "Signed in as $user; the password is in $password_file (readable only by you)."
printf 'To go on by hand: export YCOMMAND_HOME=%q PATH=%q:"$PATH"\n' "$demo" "$bin"
