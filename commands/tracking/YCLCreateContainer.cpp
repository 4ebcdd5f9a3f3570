// ycreate container: creates a container with its capacity, tracking id and
// description.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

struct ContainerArgs {
    std::string name;
    int capacity = 0;
    std::string trackingId;
    std::string description;
};

// The help marks -cap as required; without it the capacity is 0.
const RecordFields<ContainerArgs>& Fields() {
    static const RecordFields<ContainerArgs> fields{{
        {.option = "container", .label = "\nContainer Name:[", .field = &ContainerArgs::name,
         .help = {"containername", "Container name to be created"}},
        {.option = "cap", .label = "Capacity:[", .field = &ContainerArgs::capacity,
         .kind = FieldKind::StoredNumber, .what = "Container capacity", .valueNeeded = true,
         .help = {"capacity", "Container capacity"}},
        {.option = "track", .label = "Container Tracking ID:[", .field = &ContainerArgs::trackingId,
         .help = Optional({"trackingid", "Container tracking id"})},
        {.option = "desc", .label = "Description:[", .field = &ContainerArgs::description,
         .help = Optional({"description", "Container description"}), .ending = "]"},
    }};
    return fields;
}

const CreateWords kWords{
    .description = "Creates a new container",
    .shown = {"hs", "container", "cap", "track", "desc", "tf", "tk", "h"},
    .inputLevel = 10,
    .name = "Container name",
    .nameLimit = 63,
    .tooLongName = "Container name",
    .duplicate = "Duplicate container name %S",
    .created = "Created container successfully.\n",
    .createdLog = "Created container [%s] successfully.",
};

}  // namespace

int yclCreateContainer(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                       int argc) {
    CommandFrame frame("container", args, mode, out, argvMode, argv, argc);
    ContainerArgs container;
    return CreateCommand<Containers>(frame, container, Fields(), kWords, [&](_YSetContainerParameters& request) {
        request.operation = kTrackingCreate;
        request.capacity = container.capacity;
        return Copied(
            CopyField(frame.out, request.trackingId, container.trackingId, "Container tracking id") &&
            CopyField(frame.out, request.description, container.description, "Container description"));
    });
}
