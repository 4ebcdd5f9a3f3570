#include "services/AgentFamilies.h"

#include <algorithm>

namespace {

constexpr int kSqlServer[] = {4, 16, 70, 81};
constexpr int kOracle[] = {2, 22, 23, 80};
constexpr int kDb2[] = {37, 62, 103};
constexpr int kInformix[] = {3};
constexpr int kExchangeDatabase[] = {9, 15, 53};
constexpr int kExchange[] = {9, 15, 53, 8, 14, 35, 44, 45, 54, 55, 56, 57, 67, 68, 82};
constexpr int kFileSystem[] = {-1, 1, 11, 12, 13, 17, 18, 19, 20, 21, 29, 33, 34, 36, 38, 42, 43, 63, 64, 74, 86, 88};

}  // namespace

const AgentFamilyRow kAgentFamilies[7] = {
    {AgentFamily::SqlServer, kSqlServer},
    {AgentFamily::Oracle, kOracle},
    {AgentFamily::Db2, kDb2},
    {AgentFamily::Informix, kInformix},
    {AgentFamily::ExchangeDatabase, kExchangeDatabase},
    {AgentFamily::Exchange, kExchange},
    {AgentFamily::FileSystem, kFileSystem},
};

bool InAgentFamily(AgentFamily family, int appType) {
    for (const AgentFamilyRow& row : kAgentFamilies)
        if (row.family == family) return std::ranges::find(row.types, appType) != row.types.end();
    return false;
}
