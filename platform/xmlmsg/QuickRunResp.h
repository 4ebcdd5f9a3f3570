#pragma once
// The reply of the quick-run process to its requestor: the error code and
// text of a failed run, the process id of the started program, the status
// word its wait reported and its captured output.

#include <cstdint>

#include "xmlmsg/HNMessageBase.h"

namespace xmlmsg::quickrun {

constexpr int kReplyType = 30;
constexpr int kReplySubtype = 371;
constexpr uint32_t kReplyClass = 0x1e09fe6e;
constexpr FieldAddress kErrorCode{1, 1, 0x9cb015};
constexpr FieldAddress kErrorText{2, 2, 0xb7ecdf};
constexpr FieldAddress kProcessId{3, 6, 0x3167aa};
constexpr FieldAddress kExitStatus{4, 7, 0x87bfba};
constexpr FieldAddress kOutput{5, 8, 0x747c0};

}  // namespace xmlmsg::quickrun

namespace App {

class QuickRunResp : public HNMessageBase {
public:
    QuickRunResp() : HNMessageBase(xmlmsg::quickrun::kReplyType, xmlmsg::quickrun::kReplySubtype) {}
};

}  // namespace App
