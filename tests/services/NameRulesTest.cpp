#include "services/NameRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace name_rules_test {

// A list of records of the names given, the ids counting from 1.
template <typename Record>
void FillRecords(SdkArray<Record>& records, std::initializer_list<const char*> names) {
    records.items = new Record[names.size()];
    records.count = static_cast<int32_t>(names.size());
    int i = 0;
    for (const char* name : names) {
        records.items[i].id = i + 1;
        std::strncpy(records.items[i].name, name, sizeof(records.items[i].name) - 1);
        ++i;
    }
}

struct FindCase {
    const char* typed;
    Match match;
    Names names;
    int index;
};

TEST(FindNamedTest, TakesTheRecordTheRuleSays) {
    // A kind that keeps no twins (schedule policies): each command's own
    // first or last. Two spellings of one name in other cases, one exact
    // spelling, a near miss.
    SdkArray<_YSchedulePolicyInfo> policies;
    FillRecords(policies, {"Web01", "web01", "WEB01", "web011", "db01", "DB01"});
    const FindCase cases[] = {
        {"web01", Match::First, Names::NoCase, 0},
        {"web01", Match::Last, Names::NoCase, 2},
        {"web01", Match::Last, Names::Exact, 1},
        {"wEb01", Match::Last, Names::Exact, -1},
        {"web01", Match::Last, Names::ExactFirst, 1},
        {"web01", Match::Last, Names::ExactPreferred, 1},
        {"Db01", Match::Last, Names::ExactFirst, kAmbiguousName},
        {"Db01", Match::First, Names::ExactPreferred, 4},
        {"Db01", Match::Last, Names::ExactPreferred, 5},
        {"db01", Match::Last, Names::ExactFirst, 4},
        {"web0", Match::Last, Names::NoCase, -1},
        {"web011", Match::First, Names::NoCase, 3},
        {"", Match::First, Names::NoCase, -1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(FindNamed(policies, c.typed, c.match, c.names), c.index)
            << c.typed << " match " << static_cast<int>(c.match) << " names " << static_cast<int>(c.names);
}

TEST(FindNamedTest, AKindThatKeepsTwinsTakesTheTwinSpelledAsTypedElseTheLast) {
    SdkArray<_YClientInfo> clients;
    FillRecords(clients, {"Web01", "web01", "WEB01", "web011", "db01", "DB01"});
    const FindCase cases[] = {
        // Spelled exactly as typed, whichever the command takes otherwise.
        {"web01", Match::First, Names::NoCase, 1},
        {"web01", Match::Last, Names::NoCase, 1},
        {"Web01", Match::Last, Names::NoCase, 0},
        {"web01", Match::Last, Names::ExactFirst, 1},
        {"web01", Match::First, Names::ExactPreferred, 1},
        {"db01", Match::Last, Names::ExactFirst, 4},
        // No twin spelled so: the last, even where the command takes the first.
        {"wEB01", Match::First, Names::NoCase, 2},
        {"wEB01", Match::Last, Names::NoCase, 2},
        {"Db01", Match::First, Names::NoCase, 5},
        {"Db01", Match::First, Names::ExactPreferred, 5},
        {"Db01", Match::Last, Names::ExactPreferred, 5},
        // A deletion refuses twins none of which is spelled so.
        {"Db01", Match::Last, Names::ExactFirst, kAmbiguousName},
        {"wEB01", Match::First, Names::ExactFirst, kAmbiguousName},
        // Exact names alone; a near miss; nothing typed.
        {"web01", Match::First, Names::Exact, 1},
        {"wEb01", Match::Last, Names::Exact, -1},
        {"web0", Match::Last, Names::NoCase, -1},
        {"WEB011", Match::First, Names::NoCase, 3},
        {"", Match::First, Names::NoCase, -1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(FindNamed(clients, c.typed, c.match, c.names), c.index)
            << c.typed << " match " << static_cast<int>(c.match) << " names " << static_cast<int>(c.names);
}

TEST(FindNamedTest, OneRecordInAnotherCaseIsNoAmbiguity) {
    SdkArray<_YClientInfo> clients;
    FillRecords(clients, {"Files01", "other"});
    EXPECT_EQ(FindNamed(clients, "FILES01", Match::Last, Names::ExactFirst), 0);
}

TEST(FindNamedTest, AnEmptyListFindsNothing) {
    const SdkArray<_YClientInfo> clients;
    EXPECT_EQ(FindNamed(clients, "web01", Match::First, Names::ExactFirst), -1);
}

TEST(SameNameTest, ComparesTheWholeFieldUpToItsEnd) {
    char field[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // filled to its end, no terminator
    EXPECT_TRUE(SameNameExactly(field, "abcdef"));
    EXPECT_FALSE(SameNameExactly(field, "abcdefg"));
    EXPECT_FALSE(SameNameExactly(field, "abcde"));
    EXPECT_TRUE(SameNameNoCase(field, "ABCDEF"));
    EXPECT_FALSE(SameNameExactly(field, "ABCDEF"));
}

}  // namespace name_rules_test
