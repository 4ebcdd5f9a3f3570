#pragma once
// The index-browse client: prepares a browse request for the index of the
// Hubserve, runs it and hands every message it answers to a response sink, or
// collects the responses in a list. Its interrupt object carries a quit flag
// that a signal handler may set; a running browse looks at it before every
// response and stops when it is set.
//
// Browse answers:
//   0  every response was delivered
//   1  the sink answered false; delivery stopped there
//   2  the quit flag stopped the browse; what came before it was delivered
//   a fault's code, set for "IdxBrowseClient::Browse" in the store
// A sink first receives a progress message (databrowse progress: how many files
// the browse lists), then the responses in order.

#include <atomic>
#include <memory>
#include <string>

#include "idxbrowse/IndexAnswer.h"
#include "xmlmsg/BrowseMessages.h"
#include "xmlmsg/GenericEntity.h"

class IdxBrowseClientResp {
public:
    virtual ~IdxBrowseClientResp() = default;
    // One delivered message; false stops the delivery.
    virtual bool processResp(HNMessageBase* message) = 0;
};

class IdxBrowseClientInterrupt {
public:
    // Only stores to a lock-free atomic, so a signal handler may call it.
    void setQuitFlag() noexcept { quit_.store(true, std::memory_order_relaxed); }
    bool quitRequested() const noexcept { return quit_.load(std::memory_order_relaxed); }
    void resetQuitFlag() noexcept { quit_.store(false, std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> quit_{false};
};

class IdxBrowseClient {
public:
    IdxBrowseClient();
    ~IdxBrowseClient();
    IdxBrowseClient(const IdxBrowseClient&) = delete;
    IdxBrowseClient& operator=(const IdxBrowseClient&) = delete;

    // Keeps the request, the sink (may be null), the most files per response,
    // the mangled host (null: the host configured on the platform) and the
    // interrupt object (may be null). Negative when the browse cannot be
    // prepared: no store for the host, or a fault of "IdxBrowseClient::Initialize".
    int Initialize(HNMessageBase request, IdxBrowseClientResp* sink, int filesPerResponse, const char* host,
                   IdxBrowseClientInterrupt* interrupt);
    bool isInitFailed() const { return initFailed_; }
    // Whether the index takes user access information (store setting "index_v2").
    bool isIndexingV2BrowseRequest() const { return v2_; }
    // The request's entity with its client id (field 47) as the index resolved it.
    KsEntities::GenericEntity getEntity() const;
    void setUserAccessInfo(const std::string& info) { userAccess_ = info; }
    // The advanced options of the browse; field 24 set to 1 applies the user access information.
    HNMessageBase& getAdvOptions() { return advancedOptions_; }
    // Runs the browse: delivers to the sink, or fills the list when one is
    // given. The stand-in index takes no further filter message.
    int Browse(HNMessageBase* filter, databrowse::BrowseResponseList* responses);
    // Drops what Initialize left on the Hubserve (journalled only).
    void cleanUpConfigurationOnHS();

private:
    int openStoreFor(const std::string& host);
    int deliver(const std::vector<databrowse::BrowseResponse>& responses);

    std::unique_ptr<ysdk::Store> store_;
    HNMessageBase request_;
    HNMessageBase advancedOptions_;
    IdxBrowseClientResp* sink_ = nullptr;
    IdxBrowseClientInterrupt* interrupt_ = nullptr;
    size_t filesPerResponse_ = 0;
    int64_t clientId_ = 0;
    bool initFailed_ = true;
    bool v2_ = false;
    std::string userAccess_;
};

constexpr int kBrowseDelivered = 0;
constexpr int kBrowseSinkRefused = 1;
constexpr int kBrowseInterrupted = 2;
