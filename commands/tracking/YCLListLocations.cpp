// ylist location: the export locations of the Hubcell with their types, in
// the Hubserve's order.

#include "commands/tracking/TrackingShapes.h"
#include "services/Lookups.h"
#include "ycommand/Commands.h"

int yclListLocations(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                     int argc) {
    CommandFrame frame("location", args, mode, out, argvMode, argv, argc);
    return ListCommand<Locations>(frame, "Lists down all the export locations configured in the hubcell",
                                  [](OutputFormatter& output, const SdkArray<_YLocationInfo>& locations) {
                                      output.SetColumn(0, "NAME", COL_TEXT4, 20, true);
                                      output.SetColumn(1, "TYPE", COL_TEXT4, 20, true);
                                      int row = 0;
                                      for (const _YLocationInfo& location : locations)
                                          output.InsertRow(row++, FieldText(location.name).c_str(),
                                                           GetLocationName(location.type));
                                      output.Print();
                                  });
}
