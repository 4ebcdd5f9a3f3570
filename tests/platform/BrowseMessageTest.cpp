// The browse messages of the message layer: sub-messages in object fields,
// the element form of a browse request and what it refuses.

#include <gtest/gtest.h>

#include <string>

#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/GenericEntity.h"

namespace browse_message_test {

using namespace xmlmsg::browse;

HNMessageBase* OptionsOf(HNMessageBase& request, bool create) {
    return request.getObjectAccessor(true, create, kRequestOptions.index, kRequestOptions.field, kRequestClass,
                                     kRequestOptions.id, kRequestOptionsType, kRequestOptionsSubtype);
}

TEST(BrowseMessageTest, ObjectFieldsSerialiseAndReadBack) {
    databrowse::BrowseRequest request;
    EXPECT_EQ(OptionsOf(request, false), nullptr) << "unset and not created";
    HNMessageBase* options = OptionsOf(request, true);
    ASSERT_NE(options, nullptr);
    options->setint64(kRecurse.index, kRecurse.field, 1, kRequestOptionsClass, kRecurse.id);
    EXPECT_EQ(OptionsOf(request, false), options) << "the same sub-message again";
    EXPECT_EQ(request.getObjectAccessor(true, false, kRequestOptions.index, kRequestOptions.field, kRequestClass,
                                        kRequestOptions.id, kRequestOptionsType, kRequestOptionsSubtype + 1),
              nullptr)
        << "other type numbers";
    EXPECT_NE(request.getObjectAccessor(false, false, kRequestOptions.index, kRequestOptions.field, kRequestClass,
                                        kRequestOptions.id, 0, 0),
              nullptr)
        << "any type numbers without the check";
    EXPECT_EQ(request.getObjectAccessor(true, true, kRequestOptions.index, kRequestOptions.field, kRequestClass + 1,
                                        kRequestOptions.id, kRequestOptionsType, kRequestOptionsSubtype),
              nullptr)
        << "another class";

    std::string text;
    request.serialize(text, true);
    EXPECT_EQ(text,
              "<Message type=\"100\" subtype=\"92\">\n"
              "  <Object index=\"7\" field=\"7\" id=\"0x86869e\">\n"
              "    <Message type=\"100\" subtype=\"4\">\n"
              "      <Int index=\"2\" field=\"2\" id=\"0x10cee4\">1</Int>\n"
              "    </Message>\n"
              "  </Object>\n"
              "</Message>\n");
    databrowse::BrowseRequest copy = request;
    OptionsOf(request, false)->setint64(kRecurse.index, kRecurse.field, 0, kRequestOptionsClass, kRecurse.id);
    databrowse::BrowseRequest read;
    ASSERT_EQ(read.unserialize(text), 0);
    std::string again;
    read.serialize(again, true);
    EXPECT_EQ(again, text);
    copy.serialize(again, true);
    EXPECT_EQ(again, text) << "a copy owns its sub-message";
}

TEST(BrowseMessageTest, TheElementFormMapsToTheRequestFields) {
    databrowse::BrowseRequest request;
    ASSERT_EQ(request.unserialize(
                  "<databrowse_BrowseRequest opType=\"Find\">\n"
                  "  <entity _type_=\"0\" appName=\"Linux File System\" backupsetName=\"defaultBackupSet\" "
                  "clientName=\"linux01\" subclientName=\"home\" instanceName=\"i\"/>\n"
                  "  <paging pageSize=\"4294967295\" skipNode=\"3\"/><mode mode=\"4\"/>\n"
                  "  <paths path=\"/a\"/><paths path=\"/b\"/>\n"
                  "  <timeRange fromTime=\"5\" toTime=\"1331280338\"/><options recurse=\"1\" pathsArePatterns=\"0\"/>\n"
                  "</databrowse_BrowseRequest>"),
              0);
    const std::pair<xmlmsg::FieldAddress, int64_t> numbers[] = {
        {kRequestKind, kFindKind}, {kRequestPageSize, 4294967295LL}, {kRequestSkipNode, 3},
        {kRequestMode, kAllVersionsMode}, {kRequestFromTime, 5}, {kRequestToTime, 1331280338}};
    for (const auto& [at, value] : numbers) EXPECT_EQ(request.getint64(at.field, kRequestClass, at.id), value);
    HNMessageBase* entity = request.getObjectAccessor(true, false, kRequestEntity.index, kRequestEntity.field,
                                                      kRequestClass, kRequestEntity.id, KsEntities::kGenericEntityType,
                                                      KsEntities::kGenericEntitySubtype);
    ASSERT_NE(entity, nullptr);
    const std::pair<xmlmsg::FieldAddress, std::string> texts[] = {
        {KsEntities::kEntityClientName, "linux01"}, {KsEntities::kEntityAppName, "Linux File System"},
        {KsEntities::kEntityBackupSetName, "defaultBackupSet"}, {KsEntities::kEntitySubclientName, "home"},
        {KsEntities::kEntityInstanceName, "i"}};
    for (const auto& [at, value] : texts)
        EXPECT_EQ(entity->getstring(at.field, KsEntities::kGenericEntityClass, at.id), value);
    auto* paths = request.getlistobject<HNMessageBase>(kRequestPaths.index, kRequestPaths.field, kRequestClass,
                                                       kRequestPaths.id, false);
    ASSERT_NE(paths, nullptr);
    ASSERT_EQ(paths->size(), 2u);
    EXPECT_EQ((*paths)[1].getstring(kPathText.field, kPathClass, kPathText.id), "/b");
    EXPECT_EQ(OptionsOf(request, false)->getint64(kRecurse.field, kRequestOptionsClass, kRecurse.id), 1);
    EXPECT_TRUE(OptionsOf(request, false)->isSet(kPathsArePatterns.index, kRequestOptionsClass, kPathsArePatterns.id));
}

TEST(BrowseMessageTest, TheElementFormRefusesWhatItDoesNotHave) {
    const std::string kept = "<databrowse_BrowseRequest opType=\"Browse\"><mode mode=\"2\"/></databrowse_BrowseRequest>";
    struct Case {
        const char* what;
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"an unknown opType", "<databrowse_BrowseRequest opType=\"browse\"/>", kXmlNotTheMessage},
        {"an unknown root attribute", "<databrowse_BrowseRequest kind=\"3\"/>", kXmlNotTheMessage},
        {"an unknown element", "<databrowse_BrowseRequest><Paths path=\"/\"/></databrowse_BrowseRequest>",
         kXmlNotTheMessage},
        {"an unknown attribute", "<databrowse_BrowseRequest><mode Mode=\"2\"/></databrowse_BrowseRequest>",
         kXmlNotTheMessage},
        {"a number that is none", "<databrowse_BrowseRequest><mode mode=\"2x\"/></databrowse_BrowseRequest>",
         kXmlNotTheMessage},
        {"a repeated element", "<databrowse_BrowseRequest><mode mode=\"2\"/><mode mode=\"4\"/></databrowse_BrowseRequest>",
         kXmlNotTheMessage},
        {"text inside", "<databrowse_BrowseRequest>x<mode mode=\"2\"/></databrowse_BrowseRequest>", kXmlNotTheMessage},
        {"an element inside a child",
         "<databrowse_BrowseRequest><paging><mode mode=\"2\"/></paging></databrowse_BrowseRequest>", kXmlNotTheMessage},
        {"a prefix of the root's name", "<databrowse_Browse opType=\"Find\"/>", kXmlNotTheMessage},
        {"a document type", "<!DOCTYPE d><databrowse_BrowseRequest/>", kXmlDoctypeRefused},
        {"not well formed", "<databrowse_BrowseRequest>", kXmlNotWellFormed},
    };
    for (const Case& c : cases) {
        databrowse::BrowseRequest request;
        ASSERT_EQ(request.unserialize(kept), 0);
        EXPECT_EQ(request.unserialize(c.text), c.code) << c.what;
        EXPECT_EQ(request.getint64(kRequestMode.field, kRequestClass, kRequestMode.id), 2) << c.what << ": unchanged";
    }
    // Another message has no element form.
    databrowse::BrowseResponse response;
    EXPECT_EQ(response.unserialize("<databrowse_BrowseRequest/>"), kXmlNotTheMessage);
}

}  // namespace browse_message_test
