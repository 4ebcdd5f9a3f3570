#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xmlmsg/GenericEntity.h"
#include "xmlmsg/JobMessages.h"

namespace xml_message_test {

using namespace xmlmsg::jobs;
using OrvantaUtilities::YGetJobsRespMsg;
using OrvantaUtilities::YJob;

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Message type=\"6\" subtype=\"151\">\n"
    "  <Int index=\"1\" field=\"1\" id=\"0x2f71a4\">3</Int>\n"
    "  <List index=\"3\" field=\"3\" id=\"0x31dc56\">\n";
const std::string kTail =
    "  </List>\n"
    "  <Int index=\"4\" field=\"4\" id=\"0x5b1c07\">2</Int>\n"
    "</Message>\n";
const std::string kEmptyList = "  <List index=\"3\" field=\"3\" id=\"0x31dc56\"/>\n";
// Three jobs: plain texts; every kind of escaped text, a blank-only and an
// empty text, a negative number and a nested list; a job without fields.
const std::string kJobs[] = {
    "    <Message type=\"6\" subtype=\"150\">\n"
    "      <Int index=\"1\" field=\"1\" id=\"0x1d5a01\">11</Int>\n"
    "      <Text index=\"3\" field=\"6\" id=\"0x4dd60f\">Running</Text>\n"
    "    </Message>\n",
    "    <Message type=\"6\" subtype=\"150\">\n"
    "      <Int index=\"1\" field=\"1\" id=\"0x1d5a01\">-12</Int>\n"
    "      <Text index=\"3\" field=\"6\" id=\"0x4dd60f\">Pending</Text>\n"
    "      <Text index=\"4\" field=\"7\" id=\"0x39b7e4\">a &amp; b &lt;c&gt; \"d\" 'e'&#13;\n\tf&#1;</Text>\n"
    "      <Text index=\"5\" field=\"9\" id=\"0x4f0a6c\">  </Text>\n"
    "      <Text index=\"6\" field=\"10\" id=\"0x12c9d5\"/>\n"
    "      <List index=\"15\" field=\"20\" id=\"0x2b6d47\">\n"
    "        <Message type=\"6\" subtype=\"152\">\n"
    "          <Int index=\"1\" field=\"1\" id=\"0x3e8a15\">5</Int>\n"
    "        </Message>\n"
    "      </List>\n"
    "    </Message>\n",
    "    <Message type=\"6\" subtype=\"150\"/>\n",
};

std::string reply(const std::vector<int>& kept) {
    if (kept.empty()) return kHead.substr(0, kHead.rfind("  <List")) + kEmptyList + kTail.substr(kTail.find('\n') + 1);
    std::string text = kHead;
    for (int job : kept) text += kJobs[job];
    return text + kTail;
}

const std::string& status(const YJob& job) {
    return job.getstringByRef(kStatus.index, kStatus.field, kJobClass, kStatus.id);
}

TEST(XmlMessageTest, DecodingDroppingAndSerialisingKeepsEveryKeptElement) {
    const std::vector<std::vector<int>> keeps = {{0, 1, 2}, {0, 2}, {1}, {2}, {}};
    for (const std::vector<int>& keep : keeps) {
        YGetJobsRespMsg message;
        ASSERT_EQ(XMLDecoder().unSerialize(message, reply({0, 1, 2}), nullptr), 0);
        std::vector<YJob>* jobs = message.getlistobject<YJob>(kJobList.index, kJobList.field, kReplyClass,
                                                              kJobList.id, false);
        ASSERT_NE(jobs, nullptr);
        ASSERT_EQ(jobs->size(), 3u);
        size_t position = 0;
        for (int job = 0; job < 3; ++job) {
            if (std::find(keep.begin(), keep.end(), job) != keep.end())
                ++position;
            else
                jobs->erase(jobs->begin() + static_cast<long>(position));
        }
        std::string text;
        message.serialize(text, false);
        EXPECT_EQ(text, reply(keep)) << keep.size();
    }
}

TEST(XmlMessageTest, TextsReadBackByteForByte) {
    YGetJobsRespMsg message;
    ASSERT_EQ(message.unserialize(reply({0, 1, 2})), 0);
    std::vector<YJob>& jobs =
        *message.getlistobject<YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id, false);
    EXPECT_EQ(status(jobs[0]), "Running");
    EXPECT_EQ(jobs[1].getint64(kJobId.field, kJobClass, kJobId.id), -12);
    EXPECT_EQ(jobs[1].getstring(kPhase.field, kJobClass, kPhase.id), "a & b <c> \"d\" 'e'\r\n\tf\x01");
    EXPECT_EQ(jobs[1].getstring(kClientName.field, kJobClass, kClientName.id), "  ");
    EXPECT_TRUE(jobs[1].isSet(kAppName.index, kJobClass, kAppName.id));
    EXPECT_EQ(jobs[1].getstring(kAppName.field, kJobClass, kAppName.id), "");
    EXPECT_FALSE(jobs[2].isSet(kStatus.index, kJobClass, kStatus.id));
    EXPECT_EQ(message.getint64(kRunningCount.field, kReplyClass, kRunningCount.id), 2);
}

