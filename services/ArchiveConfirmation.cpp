#include "services/ArchiveConfirmation.h"

#include <strings.h>

#include "kslib/YEvDebug.h"
#include "sdk/YSDK.h"

namespace {

struct FieldPlace {
    int index;
    int field;
    uint32_t id;
};

FieldPlace PlaceOf(EntityField field) {
    switch (field) {
    case EntityField::Type: return {0, 0, 0xb7bb66};
    case EntityField::BackupSetId: return {8, 20, 0xd1089b};
    case EntityField::BackupSetName: return {9, 21, 0xb3960b};
    case EntityField::AgentTypeName: return {15, 39, 0xaa704c};
    case EntityField::ClientId: return {17, 47, 0x253646};
    case EntityField::ClientName: return {18, 48, 0xb304f6};
    case EntityField::CopyId: return {37, 100, 0x40af70};
    case EntityField::CopyName: return {38, 101, 0xd4dba0};
    case EntityField::StoragePolicyId: return {39, 105, 0xa32588};
    case EntityField::StoragePolicyName: return {40, 106, 0x722bb8};
    }
    return {0, 0, 0};
}

constexpr int kAnswerSize = 256;
constexpr const char* kArchiverPrompt =
    "Deleting this entity will result in pruning archiver jobs. \nTo confirm this action ,type yes or no";
constexpr const char* kReferenceCopyPrompt =
    "Deleting this entity will result in pruning Reference Copy jobs. New reference copy jobs may not run on "
    "associated reference copy subclients. \nTo confirm this action ,type yes or no";
constexpr const char* kReadFailed = "Error: Failed to read user option\n";

// Reads until the operator types yes or no, in any case; any other line asks
// again. A read that gives no line, an empty one included, fails.
Confirmation AskOnce(OutputFormatter& out, YKsConsole& console, const char* prompt) {
    char answer[kAnswerSize] = {};
    for (;;) {
        if (!ReadTypedAnswer(out, console, answer, kAnswerSize, prompt)) {
            g_evDebug.debugLvl(0, "%s", kReadFailed);
            return Confirmation::Failed;
        }
        g_evDebug.debugLvl(1, "User Option:[%s]", answer);
        if (strcasecmp(answer, "yes") == 0) return Confirmation::Confirmed;
        if (strcasecmp(answer, "no") == 0) return Confirmation::Declined;
        out.SPrintf("Invalid input please enter yes or no\n");
    }
}

}  // namespace

void SetEntityField(KsEntities::GenericEntity& entity, EntityField field, int64_t value) {
    const FieldPlace place = PlaceOf(field);
    entity.setint64(place.index, place.field, value, KsEntities::kGenericEntityClass, place.id);
}

void SetEntityField(KsEntities::GenericEntity& entity, EntityField field, const std::string& value) {
    const FieldPlace place = PlaceOf(field);
    entity.setstring(place.index, place.field, value, KsEntities::kGenericEntityClass, place.id);
}

bool ReadTypedAnswer(OutputFormatter& out, YKsConsole& console, char* answer, int size, const char* prompt) {
    if (console.Read(answer, size, prompt, false) > 0) return true;
    out.SPrintf("%s", kReadFailed);
    return false;
}

bool CheckArchivedData(OutputFormatter& out, ArchiveConfirmation& step) {
    step.result = 0;
    if (YSDKResult code = YSDKArchiveDataExistanceCheck(step.entities, &step.result)) {
        ReportSdkError(out, code);
        return false;
    }
    return true;
}

Confirmation AskArchivedData(OutputFormatter& out, ArchiveConfirmation& step, uint32_t asked) {
    const struct {
        ArchivedDataBits bit;
        const char* prompt;
    } questions[] = {{kArchiverJobs, kArchiverPrompt}, {kReferenceCopyJobs, kReferenceCopyPrompt}};
    for (const auto& question : questions) {
        if (!(asked & question.bit) || !(step.result & question.bit)) continue;
        const Confirmation answer = AskOnce(out, step.console, question.prompt);
        if (answer != Confirmation::Confirmed) return answer;
    }
    return Confirmation::Confirmed;
}

Confirmation ConfirmArchivedDataDeletion(OutputFormatter& out, ArchiveConfirmation& step, uint32_t asked) {
    if (!CheckArchivedData(out, step)) return Confirmation::Failed;
    return AskArchivedData(out, step, asked);
}
