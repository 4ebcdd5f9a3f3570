// A session close that fails after a command's work, for every subcommand of
// the command list, each run in this process as its tool runs it (argument
// vector, standard input from a pipe). A command that changes something prints
// its own success text (or job id), then a warning on standard error that the
// change was made and only the closing of the session failed, and answers 0:
// a script that trusts the code does not retry into "already exists". A
// generic request, which may only read, warns that the request was carried
// out. A command that only reads closes its session before it prints: the
// close's error alone, and 2. A command that opens no session answers as it
// does without the fault.
//
// Every subcommand of the list is a row of one of these tables, or among
// those no tool reaches: a command left out, or a new one without a row,
// fails the table, and so does a command whose answer is not its row's.

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/CommandTest.h"
#include "ycommand/Commands.h"
#include "ycommand/Subcommands.h"
#include "ysdk/Admin.h"

namespace close_failure_test {

using ytest::CommandRun;
using ytest::Subcommand;
using ytest::subcommandName;
using ytest::toolCommand;

// The numbers no tool reaches: the entry point's quick run and a wrapper of none.
const std::set<std::string> kReachedByNoTool = {"yoperation", "none"};

// How a row's standard output is checked.
enum class Printed {
    Exactly,  // the text as written
    JobId,    // a job id alone on its line
    Holding,  // a response that holds the text
};

// What a row's work did, as its warning says.
enum class Done { Change, Request };

// One road of a writing command. In args and input, <root> stands for the
// installation root and <password> for the signed-in user's password; <file>
// names a file written with the row's file text before the run.
struct Change {
    const char* what;  // the row's name
    const char* tool;
    const char* word;  // the subcommand word; null for a tool without
    const char* fixture;  // loaded over the test Hubcell first; none when null
    std::vector<std::string> args;
    std::string input;  // standard input
    const char* sink;  // the name that heads the command's lines
    std::string out;
    Printed printed = Printed::Exactly;
    const char* file = nullptr;
    std::vector<std::string> before{};  // a tool and its words, run (and required to succeed) first
    Done done = Done::Change;
};

const char* const kRequestSuccessful = "Request successful.\n";

const Change kChanges[] = {
    // Sign-in and sign-out
    {"ylogin", "ylogin", nullptr, nullptr, {"-u", "tester"}, "<password>\n", "ylogin",
     "User logged in successfully.\n"},
    {"ylogout", "ylogout", nullptr, nullptr, {}, "", "ylogout", "User logged out successfully.\n"},
    // ycreate
    {"ycreate backupset", "ycreate", "backupset", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-n", "Weekly"}, "",
     "backupset", "Created backupset successfully.\n"},
    {"ycreate instance", "ycreate", "instance", nullptr, {"-c", "linux01", "-a", "Y_ORACLE", "-n",
     "On Demand Instance"}, "", "instance", "Created instance successfully.\n"},
    {"ycreate repset", "ycreate", "repset", "replication.sql", {"-c", "winrep", "-a", "Y_FILE_REPLICATION", "-dh",
     "dest01", "-n", "S1"}, "", "repset", "Created repset successfully.\n"},
    {"ycreate sp", "ycreate", "sp", nullptr, {"-sp", "SP_New", "-m", "ma02", "-l", "Disk Library"}, "", "sp",
     "Created storage policy successfully.\n"},
    {"ycreate spcopy", "ycreate", "spcopy", nullptr, {"-sp", "SP_Weekly", "-n", "Second", "-m", "ma02", "-l",
     "Disk Library"}, "", "spcopy", "Created storage policy copy successfully.\n"},
    {"ycreate subclient", "ycreate", "subclient", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-b",
     "defaultBackupSet", "-n", "web", "-sp", "SP_Daily", "-f", "/var/www"}, "", "subclient",
     "Created subclient successfully.\n"},
    {"ycreate user", "ycreate", "user", nullptr, {"-u", "nell", "-p", "Nell#1"}, "", "user",
     "Created a new user successfully.\n"},
    {"ycreate replicationpair", "ycreate", "replicationpair", "replication.sql", {"-c", "winrep", "-a",
     "Y_FILE_REPLICATION", "-repset", "Archive", "-spath", "C:\\data", "-dpath", "D:\\copy"}, "", "repset",
     "Created  Replication Pair Successfully.\n"},
    {"ycreate location", "ycreate", "location", nullptr, {"-loc", "L1", "-type", "transit"}, "", "location",
     "Created export location successfully.\n"},
    {"ycreate container", "ycreate", "container", nullptr, {"-container", "C1", "-cap", "12"}, "", "container",
     "Created container successfully.\n"},
    {"ycreate shelf", "ycreate", "shelf", nullptr, {"-shelf", "Shelf N"}, "", "shelf",
     "Created Media Shelf successfully.\n"},
    {"ycreate iron", "ycreate", "iron", nullptr, {"-iron", "IM-0009"}, "", "iron",
     "Created Iron Mountain ID successfully.\n"},
    {"ycreate trp", "ycreate", "trp", nullptr, {"-trp", "P"}, "", "trp", "Created TapetrailPolicy successfully.\n"},
    // ydelete
    {"ydelete backupset", "ydelete", "backupset", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-b", "archive"}, "",
     "backupset",
     "Deleted backupset successfully.\nThe backup set deleted is archive (id 3); its twin Archive (id 2) stays.\n"},
    {"ydelete client", "ydelete", "client", "client_retirement.sql", {"-c", "dept01", "-y"}, "yes\n", "client",
     "Deleted the client successfully.\n"},
    {"ydelete client deconfigure", "ydelete", "client", "client_retirement.sql", {"-c", "dept01", "-deconfigure", "-y"},
     "", "client", "Deconfigured the client successfully.\n"},
    {"ydelete dataagent", "ydelete", "dataagent", "client_retirement.sql", {"-c", "mixed12", "-a", "Y_ORACLE"}, "y\n",
     "client", "Deleted the Datapod successfully.\n"},
    {"ydelete mediaagent", "ydelete", "mediaagent", nullptr, {"-y", "-forceDelete", "-m", "ma01"}, "", "mediaagent",
     "Deleted the MediaAgent successfully.\nThe MediaAgent deleted is ma01 (id 1); its twin MA01 (id 3) stays.\n"},
    {"ydelete sp", "ydelete", "sp", nullptr, {"-sp", "SP_Empty"}, "", "sp", "Deleted storage policy successfully.\n"},
    {"ydelete spcopy", "ydelete", "spcopy", nullptr, {"-sp", "SP_Daily", "-spc", "Offsite"}, "", "spcopy",
     "Deleted storage policy copy successfully.\n"},
    {"ydelete subclient", "ydelete", "subclient", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-b",
     "defaultBackupSet", "-s", "etc"}, "", "subclient", "Deleted subclient successfully.\n"},
    {"ydelete location", "ydelete", "location", "tracking.sql", {"-loc", "Courier Van"}, "", "location",
     "Deleted Export Location successfully.\n"},
    {"ydelete container", "ydelete", "container", "tracking.sql", {"-container", "Box 1"}, "", "container",
     "Deleted Export Container successfully.\n"},
    {"ydelete shelf", "ydelete", "shelf", "tracking.sql", {"-shelf", "SHELF A"}, "", "shelf",
     "Deleted MediaShelf successfully.\nThe MediaShelf deleted is SHELF A (id 61); its twin Shelf A (id 60) stays.\n"},
    {"ydelete iron", "ydelete", "iron", "tracking.sql", {"-iron", "IM-0001"}, "", "iron",
     "Deleted IronMountain successfully.\nThe IronMountain deleted is IM-0001 (id 1); its twin im-0001 (id 2) stays.\n"},
    {"ydelete trp", "ydelete", "trp", "tracking.sql", {"-trp", "Weekly"}, "", "trp",
     "Deleted TapetrailPolicy successfully.\nThe TapetrailPolicy deleted is Weekly (id 2); its twin WEEKLY (id 3) stays.\n"},
    // ymodify
    {"ymodify clientgroup", "ymodify", "clientgroup", nullptr, {"-cg", "Empty Group", "-o", "add", "-c", "linux01"}, "",
     "clientgroup", "ymodify clientgroup <add> operation successful.\n"},
    {"ymodify orvantapassword", "ymodify", "orvantapassword", nullptr, {"-u", "tester", "-p", "Changed#1"}, "",
     "orvantapassword", "Changed user password successfully.\n"},
    {"ymodify globalfilter", "ymodify", "globalfilter", nullptr, {"-t", "unix", "-o", "append", "-ff", "<file>"}, "",
     "globalfilter", "Updated global filters successfully.\n", Printed::Exactly, "/tmp/*.swp\n"},
    {"ymodify instance", "ymodify", "instance", nullptr, {"-c", "linux01", "-a", "Y_ORACLE", "-i", "ORCLTEST", "-lsp",
     "SP_Weekly"}, "", "instance", "Modified instance successfully.\n"},
    {"ymodify password", "ymodify", "password", nullptr, {"-c", "linux01", "-a", "Y_ORACLE", "-i", "ORCL"},
     "scott\nTiger#7\nTiger#7\nORCLSVC\nn\nn\n", "password", ""},
    {"ymodify schedulepolicy", "ymodify", "schedulepolicy", "clientadmin.sql", {"-o", "add", "-scp", "Nightly Generic",
     "-c", "linux01"}, "", "schedulepolicy", "Associated the entity with the Schedule policy successfully.\n"},
    {"ymodify subclient", "ymodify", "subclient", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-b",
     "defaultBackupSet", "-s", "etc", "-sp", "SP_Daily"}, "", "subclient", "Modified subclient successfully.\n"},
    {"ymodify spcopy", "ymodify", "spcopy", "policycopies.sql", {"-sp", "SP_Plain", "-spc", "primary", "-o",
     "add_datapath", "-m", "ma02", "-l", "disk library"}, "", "sp", "Modified storage policy copy successfully.\n"},
    {"ymodify container", "ymodify", "container", "tracking.sql", {"-container", "Box 1", "-cap", "30"}, "",
     "container", "Modified container successfully.\n"},
    {"ymodify trp", "ymodify", "trp", "tracking.sql", {"-trp", "Nightly Vault", "-limitcount", "1"}, "", "trp",
     "Modified TapetrailPolicy successfully.\n"},
    {"ymodify location", "ymodify", "location", "tracking.sql", {"-loc", "Courier Van", "-desc", "Blue van"}, "",
     "location", "Modify export location successfully.\n"},
    {"ymodify shelf", "ymodify", "shelf", "tracking.sql", {"-shelf", "Shelf A", "-o", "1", "-newname", "Shelf B"}, "",
     "shelf", "Media Shelf is modified successfully.\n"},
    // yoperation
    {"yoperation adduser", "yoperation", "adduser", "users.sql", {"-u", "bob", "-ug", "Operators"}, "", "adduser",
     "Added user[bob] to the group[Operators] successfully.\n"},
    {"yoperation agedata", "yoperation", "agedata", nullptr, {}, "", "agedata", "", Printed::JobId},
    {"yoperation agedata pruning", "yoperation", "agedata", "protection.sql", {"-delbyjobid", "-j", "9001", "-sp",
     "SP_Daily", "-spc", "Offsite", "-ft", "Y_DATA"}, "", "agedata", "Pruning of jobs successful.\n"},
    {"yoperation auxcopy", "yoperation", "auxcopy", nullptr, {"-sp", "sp_daily", "-spc", "Secondary"}, "", "auxcopy",
     "", Printed::JobId},
    {"yoperation backup", "yoperation", "backup", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-b",
     "defaultBackupSet", "-s", "home", "-t", "Y_FULL"}, "", "backup", "", Printed::JobId},
    {"yoperation dock", "yoperation", "dock", "clientservices.sql", {"-c", "web01"}, "", "dock",
     "Confirmed client registration successfully.\n"},
    {"yoperation drbackup", "yoperation", "drbackup", "dr_backup.sql", {"-t", "Y_FULL"}, "", "drbackup", "",
     Printed::JobId},
    {"yoperation report", "yoperation", "report", nullptr, {"-rt", "jobsummary"}, "", "report",
     "Report Generated Successfully\nReport written to [", Printed::Holding},
    {"yoperation jobcontrol", "yoperation", "jobcontrol", "jobhistory.sql", {"-o", "suspend", "-j", "106"}, "",
     "jobcontrol", ""},
    {"yoperation jobretention", "yoperation", "jobretention", "jobhistory.sql", {"-j", "101", "-sp", "SP_Daily", "-spc",
     "Primary", "-rtn", "true"}, "", "jobretention", "Retain Operation Successful.\n"},
    {"yoperation move", "yoperation", "move", "client_retirement.sql", {"-sc", "linux01", "-a", "Y_ORACLE", "-i",
     "orcltest", "-dc", "mixed12"}, "", "move", "Move operation successful.\n"},
    {"yoperation automaticupdate", "yoperation", "automaticupdate", nullptr, {"-c", "linux01"}, "", "automaticupdate",
     "", Printed::JobId},
    {"yoperation register", "yoperation", "register", nullptr, {"-hn", "failing01"}, "", "register",
     "Client registered successfully.\n"},
    {"yoperation replication", "yoperation", "replication", "replication.sql", {"-c", "winrep", "-rsn", "Archive", "-o",
     "resume"}, "", "replication", "Replication operation successful"},
    {"yoperation restore", "yoperation", "restore", "restore.sql", {"-sc", "linux01", "-a", "Y_LINUX_FS", "-b",
     "defaultBackupSet", "-spath", "/etc"}, "", "restore", "", Printed::JobId},
    {"yoperation restore database", "yoperation", "restore", "dbrestore.sql", {"-sc", "linux01", "-a", "Y_ORACLE", "-i",
     "orcl"}, "", "restore", "", Printed::JobId},
    {"yoperation snap", "yoperation", "snap", nullptr, {"-o", "mount", "-j", "1002", "-dc", "linux01", "-dpath",
     "/mnt/e"}, "", "snap", "Snap operation successful."},
    {"yoperation tapetrail", "yoperation", "tapetrail", "tracking.sql", {"-trp", "Nightly Vault"}, "", "tapetrail",
     "Tapetrail policy command was run successfully.\n"},
    {"yoperation media", "yoperation", "media", "media_operations.sql", {"-o", "export", "-b", "BC0002", "-l",
     "Tape Library 1", "-el", "Courier Van", "-m", "ma01"}, "", "media", kRequestSuccessful},
    {"yoperation execute", "yoperation", "execute", nullptr, {"-af", "<file>"}, "", "execute",
     "<TMMsg_CreateTaskResp taskId=", Printed::Holding,
     "<TMMsg_CreateTaskReq><taskInfo><associations clientName=\"linux01\" appName=\"File System\"/>"
     "<subTasks><subTask subTaskType=\"3\"/></subTasks></taskInfo></TMMsg_CreateTaskReq>", {}, Done::Request},
    {"yoperation sendlogs", "yoperation", "sendlogs", "jobhistory.sql", {"-j", "101", "-dpath", "<root>"}, "",
     "sendlogs", "Logs saved Successfully\n"},
    {"yoperation setpassphrase", "yoperation", "setpassphrase", nullptr, {"-c", "linux01", "-o", "create"},
     "phrase\nphrase\n", "setpassphrase", "Created Pass-Phrase Successfully.\n"},
    {"yoperation setencryptionprops", "yoperation", "setencryptionprops", nullptr, {"-c", "linux01", "-encryptdata",
     "y"}, "", "setencryptionprops",
     "******************************\nUpdated client [linux01] encryption properties successfully.\n"
     "******************************\n"},
    {"yoperation traction", "yoperation", "traction", "tracking.sql", {"-tra", "1", "-cmd", "pick"}, "", "traction",
     "Tapetrail action command was run successfully.\n", Printed::Exactly, nullptr, {"yoperation", "tapetrail", "-trp",
     "Nightly Vault"}},
    // ylibrary
    {"ylibrary disable", "ylibrary", "disable", "library_control.sql", {"-l", "Robot Tape"}, "", "disable",
     kRequestSuccessful},
    {"ylibrary discover", "ylibrary", "discover", "library_control.sql", {"-l", "Robot Tape", "-srp", "Spare Pool",
     "-mt", "LTO-7"}, "", "discover", kRequestSuccessful},
    {"ylibrary enable", "ylibrary", "enable", "library_control.sql", {"-l", "Robot Tape"}, "", "enable",
     kRequestSuccessful},
    {"ylibrary fullscan", "ylibrary", "fullscan", "library_control.sql", {"-l", "Robot Tape"}, "", "fullscan",
     kRequestSuccessful},
    {"ylibrary import", "ylibrary", "import", "library_control.sql", {"-l", "Robot Tape"}, "", "import",
     "Request successful.\n\nAfter all the media have been moved into the slots, \nthe library finishes its "
     "initialization without errors.\nPlease use \"Discover\" option to identify the new media.\n"},
    {"ylibrary reset", "ylibrary", "reset", "library_control.sql", {"-l", "Robot Tape"}, "", "reset",
     kRequestSuccessful},
    {"ylibrary scratchpool", "ylibrary", "scratchpool", "library_control.sql", {"-l", "Robot Tape", "-srp",
     "Spare Pool", "-o", "2", "-dmt", "LTO-7", "-type", "1"}, "", "scratchpool", kRequestSuccessful},
    // ymedia
    {"ymedia allowexport", "ymedia", "allowexport", "media_operations.sql", {"-b", "BC0002"}, "", "verify",
     "Allow export operation on the media successful.\n"},
    {"ymedia deletecontents", "ymedia", "deletecontents", "media_operations.sql", {"-b", "BC0002", "-srp",
     "Cleaning Media", "-eraseAndReuseMedia"}, "", "deletecontents",
     "deleting contents results in the following:\n-You will not be able to recover previously stored data\n"
     "-Media will be moved to the specified Scratch or Saved pool\nDeleted contents of the media successfully.\n"},
    {"ymedia discover", "ymedia", "discover", "media_operations.sql", {"-l", "Vault Robot", "-srp", "Robot Spare",
     "-mt", "LTO-7", "-b", "DS0001"}, "", "discover", "Discover media operation successful.\n"},
    {"ymedia export", "ymedia", "export", "media_operations.sql", {"-b", "BC0002", "-el", "Courier Van"}, "", "media",
     kRequestSuccessful},
    {"ymedia load", "ymedia", "load", "media_operations.sql", {"-b", "BC0002", "-s", "A", "-dr", "Drive 2", "-m",
     "ma01"}, "", "load", "Media loaded successfully.\n"},
    {"ymedia markappend", "ymedia", "markappend", "media_operations.sql", {"-b", "BC0002"}, "", "media",
     kRequestSuccessful},
    {"ymedia markbad", "ymedia", "markbad", "media_operations.sql", {"-b", "BC0002"}, "", "media", kRequestSuccessful},
    {"ymedia markfull", "ymedia", "markfull", "media_operations.sql", {"-b", "BC0002"}, "", "media",
     kRequestSuccessful},
    {"ymedia preventexport", "ymedia", "preventexport", "media_operations.sql", {"-b", "BC0002"}, "", "verify",
     "Prevent export operation on the media successful.\n"},
    {"ymedia verify", "ymedia", "verify", "media_operations.sql", {"-b", "NEW001", "-ob", "OLD001"}, "", "verify",
     "Media verification of NEW001 complete. OML found on the media is that of another media with Unique Id "
     "[UID-7F3A].\n\nUnique Id\tOld Barcode\tNew Barcode\tResult\nUID-7F3A\tOLD001\tNEW001\tRenamed\n"},
    // ydrive
    {"ydrive clean", "ydrive", "clean", "library_control.sql", {"-dr", "Empty Drive", "-l", "Robot Tape"}, "", "clean",
     kRequestSuccessful},
    {"ydrive disable", "ydrive", "disable", "library_control.sql", {"-dr", "Arm Drive", "-l", "Robot Tape"}, "",
     "disable", kRequestSuccessful},
    {"ydrive enable", "ydrive", "enable", "library_control.sql", {"-dr", "Arm Drive", "-l", "Robot Tape"}, "", "enable",
     kRequestSuccessful},
    {"ydrive reset", "ydrive", "reset", "library_control.sql", {"-dr", "Empty Drive", "-l", "Robot Tape"}, "", "reset",
     kRequestSuccessful},
    {"ydrive stampmedia", "ydrive", "stampmedia", "library_control.sql", {"-dr", "Arm Drive", "-l", "Robot Tape", "-b",
     "RT0009"}, "", "stampmedia", kRequestSuccessful},
    {"ydrive unload", "ydrive", "unload", "library_control.sql", {"-dr", "Arm Drive", "-l", "Robot Tape"}, "", "unload",
     kRequestSuccessful},
};


