// ydelete shelf: deletes a media shelf given by name.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

int yclDeleteMediaShelf(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                        int argc) {
    CommandFrame frame("shelf", args, mode, out, argvMode, argv, argc);
    return DeleteCommand<MediaShelves>(frame, {
                                                  .description = "Deletes a MediaShelf",
                                                  .option = "shelf",
                                                  .help = {"MediaShelf", "Name of the MediaShelf to be deleted"},
                                                  .kind = "MediaShelf",
                                                  .deleted = "Deleted MediaShelf successfully.\n",
                                                  .deletedLog = "Deleted MediaShelf[%s] successfully.",
                                              });
}
