// ylist traction: the Tapetrail actions of the Hubcell with the policy each
// belongs to, in the Hubserve's order.

#include "commands/tracking/TrackingShapes.h"
#include "ycommand/Commands.h"

namespace {

// The list shape's family of Tapetrail actions, which are listed only.
struct TapetrailActions {
    using Record = _YTRActionInfo;
    static YSDKResult List(SdkArray<Record>& list) { return YSDKGetTRActions(&list.items, &list.count); }
};

}  // namespace

int yclListTRActions(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                     int argc) {
    CommandFrame frame("traction", args, mode, out, argvMode, argv, argc);
    return ListCommand<TapetrailActions>(frame, "Lists down all the export TRActions configured in the hubcell",
                                         [](OutputFormatter& output, const SdkArray<_YTRActionInfo>& actions) {
                                             output.SetColumn(0, "ACTIONID", COL_INT, 10, true);
                                             output.SetColumn(1, "POLICYNAME", COL_TEXT4, 64, true);
                                             int row = 0;
                                             for (const _YTRActionInfo& action : actions)
                                                 output.InsertRow(row++, action.id,
                                                                  FieldText(action.policyName).c_str());
                                             output.Print();
                                         });
}