// The subcommands that only read: listings and shows, a readiness check, a
// find, a stored script's output and a drive's verification. Each closes its
// session before it prints, but for the client listing and the readiness
// check, which print first, and the index checks, whose checks close sessions
// of their own and so fail too; the snapshot listing answers the close's code.
struct Read {
    const char* tool;
    const char* word;
    const char* fixture;  // loaded over the test Hubcell first; none when null
    std::vector<std::string> args;
    const char* sink;
    const char* file = nullptr;  // the text of <file>
    const char* closingOut = "";  // standard output with the close failing; null: as without the fault
    int closeCode = 2;
};

const char* const kBrowseRequest =
    "<databrowse_BrowseRequest opType=\"Find\"><entity _type_=\"0\" appName=\"Linux File System\" "
    "backupsetName=\"defaultBackupSet\" clientName=\"linux01\"/><paths path=\"/data/*\"/>"
    "</databrowse_BrowseRequest>";

const Read kReads[] = {
    {"ylist", "client", nullptr, {}, "client", nullptr, nullptr},
    {"ylist", "dataagent", nullptr, {"-c", "linux01"}, "dataagent"},
    {"ylist", "instance", nullptr, {"-c", "linux01", "-a", "Y_ORACLE"}, "instance"},
    {"ylist", "backupset", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS"}, "backupset"},
    {"ylist", "subclient", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS"}, "subclient"},
    {"ylist", "sp", nullptr, {}, "sp"},
    {"ylist", "spcopy", nullptr, {"-sp", "SP_Daily"}, "spcopy"},
    {"ylist", "mediaagent", nullptr, {}, "mediaagent"},
    {"ylist", "library", nullptr, {}, "library"},
    {"ylist", "masterdrivepool", "media.sql+medialists.sql", {"-m", "ma02", "-l", "stacker"}, "masterdrivepool"},
    {"ylist", "job", nullptr, {}, "job"},
    {"ylist", "location", "tracking.sql", {}, "location"},
    {"ylist", "trp", "tracking.sql", {}, "trp"},
    {"ylist", "drivepool", "media.sql+medialists.sql", {"-m", "ma01", "-l", "Tape Library 1", "-md", "MDP_Tape1b"},
     "drivepool"},
    {"ylist", "media", nullptr, {"-sp", "SP_Weekly"}, "media"},
    {"ylist", "jobsummary", nullptr, {"-c", "linux01"}, "jobsummary"},
    {"ylist", "quickmedia", nullptr, {"-c", "linux01"}, "quickmedia"},
    {"ylist", "scratchpool", "library_control.sql", {"-l", "Robot Tape"}, "scratchpool"},
    {"ylist", "drive", "library_control.sql", {"-l", "Robot Tape"}, "drive"},
    {"ylist", "jobhistory", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS"}, "jobhistory"},
    {"ylist", "lastjob", nullptr, {"-c", "linux01", "-js", "completed"}, "lastjob"},
    {"ylist", "clientgroup", nullptr, {}, "clientgroup"},
    {"ylist", "globalfilter", nullptr, {"-t", "Unix"}, "globalfilter"},
    {"ylist", "schedulepolicy", nullptr, {}, "schedulepolicy"},
    {"ylist", "schedule", nullptr, {}, "schedule"},
    {"ylist", "replicationset", "replication.sql", {"-c", "winrep"}, "replicationset"},
    {"ylist", "replicationpair", "replication.sql", {"-c", "winrep", "-rsn", "Archive"}, "replicationpair"},
    {"ylist", "usergroup", nullptr, {}, "usergroup"},
    {"ylist", "snap", nullptr, {"-j", "1001"}, "snap", nullptr, "", 0x202},
    {"ylist", "container", "tracking.sql", {}, "container"},
    {"ylist", "shelf", "tracking.sql", {}, "shelf"},
    {"ylist", "iron", "tracking.sql", {}, "iron"},
    {"ylist", "traction", "tracking.sql", {}, "traction"},
    {"ylist", "backupfiles", "indexbrowse.sql", {"-af", "<file>", "-dpath", "<root>/files.out"}, "backupfiles",
     kBrowseRequest},
    {"ylist", "mediacontents", "media.sql", {"-b", "MD0001"}, "mediacontents"},
    {"ylist", "submitXML", "indexbrowse.sql", {"-spath", "<root>", "-dpath", "<root>/checks", "-n"}, "submitXML",
     nullptr, "FAILED\n"},
    {"yinfo", "backupset", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-b", "Archive"}, "backupset"},
    {"yinfo", "instance", nullptr, {"-c", "linux01", "-a", "Y_ORACLE", "-i", "ORCL"}, "instance"},
    {"yinfo", "media", nullptr, {"-b", "BC0001"}, "media"},
    {"yinfo", "subclient", nullptr, {"-c", "linux01", "-a", "Y_LINUX_FS", "-s", "home"}, "subclient"},
    {"yoperation", "execscript", nullptr, {"-sn", "GetVersionInfo"}, "execscript"},
    // The result file is announced before the search.
    {"yoperation", "find", "restore.sql", {"-af", "<file>", "-rf", "<root>/found.txt"}, "find",
     "[sourceclient]\nlinux01\n[dataagent]\nY_LINUX_FS\n[backupset]\ndefaultBackupSet\n[sourcepaths]\n/etc\n"
     "[options]\nYR_BROWSE\n",
     nullptr},
    {"yoperation", "checkready", nullptr, {"-c", "linux01"}, "checkready", nullptr, nullptr},
    {"ydrive", "verify", "library_control.sql", {"-dr", "Arm Drive", "-l", "Robot Tape"}, "verify"},
    {"ydrive", "verify", "library_control.sql", {"-dr", "Arm Drive", "-l", "Robot Tape"}, "verify"},
};

// The subcommands that open no session: the retired capture and merge, and a
// web request. Each answers as it does without the fault.
const Subcommand kWithoutSession[] = {{"yoperation", "capture"}, {"yoperation", "merge"}, {"ycurl", nullptr}};
const std::vector<std::string> kWithoutSessionArgs[] = {{"-h"}, {"-h"}, {"-op", "GET", "-url", "nosuch://host/"}};

TEST(CloseFailureTable, EverySubcommandOfTheListIsARowOrReachedByNoTool) {
    std::map<std::string, int> rows;
    for (const Change& change : kChanges) rows[subcommandName(change.tool, change.word)] |= 1;
    for (const Read& read : kReads) rows[subcommandName(read.tool, read.word)] |= 2;
    for (const Subcommand& none : kWithoutSession) rows[subcommandName(none.tool, none.word)] |= 4;
    std::set<std::string> listed;
    for (const Subcommand& subcommand : ytest::listedSubcommands())
        listed.insert(subcommandName(subcommand.tool, subcommand.word));
    for (const auto& [name, tables] : rows) {
        EXPECT_TRUE(listed.count(name)) << name << ": a row the list does not hold";
        EXPECT_TRUE(tables == 1 || tables == 2 || tables == 4) << name << ": a row of more than one table";
        EXPECT_EQ(kReachedByNoTool.count(name), 0u) << name;
    }
    for (const std::string& name : listed)
        EXPECT_TRUE(rows.count(name) || kReachedByNoTool.count(name))
            << name << ": a command of the list that is no row";
    for (const std::string& name : kReachedByNoTool) EXPECT_TRUE(listed.count(name)) << name << ": not in the list";
    for (const Subcommand& subcommand : ytest::listedSubcommands()) {
        if (kReachedByNoTool.count(subcommandName(subcommand.tool, subcommand.word))) continue;
        EXPECT_NE(toolCommand(subcommand.tool, subcommand.word), nullptr)
            << subcommandName(subcommand.tool, subcommand.word);
    }
}

class CloseFailureTest : public ytest::HubserveTest {
protected:
    // A fresh installation and Hubcell for each row, as a test of its own
    // gets, with the fixtures named (several joined by '+') loaded in order.
    void Fresh(const char* fixtures) {
        HubserveTest::TearDown();
        HubserveTest::SetUp();
        for (std::string rest = fixtures ? fixtures : ""; !rest.empty();) {
            const size_t end = std::min(rest.find('+'), rest.size());
            const ysdk::admin::Status loaded = ysdk::admin::loadHubcell(kHost, ytest::fixturePath(rest.substr(0, end)));
            ASSERT_TRUE(loaded.ok()) << loaded.message;
            rest.erase(0, std::min(end + 1, rest.size()));
        }
    }

    // The text with <root>, <password> and <file> put in.
    std::string filled(std::string text) const {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"<root>", root},
                                          {"<password>", password},
                                          {"<file>", root + "/input"}})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
                text.replace(at, mark.size(), value);
        return text;
    }

    // Runs a subcommand as its tool does, with the close failing when asked.
    CommandRun run(const std::string& tool, const char* word, const std::vector<std::string>& args,
                   const std::string& input, bool closeFails) {
        std::vector<std::string> words{tool};
        if (word) words.push_back(word);
        for (const std::string& arg : args) words.push_back(filled(arg));
        if (closeFails) failCall("YSDKDeInitialize", 0x202);
        const CommandRun done = ytest::runCommandArgvWithInput(toolCommand(tool, word), words, filled(input));
        clearFaults();
        return done;
    }
};

TEST_F(CloseFailureTest, AChangeMadeBeforeAFailingCloseExitsZeroWithAWarning) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        ASSERT_NO_FATAL_FAILURE(Fresh(change.fixture));
        if (change.file) ytest::writeFile(filled("<file>"), change.file);
        if (!change.before.empty()) {
            const CommandRun before = run(change.before[0], change.before[1].c_str(),
                                          std::vector<std::string>(change.before.begin() + 2, change.before.end()),
                                          "", false);
            ASSERT_EQ(before.code, 0) << before.err;
        }
        const CommandRun done = run(change.tool, change.word, change.args, change.input, true);
        EXPECT_EQ(done.code, 0) << done.out << done.err;
        switch (change.printed) {
        case Printed::Exactly: EXPECT_EQ(done.out, change.out); break;
        case Printed::JobId: {
            const size_t digits = std::min(done.out.find_first_not_of("0123456789"), done.out.size());
            EXPECT_GT(digits, 0u) << done.out;
            EXPECT_EQ(done.out.substr(digits), "    \n") << done.out;
            break;
        }
        case Printed::Holding: EXPECT_NE(done.out.find(change.out), std::string::npos) << done.out; break;
        }
        const std::string warning = change.done == Done::Change
                                        ? ytest::CloseFailedWarning(change.sink, ytest::kUnreachable)
                                        : ytest::RequestCloseFailedWarning(change.sink, ytest::kUnreachable);
        ASSERT_GE(done.err.size(), warning.size()) << done.err;
        EXPECT_EQ(done.err.substr(done.err.size() - warning.size()), warning) << done.err;
        EXPECT_EQ(done.err.find(ytest::kUnreachable + "\n"), std::string::npos) << done.err;
    }
}

