// ymodify container: renames a container and sends its capacity, tracking id
// and description, each as given (0 or empty when absent).

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

struct ContainerArgs {
    std::string name;
    std::string newName;
    bool newNameGiven = false;
    int capacity = 0;
    std::string trackingId;
    std::string description;
};

const RecordFields<ContainerArgs>& Fields() {
    static const RecordFields<ContainerArgs> fields{{
        {.option = "container", .label = "\nContainer Name:[", .field = &ContainerArgs::name,
         .help = {"container", "Container name"}},
        {.option = "track", .label = "Tracking ID:[", .field = &ContainerArgs::trackingId,
         .help = Optional({"trackingid", "Container tracking id"})},
        {.option = "cap", .label = "Capacity:[", .field = &ContainerArgs::capacity,
         .kind = FieldKind::StoredNumber, .what = "Container capacity", .valueNeeded = true,
         .help = Optional({"capacity", "Container capacity"}), .ending = "]"},
        {.option = "newname", .field = &ContainerArgs::newName, .help = Optional({"newname", "New container name"}),
         .take = TakeNewName<ContainerArgs>},
        {.option = "desc", .field = &ContainerArgs::description,
         .help = Optional({"description", "Container description"})},
    }};
    return fields;
}

const ModifyWords kWords{
    .description = "Modifies an existing container",
    .shown = {"hs", "container", "newname", "cap", "track", "desc", "tf", "tk", "h"},
    .inputLevel = 10,
    .name = "Container name",
    .nameLimit = 0,
    .tooLongName = "Container name",
    .newNameLimit = 63,
    .match = Match::Last,
    .notFound = "Container name %S is not found",
    .newNameInUse = "New container name is in use: %S",
    .modified = "Modified container successfully.\n",
    .modifiedLog = "Modified container [%s] successfully.",
};

}  // namespace

int yclModifyContainer(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("container", args, mode, out, argvMode, argv, argc);
    ContainerArgs container;
    return ModifyCommand<Containers>(
        frame, container, Fields(), kWords,
        [&](_YSetContainerParameters& request) {
            request.operation = kTrackingModify;
            request.capacity = container.capacity;
            return Copied(
                CopyField(frame.out, request.name, container.newName, "New container name") &&
                CopyField(frame.out, request.trackingId, container.trackingId, "Container tracking id") &&
                CopyField(frame.out, request.description, container.description, "Container description"));
        },
        [](_YSetContainerParameters&, const _YContainerInfo&) { return kGoOn; });
}
