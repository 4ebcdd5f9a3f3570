// ysdkadmin: administration of the stand-in Hubserve stores.
// Exit status: 0 success, 1 usage error, 2 failure.

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "kslib/PlainText.h"
#include "kslib/Platform.h"
#include "tools/AdminVerbs.h"
#include "ysdk/Admin.h"
#include "ysdk/TokenFile.h"

namespace {

constexpr int kUsageError = 1;
constexpr int kFailure = 2;

// The help: what the tool does, then each verb's lines, in the list's order.
std::string usage() {
    std::string text =
        "usage: ysdkadmin <command> [arguments]\n"
        "Administers the stand-in Hubserve stores under $YCOMMAND_HOME/hubserve.\n"
        "\n";
    for (const ysdkadmin::Verb& verb : ysdkadmin::kVerbs) text += verb.help;
    return text + "  --help                         print this text\n";
}

// An error quotes what was typed or stored: its control characters, and its
// bytes that are no UTF-8, are shown escaped wherever it goes, as the tools
// show theirs.
void showError(const std::string& message) { std::cerr << "ysdkadmin: " << kslib::escapeControls(message) << "\n"; }

int usageError(const std::string& message) {
    showError(message);
    std::cerr << usage();
    return kUsageError;
}

int finish(const ysdk::admin::Status& status) {
    if (status.ok()) return 0;
    showError(status.message);
    return kFailure;
}

// A whole number (decimal, or hexadecimal with 0x); false for anything else.
bool parseNumber(const std::string& text, int64_t* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long number = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0') return false;
    *value = number;
    return true;
}

// Options after the positional words: "-name value" pairs and bare flags.
struct Options {
    std::vector<std::string> words;
    bool admin = false;
    std::string instance;
    std::string minutes, from, times;
};

bool readOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-admin") {
            options->admin = true;
            continue;
        }
        std::string* value = arg == "-instance" ? &options->instance
                             : arg == "-minutes" ? &options->minutes
                             : arg == "-from"    ? &options->from
                             : arg == "-times"   ? &options->times
                                                 : nullptr;
        if (value) {
            if (i + 1 == args.size()) {
                *error = "option " + arg + " needs a value";
                return false;
            }
            *value = args[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            *error = "unknown option " + arg;
            return false;
        } else {
            options->words.push_back(arg);
        }
    }
    return true;
}

// A stored text as the tool prints it in a field: as it is, so that a path
// copied from the output is the stored path, but for its control characters
// (a tab, a line end among them) and its bytes that are no UTF-8, escaped as
// its errors show them, so that a line holds each field whole and nothing
// acts on a terminal.
std::string escaped(const std::string& text) { return kslib::escapeControls(text); }

int printJournal(const std::string& host) {
    std::vector<ysdk::admin::JournalEntry> entries;
    ysdk::admin::Status status = ysdk::admin::readJournal(host, &entries);
    if (!status.ok()) return finish(status);
    bool tracing = false;
    status = ysdk::admin::readTracing(host, &tracing);
    if (!status.ok()) return finish(status);
    if (!tracing)
        std::fprintf(stderr, "ysdkadmin: tracing is off for %s: calls are not journalled (ysdkadmin trace %s on)\n",
                     host.c_str(), host.c_str());
    for (const auto& entry : entries) {
        std::printf("%" PRId64 "\t%s\tpid=%" PRId64 "\tanswer=0x%" PRIx64, entry.id, entry.call.c_str(), entry.pid,
                    static_cast<uint64_t>(entry.answer));
        for (const auto& field : entry.fields)
            std::printf("\t%s=%s", escaped(field.name).c_str(), escaped(field.value).c_str());
        std::printf("\n");
    }
    return 0;
}

int printJobCopies(const std::string& host, int64_t jobId) {
    std::vector<ysdk::copies::JobCopy> copies;
    ysdk::admin::Status status = ysdk::admin::jobCopies(host, jobId, &copies);
    if (!status.ok()) return finish(status);
    for (const auto& copy : copies)
        std::printf("%s\t%s\n", escaped(copy.policyName).c_str(), escaped(copy.copyName).c_str());
    return 0;
}

