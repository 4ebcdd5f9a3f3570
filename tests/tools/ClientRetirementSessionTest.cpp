// Clients retired, Datapods deleted and an instance moved by tool processes
// with answers scripted on standard input; later processes list the result.

#include <string>

#include "support/CommandTest.h"
#include "ysdk/Admin.h"

namespace client_retirement_session_test {

using ytest::Line;
using ytest::ProcessRun;
using ytest::runTool;

// Before the first yes, the question says what a later no to the archived-data question leaves behind.
const std::string kDeleteQuestion =
    "The client is deconfigured first, which cannot be undone: a no to the question about archived data that may "
    "follow leaves it deconfigured, not deleted.\n"
    "This command deconfigures and deletes the client, do you want to continue (y/n) ? [n]: \n";
const std::string kArchiverPrompt =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no: \n";

// `ylist client` of the test Hubcell with linux01 in the given state, and with or without mixed12.
std::string Clients(const char* linux01Active, bool withMixed12) {
    return Line({{"NAME", 12}, {"OS", 23}, {"ACTIVE", 10}}) + Line({{"----", 12}, {"--", 23}, {"------", 10}}) +
           Line({{"linux01", 12}, {"Linux 5.10 x86_64", 23}, {linux01Active, 10}}) +
           (withMixed12 ? Line({{"mixed12", 12}, {"Linux 3.10 x86_64", 23}, {"Yes", 10}}) : "") +
           Line({{"mixed13", 12}, {"Linux 4.18 x86_64", 23}, {"Yes", 10}}) +
           Line({{"oldhost", 12}, {"Solaris 10", 23}, {"No", 10}}) +
           Line({{"OLDHOST", 12}, {"Solaris 11", 23}, {"Yes", 10}}) +
           Line({{"winsrv01", 12}, {"Windows Server 2019", 23}, {"Yes", 10}});
}

class ClientRetirementSessionTest : public ytest::HubserveTest {};

TEST_F(ClientRetirementSessionTest, ClientsRetiredWithScriptedAnswersLeaveTheListing) {
    ASSERT_EQ(runTool("ylist", {"client"}).out, Clients("Yes", true));

    // Deconfigured only: still listed, not active, and its backups are
    // refused; the snapshot volume mounted on it is unmounted, and stays.
    ProcessRun deconfigured = runTool("ydelete", {"client", "-c", "linux01", "-deconfigure"}, "y\n");
    EXPECT_EQ(deconfigured.status, 0) << deconfigured.err;
    EXPECT_EQ(deconfigured.out, "Deconfigured the client successfully.\n");
    EXPECT_EQ(runTool("ylist", {"client"}).out, Clients("No", true));
    EXPECT_EQ(runTool("ysdkadmin", {"mounts", kHost}).out,
              "501\t1001\tunmounted\t\t\n"
              "502\t1001\tunmounted\t\t\n"
              "601\t1002\tunmounted\t\t\n");
    ProcessRun backup = runTool("yoperation", {"backup", "-c", "linux01", "-a", "Y_LINUX_FS", "-b",
                                               "defaultBackupSet", "-s", "home", "-t", "Y_FULL"});
    EXPECT_EQ(backup.status, 2);
    EXPECT_EQ(backup.err, "backup: " + ytest::kClientDeconfigured + "\n");

    // Archiver jobs rely on mixed12's data: "no" keeps it, deconfigured, and
    // says so, as a declined deletion; "yes" deletes it.
    ASSERT_TRUE(ysdk::admin::markArchivedData(kHost, "client", 4, 1).ok());
    ProcessRun kept = runTool("ydelete", {"client", "-c", "mixed12"}, "y\nno\n");
    EXPECT_EQ(kept.status, 3) << kept.err;
    EXPECT_EQ(kept.out, "The client stays deconfigured: it was not deleted.\n");
    EXPECT_EQ(kept.err, kDeleteQuestion + kArchiverPrompt);
    const std::string stillListed = runTool("ylist", {"client"}).out;
    EXPECT_NE(stillListed.find(Line({{"mixed12", 12}, {"Linux 3.10 x86_64", 23}, {"No", 10}})), std::string::npos)
        << stillListed;

    ProcessRun deleted = runTool("ydelete", {"client", "-c", "mixed12"}, "yes\nyes\n");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Deleted the client successfully.\n");
    EXPECT_EQ(deleted.err, kDeleteQuestion + kArchiverPrompt);
    EXPECT_EQ(runTool("ylist", {"client"}).out, Clients("No", false));
}

TEST_F(ClientRetirementSessionTest, ADatapodDeletedAndAnInstanceMovedAreListedSo) {
    ProcessRun moved = runTool("yoperation", {"move", "-sc", "winsrv01", "-sc", "linux01", "-a", "Y_ORACLE", "-i",
                                              "orcltest", "-dc", "mixed12"});
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out, "Move operation successful.\n");
    EXPECT_EQ(runTool("ylist", {"instance", "-c", "mixed12", "-a", "Y_ORACLE"}).out, Line({{"orcltest", 12}}));
    EXPECT_EQ(runTool("ylist", {"instance", "-c", "linux01", "-a", "Y_ORACLE"}).out, Line({{"ORCL", 8}}));

    ProcessRun deleted = runTool("ydelete", {"dataagent", "-c", "mixed12", "-a", "Y_ORACLE"}, "y\n");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "Deleted the Datapod successfully.\n");
    ProcessRun agents = runTool("ylist", {"dataagent", "-c", "mixed12"});
    EXPECT_EQ(agents.status, 0) << agents.err;
    EXPECT_EQ(agents.out.find("Oracle"), std::string::npos) << agents.out;
    ProcessRun instances = runTool("ylist", {"instance", "-c", "mixed12", "-a", "Y_ORACLE"});
    EXPECT_EQ(instances.status, 2);
    EXPECT_EQ(instances.err, "instance: Error 0x303: Datapod Y_ORACLE is not installed on the client\n");
}

}  // namespace client_retirement_session_test
