#pragma once
// The archived-data confirmation of the deleting commands. Before a command
// deletes a storage policy, a copy, a client or a backup set, it describes the
// entities as entity messages, asks the SDK whether deleting them would prune
// data that archiver or reference copy jobs rely on, and for each kind of
// pruning it asks about that applies, has the operator type yes or no on the
// console. What a "no" means is the caller's (a code of 3, or 0 with the
// session closed).

#include <cstdint>
#include <string>
#include <vector>

#include "kslib/Console.h"
#include "services/CommandFrame.h"
#include "xmlmsg/GenericEntity.h"

// The fields of an entity message.
enum class EntityField {
    Type,
    BackupSetId,
    BackupSetName,
    AgentTypeName,
    ClientId,
    ClientName,
    CopyId,
    CopyName,
    StoragePolicyId,
    StoragePolicyName,
};

// The entity type codes of the deleting commands.
enum EntityType : int64_t {
    kClientEntity = 3,
    kBackupSetEntity = 6,
    kStoragePolicyEntity = 17,
    kCopyEntity = 18,
};

// The bits of the SDK's answer: deleting would prune archiver jobs, reference copy jobs.
enum ArchivedDataBits : uint32_t {
    kArchiverJobs = 0x1,
    kReferenceCopyJobs = 0x2,
};

void SetEntityField(KsEntities::GenericEntity& entity, EntityField field, int64_t value);
void SetEntityField(KsEntities::GenericEntity& entity, EntityField field, const std::string& value);

enum class Confirmation {
    Confirmed,  // go on and delete
    Declined,   // the operator answered no
    Failed,     // the check or the console failed; reported, the command ends with 2
};

// The state of the step for one command run: the console the command makes at
// its start, the entity message it fills and the list of the entities.
struct ArchiveConfirmation {
    YKsConsole console{true};
    KsEntities::GenericEntity entity;
    std::vector<KsEntities::GenericEntity> entities;
    uint32_t result = 0;  // the SDK's answer

    // Appends a copy of the entity message as it now stands.
    void AddEntity() { entities.push_back(entity); }
};

// Reads one typed answer into `answer` (size bytes), as every typed
// confirmation of a deletion reads it. A console that gives no line (the end
// of input, a read error, a line too long or holding a NUL byte), or an empty
// line, prints "Error: Failed to read user option" on the normal output and
// answers false: the command deletes nothing and ends with 2.
bool ReadTypedAnswer(OutputFormatter& out, YKsConsole& console, char* answer, int size, const char* prompt);

// Asks the SDK about the entity list; a failure is reported (its code and
// text) and answers false.
bool CheckArchivedData(OutputFormatter& out, ArchiveConfirmation& step);

// For each bit of `asked`, archiver first, that the SDK's answer holds, the
// operator types yes or no. Only a yes to each question confirms; an empty
// line or a console that cannot be read fails ("Error: Failed to read user
// option").
Confirmation AskArchivedData(OutputFormatter& out, ArchiveConfirmation& step, uint32_t asked);

// The whole step: the check, then the questions.
Confirmation ConfirmArchivedDataDeletion(OutputFormatter& out, ArchiveConfirmation& step, uint32_t asked);