int printMounts(const std::string& host) {
    std::vector<ysdk::copies::SnapshotMount> mounts;
    ysdk::admin::Status status = ysdk::admin::snapshotMounts(host, &mounts);
    if (!status.ok()) return finish(status);
    for (const auto& mount : mounts)
        std::printf("%d\t%s\t%s\t%s\t%s\n", mount.volumeId, escaped(mount.jobId).c_str(),
                    mount.mounted ? "mounted" : "unmounted", escaped(mount.host).c_str(), escaped(mount.path).c_str());
    return 0;
}

int printRetention(const std::string& host, const std::string& job) {
    int64_t jobId = 0;
    if (!parseNumber(job, &jobId) || jobId < 1) return usageError("the job id needs a whole number of 1 or more");
    std::vector<ysdk::history::Retention> retention;
    ysdk::admin::Status status = ysdk::admin::readRetention(host, jobId, &retention);
    if (!status.ok()) return finish(status);
    for (const auto& kept : retention)
        std::printf("%s\t%s\t%s\n", escaped(kept.storagePolicy).c_str(), escaped(kept.copy).c_str(),
                    kept.retainUntil == 0 ? "infinite" : ysdk::history::localTimeText(kept.retainUntil).c_str());
    return 0;
}

int printSubclient(const std::string& host, int64_t id) {
    ysdk::subclients::SubclientRecord record;
    ysdk::admin::Status status = ysdk::admin::readSubclient(host, id, &record);
    if (!status.ok()) return finish(status);
    auto line = [](const char* name, const std::string& value) {
        std::printf("%s\t%s\n", name, escaped(value).c_str());
    };
    auto number = [&](const char* name, int64_t value) { line(name, std::to_string(value)); };
    number("id", record.id);
    number("backupSet", record.backupSetId);
    line("name", record.name);
    number("default", record.isDefault ? 1 : 0);
    line("storagePolicy", record.storagePolicy);
    line("description", record.description);
    for (const std::string& entry : record.content) line("content", entry);
    for (const std::string& database : record.databases) line("database", database);
    number("inherited", record.inherited);
    number("compression", record.compression);
    number("networkAgents", record.networkAgents);
    line("preBackup", record.preBackup);
    line("postBackup", record.postBackup);
    line("preScan", record.preScan);
    line("postScan", record.postScan);
    number("dataStreams", record.dataStreams);
    number("logStreams", record.logStreams);
    number("singleInstancing", record.singleInstancing);
    number("srmMark", record.srmMark);
    number("dataReaders", record.dataReaders);
    line("virtualServerContent", record.virtualServerContent);
    return 0;
}

int printClientEncryption(const std::string& host, int64_t id) {
    ysdk::encryption::ClientEncryption encryption;
    ysdk::admin::Status status = ysdk::admin::readClientEncryption(host, id, &encryption);
    if (!status.ok()) return finish(status);
    auto setting = [](const char* name, int value) {
        std::printf("%s\t%s\n", name,
                    value == ysdk::encryption::kNotSet ? "not set" : std::to_string(value).c_str());
    };
    setting("encryptData", encryption.encryptData);
    setting("cipher", encryption.cipher);
    setting("keyLength", encryption.keyLength);
    setting("restoreAccess", encryption.restoreAccess);
    setting("directMediaAccess", encryption.directMediaAccess);
    setting("syntheticFull", encryption.syntheticFull);
    // The sealed form stays in the store: whether there is one is what an operator needs.
    std::printf("passPhrase\t%s\n", encryption.sealedPassPhrase.empty() ? "none" : "set");
    return 0;
}

int printUser(const std::string& host, const std::string& user) {
    ysdk::users::UserDetails details;
    ysdk::admin::Status status = ysdk::admin::readUser(host, user, &details);
    if (!status.ok()) return finish(status);
    auto line = [](const char* name, const std::string& value) {
        std::printf("%s\t%s\n", name, escaped(value).c_str());
    };
    line("fullName", details.fullName);
    line("email", details.email);
    for (const std::string& text : details.description) line("description", text);
    line("loginEnabled", details.loginEnabled ? "yes" : "no");
    line("passwordAgingDays", std::to_string(details.passwordAgingDays));
    for (const std::string& group : details.groups) line("group", group);
    return 0;
}

