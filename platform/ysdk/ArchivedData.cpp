#include "ysdk/ArchivedData.h"

#include <string>

#include "ysdk/Errors.h"
#include "ysdk/JobKinds.h"
#include "ysdk/JobRecords.h"

namespace ysdk::archived {

namespace {

// A kind of entity: its table, the column of archived_data that names it, and
// when a completed archive job j lies on the entity ?1.
struct Kind {
    std::string_view name;
    const char* table;
    const char* markColumn;
    const char* archiveJobOn;
};
constexpr Kind kKinds[] = {
    {"sp", "storage_policies", "policy_id",
     "EXISTS (SELECT 1 FROM job_copies h JOIN storage_policy_copies c ON c.id = h.copy_id "
     "WHERE h.job_id = j.id AND c.policy_id = ?1)"},
    {"spcopy", "storage_policy_copies", "copy_id",
     "EXISTS (SELECT 1 FROM job_copies h WHERE h.job_id = j.id AND h.copy_id = ?1)"},
    {"backupset", "backup_sets", "backup_set_id", "j.backup_set_id = ?1"},
    {"client", "clients", "client_id", "j.client_id = ?1"},
};

const Kind* kindNamed(std::string_view name) {
    for (const Kind& kind : kKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace

bool isKind(std::string_view kind) { return kindNamed(kind) != nullptr; }

YSDKResult mark(Store& store, std::string_view kindName, int64_t id, int64_t bits) {
    const Kind* kind = kindNamed(kindName);
    if (!kind || bits < 0 || bits > 3) return kCode<"BadRequest">;
    // The table and column names are the constants above, never input.
    WriteTransaction transaction(store);
    if (!transaction.begun()) return transaction.failure();
    {
        Statement entity(store.handle(), std::string("SELECT 1 FROM ") + kind->table + " WHERE id = ?1", {id});
        if (YSDKResult missing = firstRow(entity, kCode<"NoSuchEntity">)) return missing;
    }
    Statement remove(store.handle(), std::string("DELETE FROM archived_data WHERE ") + kind->markColumn + " = ?1",
                     {id});
    Statement insert(store.handle(),
                     std::string("INSERT INTO archived_data(") + kind->markColumn + ", bits) VALUES (?1, ?2)",
                     {id, bits});
    return remove.run() && (bits == 0 || insert.run()) && transaction.commit() ? 0 : kCode<"StoreFailure">;
}

YSDKResult bitsOf(Store& store, std::string_view kindName, int64_t id, uint32_t* bits) {
    const Kind* kind = kindNamed(kindName);
    if (!kind) return kCode<"BadRequest">;
    Statement query(store.handle(),
                    std::string("SELECT COALESCE((SELECT bits FROM archived_data WHERE ") + kind->markColumn +
                        " = ?1), 0) | EXISTS (SELECT 1 FROM jobs j WHERE lower(j.operation) = lower(?2) "
                        "AND " + jobs::isJobState("j.state", jobs::State::Completed) + " AND " + kind->archiveJobOn +
                        ")",
                    {id, std::string(kJobOperation<"Archive">)});
    if (YSDKResult failed = firstRow(query, kCode<"StoreFailure">)) return failed;
    *bits = static_cast<uint32_t>(query.integer(0));
    return 0;
}

}  // namespace ysdk::archived