TEST_F(CloseFailureTest, AReadingCommandClosesBeforeItPrintsAndAFailingCloseIsItsError) {
    for (const Read& read : kReads) {
        std::string what = subcommandName(read.tool, read.word);
        for (const std::string& arg : read.args) what += " " + arg;
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(Fresh(read.fixture));
        if (read.file) ytest::writeFile(filled("<file>"), read.file);
        const CommandRun fine = run(read.tool, read.word, read.args, "", false);
        EXPECT_EQ(fine.code, 0) << fine.out << fine.err;
        const CommandRun failing = run(read.tool, read.word, read.args, "", true);
        EXPECT_EQ(failing.code, read.closeCode);
        EXPECT_EQ(failing.out, read.closingOut ? read.closingOut : fine.out);
        EXPECT_EQ(failing.err, std::string(read.sink) + ": " + ytest::kUnreachable + "\n");
    }
}

TEST_F(CloseFailureTest, ACommandWithoutASessionAnswersAsWithoutTheFault) {
    for (size_t i = 0; i < std::size(kWithoutSession); ++i) {
        const Subcommand& none = kWithoutSession[i];
        SCOPED_TRACE(subcommandName(none.tool, none.word));
        const CommandRun fine = run(none.tool, none.word, kWithoutSessionArgs[i], "", false);
        const CommandRun failing = run(none.tool, none.word, kWithoutSessionArgs[i], "", true);
        EXPECT_EQ(failing.code, fine.code);
        EXPECT_EQ(failing.out, fine.out);
        EXPECT_EQ(failing.err, fine.err);
        EXPECT_EQ(failing.err.find("0x202"), std::string::npos) << failing.err;
    }
}

// The changes are kept, and a refused change still fails.
TEST_F(CloseFailureTest, TheChangesAreKeptAndARefusedChangeStillFails) {
    EXPECT_EQ(run("ycreate", "user", {"-u", "nell", "-p", "Nell#1"}, "", true).code, 0);
    EXPECT_EQ(run("ymodify", "orvantapassword", {"-u", "nell", "-p", "Nell#2"}, "", true).code, 0);
    const CommandRun signIn = run("ylogin", nullptr, {"-u", "nell", "-clp", "Nell#2"}, "", false);
    EXPECT_EQ(signIn.code, 0) << signIn.err;
    const CommandRun again = run("ycreate", "user", {"-u", "nell", "-p", "Nell#3"}, "", true);
    EXPECT_EQ(again.code, 2);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "user: Error 0x303: User with the name [nell] already exists\n");
}

}  // namespace close_failure_test