// An invariant that breaks, its rows, and what mends them (check and repair).
void printBroken(const std::string& host, const ysdk::admin::BrokenInvariant& invariant) {
    std::printf("broken: %s: %s\n", invariant.name.c_str(), invariant.holds.c_str());
    // A row quotes stored values as they are: escaped wherever it goes, as a field.
    for (const std::string& row : invariant.rows) std::printf("    %s\n", kslib::escapeControls(row).c_str());
    if (invariant.mendedByRepair) std::printf("    mended by: ysdkadmin repair %s\n", host.c_str());
    if (!invariant.unmended.empty())
        std::printf("    no repair mends %zu of them: %s\n", invariant.unmended.size(), invariant.advice.c_str());
}

int reportBroken(const std::string& host, const std::vector<ysdk::admin::BrokenInvariant>& broken, size_t checked) {
    for (const auto& invariant : broken) printBroken(host, invariant);
    if (!broken.empty()) {
        std::fprintf(stderr, "ysdkadmin: %zu of %zu invariants of %s break\n", broken.size(), checked, host.c_str());
        return kFailure;
    }
    std::printf("All %zu invariants hold.\n", checked);
    return 0;
}

int checkStore(const std::string& host) {
    std::vector<ysdk::admin::BrokenInvariant> broken;
    size_t checked = 0;
    ysdk::admin::Status status = ysdk::admin::checkStore(host, &broken, &checked);
    if (!status.ok()) return finish(status);
    return reportBroken(host, broken, checked);
}

int repairStore(const std::string& host) {
    std::vector<std::string> mended;
    std::vector<ysdk::admin::BrokenInvariant> left;
    size_t checked = 0;
    ysdk::admin::Status status = ysdk::admin::repairStore(host, &mended, &left, &checked);
    if (!status.ok()) return finish(status);
    for (const std::string& row : mended) std::printf("repaired: %s\n", kslib::escapeControls(row).c_str());
    return reportBroken(host, left, checked);
}

