// What one tool process changes in the client administration of the Hubcell,
// a later one lists: a client associated with a schedule policy, a client
// added to a client group.

#include <string>

#include "support/CommandTest.h"

namespace client_administration_session_test {

using ytest::ProcessRun;
using ytest::runTool;

class ClientAdministrationSessionTest : public ytest::HubserveTest {};

TEST_F(ClientAdministrationSessionTest, AClientAssociatedWithAPolicyIsListedUnderIt) {
    const std::string policies = ytest::Table({"Schedule Policy", "Agent Type", "Enabled/Disabled"},
                                              {{"Weekly Full", "Y_LINUX_FS", "Enabled"}});
    EXPECT_EQ(runTool("ylist", {"schedulepolicy", "-c", "mixed13"}).out, policies);
    ProcessRun associated =
        runTool("ymodify", {"schedulepolicy", "-o", "add", "-scp", "Daily Incremental", "-c", "mixed13"});
    EXPECT_EQ(associated.status, 0) << associated.err;
    EXPECT_EQ(associated.out, "Associated the entity with the Schedule policy successfully.\n");
    ProcessRun listed = runTool("ylist", {"schedulepolicy", "-c", "mixed13"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, ytest::Table({"Schedule Policy", "Agent Type", "Enabled/Disabled"},
                                       {{"Daily Incremental", "All Agent Types", "Enabled"},
                                        {"Weekly Full", "Y_LINUX_FS", "Enabled"}}));
    ProcessRun dissociated =
        runTool("ymodify", {"schedulepolicy", "-o", "remove", "-scp", "Daily Incremental", "-c", "mixed13"});
    EXPECT_EQ(dissociated.status, 0) << dissociated.err;
    EXPECT_EQ(dissociated.out, "Dissociated the entity with the Schedule policy successfully.\n");
    EXPECT_EQ(runTool("ylist", {"schedulepolicy", "-c", "mixed13"}).out, policies);
}

TEST_F(ClientAdministrationSessionTest, AClientAddedToAGroupIsListedAsItsMember) {
    EXPECT_EQ(runTool("ylist", {"client", "-cg", "Empty Group"}).out.find("winsrv01"), std::string::npos);
    ProcessRun added = runTool("ymodify", {"clientgroup", "-o", "add", "-c", "winsrv01", "-cg", "Empty Group"});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "ymodify clientgroup <add> operation successful.\n");
    ProcessRun listed = runTool("ylist", {"client", "-cg", "Empty Group"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, ytest::Line({{"NAME", 12}}) + ytest::Line({{"----", 12}}) + ytest::Line({{"winsrv01", 12}}));
}

}  // namespace client_administration_session_test
