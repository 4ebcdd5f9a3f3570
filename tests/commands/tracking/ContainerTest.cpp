// ycreate container and ymodify container: the capacity, a whole number or
// refused, the fields a modification always sends, and the container it picks.

#include <string>
#include <utility>
#include <vector>

#include "commands/tracking/TrackingFixture.h"

namespace container_test {

using ytest::Error;
using ytest::Text;

const std::string kCreated = "Created container successfully.\n";
const std::string kModified = "Modified container successfully.\n";

class ContainerTest : public ytest::TrackingTest {};

TEST_F(ContainerTest, CreationSendsItsFields) {
    struct Case : ytest::RunCase {
        std::vector<std::pair<std::string, std::string>> sent;
    } cases[] = {
        {{"all the fields", " -container C1 -cap 12 -track TRK-9 -desc \"Grey crate\"", 0, {Text(kCreated)}},
         {{"operation", "1"}, {"container.name", "C1"}, {"capacity", "12"}, {"trackingId", "TRK-9"},
          {"description", "Grey crate"}}},
        {{"no -cap sends 0", " -container C2", 0, {Text(kCreated)}}, {{"capacity", "0"}}},
        {{"a capacity of 0", " -container C3 -cap 0", 0, {Text(kCreated)}}, {{"capacity", "0"}}},
        {{"the largest capacity", " -container C5 -cap 2147483647", 0, {Text(kCreated)}},
         {{"capacity", "2147483647"}}},
        // A capacity that is no number would store another capacity than the one meant.
        {{"a capacity without digits", " -container C6 -cap many", 1,
          {Error("container: Error 0x303: Invalid Container capacity many: a whole number is needed\n")}},
         {}},
        {{"a capacity of digits and letters", " -container C6 -cap 12abc", 1,
          {Error("container: Error 0x303: Invalid Container capacity 12abc: a whole number is needed\n")}},
         {}},
        {{"a capacity beyond the largest", " -container C6 -cap 2147483648", 1,
          {Error("container: Error 0x303: Invalid Container capacity 2147483648: a whole number is needed\n")}},
         {}},
        {{"a capacity with no value", " -container C6 -cap", 1,
          {Error("container: Error 0x302: Container capacity not specified\n")}},
         {}},
        {{"a tracking id that does not fit", " -container C4 -track " + std::string(1024, 't'), 1,
          {Error("container: Error 0x305: Container tracking id cannot be more than 1023 characters\n")}},
         {}},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclCreateContainer, c);
        expectNoCallOnUsageError(c);
        for (const auto& [field, value] : c.sent) EXPECT_EQ(lastSent("YSDKSetContainer", field), value) << c.what;
    }
    EXPECT_EQ(listed(yclListContainers),
              (std::vector<std::string>{"Box 1", "Crate", "CRATE", "C1", "C2", "C3", "C5"}));
}

TEST_F(ContainerTest, AModificationAlwaysSendsCapacityTrackingIdAndDescription) {
    const std::string name63(63, 'c');
    struct Case : ytest::RunCase {
        std::string id, name, capacity, trackingId, description;
    } cases[] = {
        {{"only the capacity: empty name, tracking id and description", " -container \"box 1\" -cap 30", 0,
          {Text(kModified)}},
         "1", "", "30", "", ""},
        {{"the exact name of the earlier of two", " -container Crate -track TRK-2", 0, {Text(kModified)}},
         "2", "", "0", "TRK-2", ""},
        {{"a name that only case twins bear: the later of them", " -container crate -desc Twin", 0,
          {Text(kModified)}},
         "3", "", "0", "", "Twin"},
        {{"a new name of 63 characters", " -container CRATE -newname " + name63, 0, {Text(kModified)}},
         "3", name63, "0", "", ""},
    };
    for (const Case& c : cases) {
        clearJournal();
        runOnce(yclModifyContainer, c);
        for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
                 {"operation", "3"}, {"container.id", c.id}, {"container.name", c.name}, {"capacity", c.capacity},
                 {"trackingId", c.trackingId}, {"description", c.description}})
            EXPECT_EQ(lastSent("YSDKSetContainer", field), value) << c.what << ": " << field;
    }
    EXPECT_EQ(listed(yclListContainers), (std::vector<std::string>{"Box 1", "Crate", name63}));
}

TEST_F(ContainerTest, ModificationRefusals) {
    const std::string usage =
        "Usage: container [-hs hubserver] -container container [-newname newname] [-cap capacity] "
        "[-track trackingid] [-desc description] [-tf tokenfile] [-tk token] [-h]\n" +
        ytest::kUsageHint;
    const ytest::RunCase cases[] = {
        {"no name", " -cap 3", 1, {Error("container: Error 0x302: Container name not specified\n"), Text(usage)}},
        {"no such container", " -container Barrel", 2,
         {Error("container: Error 0x303: Container name Barrel is not found\n")}},
        {"a rename to its own name in another case", " -container Crate -newname CRATE", 2,
         {Error("container: Error 0x303: New container name is in use: CRATE\n")}},
        {"a rename to its own name", " -container \"Box 1\" -newname \"Box 1\"", 2,
         {Error("container: Error 0x303: New container name is in use: Box 1\n")}},
        {"a new name of 64 characters", " -container Crate -newname " + std::string(64, 'c'), 1,
         {Error("container: Error 0x305: Container name cannot be more than 63 characters\n")}},
        {"a name of 64 characters is looked up", " -container " + std::string(64, 'c') + " -desc Long", 2,
         {Error("container: Error 0x303: Container name " + std::string(64, 'c') + " is not found\n")}},
        {"a capacity that is no number", " -container Crate -cap 1.5", 1,
         {Error("container: Error 0x303: Invalid Container capacity 1.5: a whole number is needed\n")}},
    };
    expectRuns(yclModifyContainer, cases, [&](const ytest::RunCase& c) {
        expectNoCallOnUsageError(c);
        EXPECT_TRUE(journal("YSDKSetContainer").empty()) << c.what;
    });
}

}  // namespace container_test