int run(const std::string& command, const Options& options) {
    const std::vector<std::string>& w = options.words;
    auto needs = [&](size_t least, size_t most) { return w.size() >= least && w.size() <= most; };
    if (command == "create" && needs(1, 1)) return finish(ysdk::admin::createStore(w[0]));
    if (command == "load" && needs(2, 2)) {
        std::vector<std::string> twins;
        const ysdk::admin::Status status = ysdk::admin::loadHubcell(w[0], w[1], &twins);
        if (status.ok())
            for (const std::string& twin : twins) kslib::writeShown(stdout, "kept twin: " + twin + "\n");
        return finish(status);
    }
    if (command == "adduser" && needs(2, 2)) {
        std::string password;
        std::getline(std::cin, password);
        if (!password.empty() && password.back() == '\r') password.pop_back();
        if (password.empty()) return usageError("no password on standard input");
        return finish(ysdk::admin::addUser(w[0], w[1], password, options.admin));
    }
    if (command == "signin" && needs(2, 2)) {
        int64_t minutes = ysdk::kDefaultSessionSeconds / 60;
        if (!options.minutes.empty() && (!parseNumber(options.minutes, &minutes) || minutes < 1))
            return usageError("-minutes needs a whole number of 1 or more");
        if (!options.instance.empty()) KSPI_Focus::setFocus(options.instance);
        const int64_t seconds = minutes > INT64_MAX / 60 ? INT64_MAX : minutes * 60;
        ysdk::admin::Status status = ysdk::admin::signIn(w[0], w[1], seconds);
        if (status.ok()) kslib::writeShown(stdout, "Default token written to " + ysdk::defaultTokenPath() + "\n");
        return finish(status);
    }
    if (command == "revoke" && needs(2, 2)) return finish(ysdk::admin::revokeSessions(w[0], w[1]));
    if (command == "addgroup" && needs(2, 2)) return finish(ysdk::admin::addUserGroup(w[0], w[1]));
    if (command == "user" && needs(2, 2)) return printUser(w[0], w[1]);
    if (command == "fault" && needs(3, 3)) {
        ysdk::admin::Fault fault;
        fault.call = w[1];
        if (w[2] == "null")
            fault.nullArray = true;
        else if (!parseNumber(w[2], &fault.code) || fault.code == 0)
            return usageError("the fault needs a non-zero code or the word null");
        if (!options.from.empty() && (!parseNumber(options.from, &fault.fromCall) || fault.fromCall < 1))
            return usageError("-from needs a whole number of 1 or more");
        if (!options.times.empty() && (!parseNumber(options.times, &fault.times) || fault.times < 1))
            return usageError("-times needs a whole number of 1 or more");
        return finish(ysdk::admin::setFault(w[0], fault));
    }
    if (command == "clearfaults" && needs(1, 2))
        return finish(ysdk::admin::clearFaults(w[0], w.size() == 2 ? w[1] : ""));
    if (command == "trace" && needs(2, 2)) {
        if (w[1] != "on" && w[1] != "off") return usageError("trace needs on or off");
        return finish(ysdk::admin::setTracing(w[0], w[1] == "on"));
    }
    if (command == "journal" && needs(1, 1)) return printJournal(w[0]);
    if (command == "clearjournal" && needs(1, 1)) return finish(ysdk::admin::clearJournal(w[0]));
    if (command == "jobstate" && needs(3, 3)) {
        int64_t jobId = 0;
        if (!parseNumber(w[1], &jobId) || jobId < 1) return usageError("the job id needs a whole number of 1 or more");
        return finish(ysdk::admin::setJobState(w[0], jobId, w[2]));
    }
    if (command == "archived" && needs(4, 4)) {
        int64_t id = 0;
        int64_t bits = 0;
        if (!parseNumber(w[2], &id) || id < 1) return usageError("the entity id needs a whole number of 1 or more");
        if (!parseNumber(w[3], &bits) || bits < 0 || bits > 3) return usageError("the bits need a number from 0 to 3");
        return finish(ysdk::admin::markArchivedData(w[0], w[1], id, bits));
    }
    if (command == "drpolicy" && needs(2, 2)) {
        if (w[1].empty()) return usageError("drpolicy needs a storage policy name (cleardrpolicy clears it)");
        return finish(ysdk::admin::setDrStoragePolicy(w[0], w[1]));
    }
    if (command == "cleardrpolicy" && needs(1, 1)) return finish(ysdk::admin::setDrStoragePolicy(w[0], ""));
    if (command == "copies" && needs(2, 2)) {
        int64_t jobId = 0;
        if (!parseNumber(w[1], &jobId) || jobId < 1) return usageError("the job id needs a whole number of 1 or more");
        return printJobCopies(w[0], jobId);
    }
    if (command == "mounts" && needs(1, 1)) return printMounts(w[0]);
    if (command == "retention" && needs(2, 2)) return printRetention(w[0], w[1]);
    if (command == "subclient" && needs(2, 2)) {
        int64_t id = 0;
        if (!parseNumber(w[1], &id) || id < 1) return usageError("the subclient id needs a whole number of 1 or more");
        return printSubclient(w[0], id);
    }
    if (command == "subclient" && needs(6, 6)) {
        int64_t type = 0;
        if (!parseNumber(w[2], &type) || type < INT32_MIN || type > INT32_MAX)
            return usageError("the Datapod type needs a whole number, the catalogue's (29 for Y_LINUX_FS)");
        const ysdk::admin::SubclientNames names{w[1], static_cast<int>(type), w[3], w[4], w[5]};
        int64_t id = 0;
        if (ysdk::admin::Status found = ysdk::admin::findSubclient(w[0], names, &id); !found.ok()) return finish(found);
        return printSubclient(w[0], id);
    }
    if (command == "encryption" && needs(2, 2)) {
        int64_t id = 0;
        if (!parseNumber(w[1], &id) || id < 1) return usageError("the client id needs a whole number of 1 or more");
        return printClientEncryption(w[0], id);
    }
    if (command == "check" && needs(1, 1)) return checkStore(w[0]);
    if (command == "repair" && needs(1, 1)) return repairStore(w[0]);
    return usageError("unknown command or wrong number of arguments: " + command);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usageError("no command given");
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    // A verb is known by its row in the one list of verbs alone.
    if (!ysdkadmin::verbNamed(command)) return usageError("unknown command or wrong number of arguments: " + command);
    Options options;
    std::string error;
    if (!readOptions(std::vector<std::string>(argv + 2, argv + argc), &options, &error)) return usageError(error);
    const int code = run(command, options);
    // What opening a store repaired, as a build newer than the one that last wrote it opens it.
    for (const std::string& row : ysdk::admin::takeRepairsMade())
        std::fprintf(stderr, "ysdkadmin: repaired on opening: %s\n", kslib::escapeControls(row).c_str());
    return code;
}
