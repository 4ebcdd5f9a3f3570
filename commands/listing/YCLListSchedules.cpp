// ylist schedule: how many backup, restore and administration jobs are
// scheduled in each hour of the week, as a grid of weekday and hour in which
// the slots the Hubserve does not answer hold zeros.

#include <cstdio>

#include "sdk/YSDK.h"
#include "services/CommandFrame.h"
#include "ycommand/Commands.h"

namespace {

const char* const listDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr int kAny = -1;

struct SlotLabel {
    char text[16];
};

SlotLabel LabelOf(int day, int hour) {
    SlotLabel label;
    std::snprintf(label.text, sizeof label.text, "%s %02d", listDays[day], hour);
    return label;
}

// Inserts the row of one built slot: the first record with exactly that
// label, or the label with three zeros.
void InsertSlot(OutputFormatter& formatter, int position, int day, int hour, const SdkArray<_YScheduleInfo>& slots) {
    const SlotLabel label = LabelOf(day, hour);
    for (const _YScheduleInfo& slot : slots) {
        if (slot.slotLabel == label.text) {
            formatter.InsertRow(position, slot.slotLabel.c_str(), slot.backupJobs, slot.restoreJobs, slot.adminJobs);
            return;
        }
    }
    formatter.InsertRow(position, label.text, 0, 0, 0);
}

// Reads a number option; one outside 0 to highest ends the command with the
// error and code 1.
Stop ReadInRange(CommandFrame& frame, int& value, int highest, int error, const char* message) {
    frame.parser->getArgument(value);
    if (value >= 0 && value <= highest) return kGoOn;
    frame.out.DisplayError(error, message, value);
    return StopWith(kUsageError);
}

}  // namespace

int yclListSchedules(std::string args, YAPI_OutputMode mode, std::string* out, bool argvMode, char** argv,
                int argc) {
    CommandFrame frame("schedule", args, mode, out, argvMode, argv, argc);
    _YGetSchedulesParameters request;
    const auto day = [&] {
        return ReadInRange(frame, request.dayOfWeek, 6, kErrInvalidDay, "Invalid Day %d - Not within Range 0 - 6");
    };
    const auto hour = [&] {
        return ReadInRange(frame, request.hour, 23, kErrInvalidHour, "Invalid Hour %d - Not within Range 0 - 23");
    };
    if (Stop stop = frame.ReadOptions(
            {"Lists weekly and daily schedules",
             {Option::Hubserver(), {"day", day, Optional({"weekday", "Week day (0-Sunday ... 6-Saturday)"})},
              {"hour", hour, Optional({"hour", "Hour (0-23)"})}, Option::TokenFile(), Option::Token(),
              Option::Help()}}))
        return stop.code();
    if (Stop stop = frame.Open()) return stop.code();
    SdkArray<_YScheduleInfo> slots;
    if (Stop stop = Listed(frame.out, YSDKGetSchedules(&request, &slots.items, &slots.count), slots)) return stop.code();
    if (Stop stop = frame.Close()) return stop.code();

    OutputFormatter& formatter = frame.out;
    formatter.SetColumn(0, "DAY & HOUR", COL_TEXT, 30, true);
    formatter.SetColumn(1, "BACKUPJOBS", COL_INT, 15, true);
    formatter.SetColumn(2, "RESTOREJOBS", COL_INT, 15, true);
    formatter.SetColumn(3, "ADMINJOBS", COL_INT, 15, true);
    const bool anyDay = request.dayOfWeek == kAny;
    const bool anyHour = request.hour == kAny;
    if (anyDay && anyHour) {
        // Each earlier day's 24 rows go in front of the later days' rows.
        for (int day = 6; day >= 0; --day)
            for (int hour = 0; hour < 24; ++hour) InsertSlot(formatter, hour, day, hour, slots);
    } else if (anyDay) {
        for (int day = 0; day < 7; ++day) InsertSlot(formatter, day, day, request.hour, slots);
    } else if (anyHour) {
        for (int hour = 0; hour < 24; ++hour) InsertSlot(formatter, hour, request.dayOfWeek, hour, slots);
    } else {
        for (int i = 0; i < slots.size(); ++i) {
            const _YScheduleInfo& slot = slots.items[i];
            formatter.InsertRow(i, slot.slotLabel.c_str(), slot.backupJobs, slot.restoreJobs, slot.adminJobs);
        }
    }
    formatter.Print();
    return kSuccess;
}
