#pragma once
// The messages of an index browse as message classes (fields in
// xmlmsg/BrowseFields.h), and the registrations that make the browse types
// known to the layer.

#include <utility>

#include "xmlmsg/BrowseFields.h"
#include "xmlmsg/HNMessageBase.h"

namespace databrowse {

class BrowseRequest : public HNMessageBase {
public:
    BrowseRequest() : HNMessageBase(xmlmsg::browse::kRequestType, xmlmsg::browse::kRequestSubtype) {}
};

class BrowseResponse : public HNMessageBase {
public:
    BrowseResponse() : HNMessageBase(xmlmsg::browse::kResponseType, xmlmsg::browse::kResponseSubtype) {}
    explicit BrowseResponse(HNMessageBase&& message) : HNMessageBase(std::move(message)) {}
};

class BrowseData : public HNMessageBase {
public:
    BrowseData() : HNMessageBase(xmlmsg::browse::kDataType, xmlmsg::browse::kDataSubtype) {}
    explicit BrowseData(HNMessageBase&& message) : HNMessageBase(std::move(message)) {}
};

class BrowseResponseList : public HNMessageBase {
public:
    BrowseResponseList()
        : HNMessageBase(xmlmsg::browse::kResponseListType, xmlmsg::browse::kResponseListSubtype) {}
};

void RegisterSubsystem();

}  // namespace databrowse

namespace EVGui {
void RegisterSubsystem();
}

namespace Indexing {
void RegisterSubsystem();
}
