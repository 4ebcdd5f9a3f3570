#pragma once
// The verbs of ysdkadmin, the stand-in Hubserve's admin tool: the one list of
// them. The tool knows a verb only by its row here and prints its help from
// the rows; a row says how the verb's words name rows of the store.

#include <string_view>

namespace ysdkadmin {

// How a verb's words name rows of the store by their names, as every road of
// the stand-in does (ysdk/Names.h).
enum class Naming {
    None,    // by no name: by ids, or nothing of the Hubcell (the host, a file, a call)
    Reads,   // rows it only reads: the twin spelled as given, else the last twin (findNamed)
    ActsOn,  // a row it changes or acts as: as Reads, but several twins none of which is
             // spelled as given are refused as ambiguous (AmongTwins::Refuse)
    Makes,   // a row it makes: a name any row of the kind holds, in any case or spelling,
             // is refused as taken (requireNameFree)
};

struct Verb {
    std::string_view word;
    Naming naming;
    std::string_view help;  // its lines of the tool's help, each ended by a line end
};

inline constexpr Verb kVerbs[] = {
    {"create", Naming::None, "  create <host>                  create the store of a Hubserve host\n"},
    {"load", Naming::None,
     "  load <host> <file.sql>         load a Hubcell from an SQL fixture file; references are checked\n"
     "                                 when it ends, and nothing is loaded when one names no row or a\n"
     "                                 name or barcode the Hubserve would refuse (a control character,\n"
     "                                 text that is not UTF-8, too long), when it gives a second medium\n"
     "                                 a barcode (both media are named), or when the store it leaves\n"
     "                                 would break an invariant (see check) or lose a job in flight\n"
     "                                 (each invariant is named with its first rows); each row it keeps\n"
     "                                 as a twin of another's name, and each medium the fixture marks as\n"
     "                                 a kept barcode twin, is printed (\"kept twin: <table> row <id>\n"
     "                                 <name>\")\n"},
    {"adduser", Naming::Makes,
     "  adduser <host> <user> [-admin] add a user; the password is the first line of standard input\n"},
    {"signin", Naming::ActsOn,
     "  signin <host> <user> [-instance <name>] [-minutes <n>]\n"
     "                                 open a session for the user and write it as the default token\n"
     "                                 of the installation instance (Instance001 unless given)\n"},
    {"revoke", Naming::ActsOn, "  revoke <host> <user>           end every session of the user\n"},
    {"addgroup", Naming::Makes, "  addgroup <host> <group>        add a user group\n"},
    {"user", Naming::Reads,
     "  user <host> <user>             print what no listing shows of a user: full name, e-mail,\n"
     "                                 description lines, whether the login is enabled, the password\n"
     "                                 aging days and the user's groups, one per line\n"},
    {"fault", Naming::None,
     "  fault <host> <call> <code|null> [-from <k>] [-times <n>]\n"
     "                                 make a call answer an error code, or null (a listing a null\n"
     "                                 array, a DR backup or data aging no job), from its k-th call\n"
     "                                 on (counted from now), for n calls or without end\n"},
    {"clearfaults", Naming::None, "  clearfaults <host> [<call>]    remove the faults of one call, or all faults\n"},
    {"trace", Naming::None,
     "  trace <host> on|off            journal every call from now on, or stop journalling (the default)\n"},
    {"journal", Naming::None, "  journal <host>                 print the journal of calls, one call per line\n"},
    {"clearjournal", Naming::None, "  clearjournal <host>            empty the journal\n"},
    {"jobstate", Naming::None,
     "  jobstate <host> <jobid> <state>\n"
     "                                 move a job to a state: Running, Pending, Waiting, Suspended,\n"
     "                                 Queued, or the finished Completed, Failed, Killed\n"},
    {"archived", Naming::None,
     "  archived <host> <sp|spcopy|backupset|client> <id> <bits>\n"
     "                                 mark an entity as holding data that deleting it would prune:\n"
     "                                 bit 1 archiver jobs, bit 2 reference copy jobs (0 removes the mark)\n"},
    {"drpolicy", Naming::ActsOn,
     "  drpolicy <host> <policy>       set the storage policy the Hubserve writes its DR backups to (its\n"
     "                                 primary copy); without one a DR backup is refused\n"},
    {"cleardrpolicy", Naming::None, "  cleardrpolicy <host>           clear the DR storage policy\n"},
    {"copies", Naming::None,
     "  copies <host> <jobid>          print the storage policy copies that hold a job's data:\n"
     "                                 policy and copy, tab-separated, one copy a line\n"},
    {"mounts", Naming::None,
     "  mounts <host>                  print every snapshot volume: volume id, job id, mounted or\n"
     "                                 unmounted, host and path, tab-separated, one volume a line\n"},
    {"retention", Naming::None,
     "  retention <host> <jobid>       print the storage policy copies a job is retained on:\n"
     "                                 policy, copy and the date it is kept until, or \"infinite\"\n"},
    {"subclient", Naming::Reads,
     "  subclient <host> <id>          print a subclient's content and settings, one per line\n"
     "  subclient <host> <client> <datapod type> <instance> <backupset> <subclient>\n"
     "                                 the same of a subclient named as the tools name it, its Datapod by\n"
     "                                 its type number (29 for Y_LINUX_FS, 33 for Y_WINDOWS_FS)\n"},
    {"encryption", Naming::None,
     "  encryption <host> <clientid>   print a client's encryption properties, one per line (\"not set\"\n"
     "                                 for a setting never given), and whether it has a pass-phrase\n"},
    {"check", Naming::None,
     "  check <host>                   check the store against its invariants: print each that breaks\n"
     "                                 (\"broken: <invariant>: <what holds>\"), below it the rows that\n"
     "                                 break it, one a line, then whether ysdkadmin repair mends them\n"
     "                                 (\"mended by: ysdkadmin repair <host>\") or what to do about the\n"
     "                                 rows no repair mends (\"no repair mends <n> of them: <what to do>\");\n"
     "                                 exit 2 when any breaks\n"},
    {"repair", Naming::None,
     "  repair <host>                  run the repair of every invariant: print each row it mended\n"
     "                                 (\"repaired: <invariant>: <row>\"), then what still breaks as check\n"
     "                                 prints it, with what to do; exit 2 when any still breaks. A build\n"
     "                                 newer than the one that last wrote a store repairs it when it opens\n"
     "                                 it; every command prints what that repair mended on standard error\n"},
};

// The row of a verb; null for a word that is none.
constexpr const Verb* verbNamed(std::string_view word) {
    for (const Verb& verb : kVerbs)
        if (verb.word == word) return &verb;
    return nullptr;
}

}  // namespace ysdkadmin