TEST(XmlMessageTest, BuiltMessagesSerialiseToTheForm) {
    YGetJobsRespMsg message;
    EXPECT_TRUE(message.setint64(kJobCount.index, kJobCount.field, 3, kReplyClass, kJobCount.id));
    EXPECT_TRUE(message.setint64(kRunningCount.index, kRunningCount.field, 2, kReplyClass, kRunningCount.id));
    std::vector<YJob>* jobs =
        message.getlistobject<YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id, true);
    ASSERT_NE(jobs, nullptr);
    YJob running;
    running.setstring(kStatus.index, kStatus.field, "Running", kJobClass, kStatus.id);
    running.setint64(kJobId.index, kJobId.field, 11, kJobClass, kJobId.id);
    jobs->push_back(running);
    std::string text;
    message.serialize(text, false);
    EXPECT_EQ(text, kHead + kJobs[0] + kTail);
    message.serialize(text, true);
    EXPECT_EQ(text, (kHead + kJobs[0] + kTail).substr(kHead.find('\n') + 1));
}

TEST(XmlMessageTest, AccessesOfAnotherClassOrFieldReadAsUnset) {
    YJob job;
    EXPECT_FALSE(job.setstring(kStatus.index, kStatus.field, "Running", kReplyClass, kStatus.id));
    EXPECT_FALSE(job.isSet(kStatus.index, kJobClass, kStatus.id));
    ASSERT_TRUE(job.setstring(kStatus.index, kStatus.field, "Running", kJobClass, kStatus.id));
    struct Case {
        const char* what;
        int index;
        int field;
        uint32_t classId;
        uint32_t fieldId;
        std::string value;
    } cases[] = {
        {"the field", kStatus.index, kStatus.field, kJobClass, kStatus.id, "Running"},
        {"another class", kStatus.index, kStatus.field, kReplyClass, kStatus.id, ""},
        {"another field identifier", kStatus.index, kStatus.field, kJobClass, kPhase.id, ""},
        {"another presence index", kPhase.index, kStatus.field, kJobClass, kStatus.id, ""},
        {"another field number", kStatus.index, kPhase.field, kJobClass, kStatus.id, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(job.getstringByRef(c.index, c.field, c.classId, c.fieldId), c.value) << c.what;
    EXPECT_EQ(job.getint64(kStatus.field, kJobClass, kStatus.id), 0);
    EXPECT_EQ(job.getlistobject<HNMessageBase>(kStatus.index, kStatus.field, kJobClass, kStatus.id, true), nullptr);
    EXPECT_EQ(job.getlistobject<HNMessageBase>(kReasons.index, kReasons.field, kJobClass, kReasons.id, false),
              nullptr);
}

TEST(XmlMessageTest, CopiesOwnTheirLists) {
    YGetJobsRespMsg original;
    ASSERT_EQ(original.unserialize(reply({0, 1, 2})), 0);
    YGetJobsRespMsg copy = original;
    copy.getlistobject<YJob>(kJobList.index, kJobList.field, kReplyClass, kJobList.id, false)->clear();
    std::string text;
    original.serialize(text, false);
    EXPECT_EQ(text, reply({0, 1, 2}));
}

TEST(XmlMessageTest, RefusedInputLeavesTheMessageUnchanged) {
    struct Case {
        const char* what;
        std::string text;
        int code;
    } cases[] = {
        {"a document type with an entity",
         "<!DOCTYPE Message [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n" +
             reply({0}).substr(kHead.find('\n') + 1),
         kXmlDoctypeRefused},
        {"a document type alone", "<!DOCTYPE Message>\n<Message type=\"6\" subtype=\"151\"/>", kXmlDoctypeRefused},
        {"not well formed", reply({0}).substr(0, 120), kXmlNotWellFormed},
        {"another message", "<Message type=\"6\" subtype=\"150\"/>", kXmlNotTheMessage},
        {"another root", "<Reply type=\"6\" subtype=\"151\"/>", kXmlNotTheMessage},
        {"an unknown field kind",
         "<Message type=\"6\" subtype=\"151\"><Bool index=\"1\" field=\"1\" id=\"1\"/></Message>",
         kXmlNotTheMessage},
        {"a field number twice",
         "<Message type=\"6\" subtype=\"151\"><Int index=\"1\" field=\"1\" id=\"1\">1</Int>"
         "<Int index=\"2\" field=\"1\" id=\"1\">2</Int></Message>",
         kXmlNotTheMessage},
        {"a number that is not one",
         "<Message type=\"6\" subtype=\"151\"><Int index=\"1\" field=\"1\" id=\"1\">1x</Int></Message>",
         kXmlNotTheMessage},
        {"an identifier that is not one",
         "<Message type=\"6\" subtype=\"151\"><Int index=\"1\" field=\"1\" id=\"one\">1</Int></Message>",
         kXmlNotTheMessage},
        {"text between fields", "<Message type=\"6\" subtype=\"151\">stray</Message>", kXmlNotTheMessage},
        {"a list element that is not a message",
         "<Message type=\"6\" subtype=\"151\"><List index=\"3\" field=\"3\" id=\"0x31dc56\"><Int/></List></Message>",
         kXmlNotTheMessage},
        {"two roots", "<Message type=\"6\" subtype=\"151\"/><Message type=\"6\" subtype=\"151\"/>", kXmlNotTheMessage},
        {"nothing", "", kXmlNotWellFormed},
    };
    for (const Case& c : cases) {
        YGetJobsRespMsg message;
        ASSERT_EQ(message.unserialize(reply({2})), 0);
        EXPECT_EQ(XMLDecoder().unSerialize(message, c.text, nullptr), c.code) << c.what;
        std::string text;
        message.serialize(text, false);
        EXPECT_EQ(text, reply({2})) << c.what;
    }
}

TEST(XmlMessageTest, AnUndeclaredEntityStaysText) {
    YJob job;
    ASSERT_EQ(job.unserialize("<Message type=\"6\" subtype=\"150\">"
                              "<Text index=\"3\" field=\"6\" id=\"0x4dd60f\">&xxe;</Text></Message>"),
              0);
    EXPECT_EQ(status(job), "&xxe;");
    std::string text;
    job.serialize(text, true);
    EXPECT_NE(text.find(">&amp;xxe;</Text>"), std::string::npos) << text;
}

TEST(XmlMessageTest, TheEntityMessageHasItsClass) {
    KsEntities::GenericEntity entity;
    EXPECT_EQ(entity.getType(), 18);
    EXPECT_EQ(entity.getSubtype(), 46);
    EXPECT_EQ(entity.getTagID(), KsEntities::kGenericEntityClass);
    ASSERT_TRUE(entity.setint64(17, 47, 4, KsEntities::kGenericEntityClass, 0x253646));
    ASSERT_TRUE(entity.setstring(18, 48, "linux01", KsEntities::kGenericEntityClass, 0xb304f6));
    std::vector<KsEntities::GenericEntity> entities{entity};
    entity.setint64(17, 47, 5, KsEntities::kGenericEntityClass, 0x253646);
    EXPECT_EQ(entities[0].getint64(47, KsEntities::kGenericEntityClass, 0x253646), 4);
    EXPECT_EQ(entities[0].getstring(48, KsEntities::kGenericEntityClass, 0xb304f6), "linux01");
    EXPECT_EQ(HNMessageBase(18, 46).getTagID(), KsEntities::kGenericEntityClass);
    EXPECT_EQ(HNMessageBase(99, 1).getTagID(), 0u);
}

}  // namespace xml_message_test
