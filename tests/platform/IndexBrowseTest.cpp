// The index-browse stand-in: delivery to a sink (progress first, pages of
// files, a refusing sink, the quit flag), the index server client with its
// callback, and the browse host text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "idxbrowse/HostNames.h"
#include "idxbrowse/IdxBrowseClient.h"
#include "idxbrowse/IdxSrvClient.h"
#include "idxbrowse/IndexAnswer.h"
#include "support/Hubserve.h"

namespace index_browse_test {

using namespace xmlmsg::browse;

// Records the class and file count of every message; refuses from a given message on.
class Recorder : public IdxBrowseClientResp {
public:
    explicit Recorder(size_t refuseFrom = SIZE_MAX) : refuseFrom_(refuseFrom) {}
    bool processResp(HNMessageBase* message) override {
        seen.push_back({message->getTagID(), idxbrowse::filesOf(*message)});
        return seen.size() < refuseFrom_;
    }
    std::vector<std::pair<uint32_t, size_t>> seen;

private:
    size_t refuseFrom_;
};

class Answers : public I2::IdxBrowseResponseCallback {
public:
    explicit Answers(bool failFirst) : failFirst_(failFirst) {}
    CYeError ProcessResponse(databrowse::BrowseResponse& response) override {
        results.push_back(response.getint64(kResponseResult.field, kResponseClass, kResponseResult.id));
        reasons.push_back(response.getstring(kResponseReason.field, kResponseClass, kResponseReason.id));
        return failFirst_ ? CYeError(22, "stop") : CYeError::Success();
    }
    CYeError PreProcessIndexingRequest(databrowse::BrowseRequest&) override { return CYeError::Success(); }
    CYeError PostProcessResponse() override { return CYeError::Success(); }
    CYeError ProcessGenericResponse(HNMessageBase&) override { return CYeError::Success(); }
    bool CheckQuitFlag() override { return false; }
    std::vector<int64_t> results;
    std::vector<std::string> reasons;

private:
    bool failFirst_;
};

class IndexBrowseTest : public ytest::HubserveTest {
protected:
    void SetUp() override {
        HubserveTest::SetUp();
        ysdk::admin::Status status = ysdk::admin::loadHubcell(kHost, ytest::fixturePath("indexbrowse.sql"));
        ASSERT_TRUE(status.ok()) << status.message;
        ASSERT_EQ(request.unserialize("<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"LINUX01\"/>"
                                      "<paging pageSize=\"2\"/></databrowse_BrowseRequest>"),
                  0);
    }
    databrowse::BrowseRequest request;
};

TEST_F(IndexBrowseTest, DeliversProgressThenPagesUntilTheSinkOrTheQuitFlagStops) {
    const std::string host = MangleHostName(kHost, "client", 8400, 8402);
    EXPECT_EQ(host, std::string(kHost) + "*client*8400*8402");
    EXPECT_EQ(DemangleHostName(host), kHost);
    struct Case {
        const char* what;
        size_t refuseFrom;
        bool quit;
        int answer;
        std::vector<std::pair<uint32_t, size_t>> seen;
    };
    // Four files (the latest versions) in pages of two, after the progress message.
    const Case cases[] = {
        {"all delivered", SIZE_MAX, false, kBrowseDelivered,
         {{kProgressClass, 0}, {kResponseClass, 2}, {kResponseClass, 2}}},
        {"the sink refuses the first response", 2, false, kBrowseSinkRefused, {{kProgressClass, 0}, {kResponseClass, 2}}},
        {"the quit flag is set", SIZE_MAX, true, kBrowseInterrupted, {}},
    };
    for (const Case& c : cases) {
        Recorder sink(c.refuseFrom);
        IdxBrowseClientInterrupt interrupt;
        if (c.quit) interrupt.setQuitFlag();
        IdxBrowseClient client;
        ASSERT_EQ(client.Initialize(request, &sink, 1000, host.c_str(), &interrupt), 0) << c.what;
        EXPECT_FALSE(client.isInitFailed());
        EXPECT_EQ(client.Browse(nullptr, nullptr), c.answer) << c.what;
        EXPECT_EQ(sink.seen, c.seen) << c.what;
    }
    IdxBrowseClient client;
    EXPECT_LT(client.Initialize(request, nullptr, 1000, "nohost.example.com*c*1*2", nullptr), 0);
    EXPECT_TRUE(client.isInitFailed()) << "no store for the host";
    EXPECT_EQ(client.getEntity().getint64(KsEntities::kEntityClientId.field, KsEntities::kGenericEntityClass,
                                          KsEntities::kEntityClientId.id),
              0);
    IdxBrowseClient resolved;
    ASSERT_EQ(resolved.Initialize(request, nullptr, 1000, nullptr, nullptr), 0) << "the configured host";
    EXPECT_EQ(resolved.getEntity().getint64(KsEntities::kEntityClientId.field, KsEntities::kGenericEntityClass,
                                            KsEntities::kEntityClientId.id),
              1)
        << "linux01 in another case";
}

// The files a browse of every version of linux01's index answers in its first
// response, as "<path>#<version>": with pages of two from a skip count, or all.
std::vector<std::string> firstPage(ysdk::Store& store, const std::string& paging) {
    databrowse::BrowseRequest request;
    EXPECT_EQ(request.unserialize("<databrowse_BrowseRequest opType=\"Find\"><entity clientName=\"linux01\"/>"
                                  "<mode mode=\"4\"/>" + paging + "</databrowse_BrowseRequest>"),
              0);
    std::vector<databrowse::BrowseResponse> responses;
    EXPECT_EQ(idxbrowse::answer(store, request, {}, 1000, &responses), 0);
    std::vector<std::string> files;
    if (responses.empty()) return files;
    HNMessageBase* result = responses.front().getObjectAccessor(true, false, kResponseBrowseResult.index,
                                                                kResponseBrowseResult.field, kResponseClass,
                                                                kResponseBrowseResult.id, kResultType, kResultSubtype);
    const auto* listed = result ? result->getlistobject<databrowse::BrowseData>(kResultFiles.index, kResultFiles.field,
                                                                               kResultClass, kResultFiles.id, false)
                                : nullptr;
    if (listed)
        for (const databrowse::BrowseData& file : *listed)
            files.push_back(file.getstring(kDataPath.field, kDataClass, kDataPath.id) + "#" +
                            std::to_string(file.getint64(kDataVersion.field, kDataClass, kDataVersion.id)));
    return files;
}

TEST_F(IndexBrowseTest, PagesAskedFromASkipCountNeitherRepeatNorLeaveAGap) {
    std::unique_ptr<ysdk::Store> store;
    ASSERT_EQ(ysdk::Store::open(kHost, &store), 0);
    const std::vector<std::string> all = firstPage(*store, "");
    ASSERT_EQ(all, (std::vector<std::string>{"/data/a.txt#1", "/data/a.txt#2", "/data/say \"hi\"\\ok.txt#1",
                                             "/data/sub/b.bin#1", "/other/c.txt#1"}));
    std::vector<std::string> paged;
    for (size_t skip = 0; skip <= all.size(); skip += 2) {
        const std::vector<std::string> page =
            firstPage(*store, "<paging pageSize=\"2\" skipNode=\"" + std::to_string(skip) + "\"/>");
        EXPECT_EQ(page.size(), std::min<size_t>(2, all.size() - skip)) << "from " << skip;
        paged.insert(paged.end(), page.begin(), page.end());
    }
    EXPECT_EQ(paged, all);
}

TEST_F(IndexBrowseTest, TheIndexServerRefusesRequestsWithoutATokenWhenSecure) {
    struct Case {
        const char* what;
        std::string secure;
        std::string token;
        bool failFirst;
        std::vector<int64_t> results;
        std::vector<std::string> reasons;  // of a refusal; none of an answer
    };
    const Case cases[] = {
        {"secure, no token", "1", "", false, {kNotSecured}, {idxbrowse::kNotSecuredReason}},
        {"secure, a token", "1", "t", false, {kAnswered, kAnswered}, {"", ""}},
        {"open, no token", "0", "", false, {kAnswered, kAnswered}, {"", ""}},
        {"the callback's error stops the delivery", "0", "", true, {kAnswered}, {""}},
    };
    for (const Case& c : cases) {
        changeHubcell("INSERT OR REPLACE INTO settings(key, value) VALUES('index_secure', '" + c.secure + "')");
        databrowse::BrowseRequest sent = request;
        // Pages of 1000 files: the page size of two makes two responses.
        if (!c.token.empty())
            sent.setstring(kRequestToken.index, kRequestToken.field, c.token, kRequestClass, kRequestToken.id);
        Answers callback(c.failFirst);
        EXPECT_FALSE(I2::IdxSrvClient::ProcessBrowseReq(sent, callback).IsError()) << c.what;
        EXPECT_EQ(callback.results, c.results) << c.what;
        EXPECT_EQ(callback.reasons, c.reasons) << c.what;
    }
    failCall("I2::IdxSrvClient::ProcessBrowseReq", 0x40000043);
    Answers callback(false);
    EXPECT_EQ(I2::IdxSrvClient::ProcessBrowseReq(request, callback).code(), 0x40000043);
    EXPECT_TRUE(callback.results.empty());
}

}  // namespace index_browse_test
