// The stand-in's storage policy copy calls refuse what the Hubserve refuses,
// whatever a command checked before, and keep the text of their last error.

#include <cstring>
#include <string>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Admin.h"
#include "ysdk/Errors.h"

namespace policy_copy_calls_test {

class PolicyCopyCallsTest : public ytest::HubserveSessionTest {
protected:
    PolicyCopyCallsTest() : HubserveSessionTest({"policycopies.sql"}) {}

    // A new copy of SP_Plain on the magnetic library Disk B of MA01.
    static _YSetStoragePolicyCopyParameters newCopy(const char* name) {
        _YSetStoragePolicyCopyParameters request;
        std::strcpy(request.copyName, name);
        request.operation = 1;
        request.storagePolicyId = 21;
        request.mediaAgentId = 3;
        request.libraryId = 33;
        return request;
    }
    static YSDKResult create(const _YSetStoragePolicyCopyParameters& request) {
        _YSetStoragePolicyCopyInfo info;
        return YSDKSetStoragePolicyCopies_XML(&request, &info);
    }
    static YSDKResult addPath(const _YSetStoragePolicyCopyParameters& request) {
        _YSetStoragePolicyCopyInfo info;
        return YSDKAddDataPath_XML(&request, &info);
    }
};

TEST_F(PolicyCopyCallsTest, ACopyNeedsAFreeNameItsPolicyADataPathAndASourceOfItsKind) {
    struct Case {
        const char* what;
        void (*change)(_YSetStoragePolicyCopyParameters&);
        YSDKResult answer;
    };
    const Case cases[] = {
        {"a name taken in another case", [](auto& r) { std::strcpy(r.copyName, "OFFSITE"); }, ysdk::kCode<"CopyExists">},
        {"no name", [](auto& r) { r.copyName[0] = '\0'; }, ysdk::kCode<"BadRequest">},
        {"no such policy", [](auto& r) { r.storagePolicyId = 99; }, ysdk::kCode<"NoSuchStoragePolicy">},
        {"a library of another media agent", [](auto& r) { r.mediaAgentId = 2; }, ysdk::kCode<"NoSuchDataPath">},
        {"a tape library without its pools", [](auto& r) { r.libraryId = 30; }, ysdk::kCode<"NoSuchDataPath">},
        {"a silo path that does not exist",
         [](auto& r) {
             r.siloBackup = 1;
             r.siloMediaAgentId = 2;
             r.siloLibraryId = 30;
         },
         ysdk::kCode<"NoSuchDataPath">},
        {"a source copy of another policy", [](auto& r) { r.sourceCopyId = 22; }, ysdk::kCode<"NoSuchCopy">},
        {"a snap copy from a copy that is none",
         [](auto& r) {
             r.snapCopy = 1;
             r.sourceCopyId = 25;
         },
         ysdk::kCode<"SourceCopyRefused">},
        {"a mirror copy that is no snap copy", [](auto& r) { r.mirrorCopy = 1; }, ysdk::kCode<"BadRequest">},
        {"an encryption without a known cipher",
         [](auto& r) {
             r.encryptData = 1;
             r.cipher = 7;
             r.keyLength = 128;
         },
         ysdk::kCode<"BadRequest">},
        {"another operation", [](auto& r) { r.operation = 168; }, ysdk::kCode<"BadRequest">},
    };
    for (const Case& c : cases) {
        _YSetStoragePolicyCopyParameters request = newCopy("Refused");
        c.change(request);
        EXPECT_EQ(create(request), c.answer) << c.what;
        EXPECT_STREQ(YSDKGetLastErrorString(), ysdk::errorText(c.answer)) << c.what;
    }
    EXPECT_EQ(create(newCopy("Refused")), 0) << "no refusal created the copy";
    EXPECT_EQ(create(newCopy("refused")), ysdk::kCode<"CopyExists">);
}

TEST_F(PolicyCopyCallsTest, AFurtherSnapCopyNeedsItsSourceProvisioningPolicyAndResourcePool) {
    _YSetStoragePolicyCopyParameters request = newCopy("Snap Three");
    request.storagePolicyId = 20;
    request.snapCopy = 1;
    request.sourceCopyId = 21;
    std::strcpy(request.provisioningPolicy, "PP");
    EXPECT_EQ(create(request), ysdk::kCode<"SnapCopyIncomplete">);
    std::strcpy(request.resourcePool, "RP");
    EXPECT_EQ(create(request), 0);
    // SP_Plain has no snap copy yet: its first needs none of them.
    _YSetStoragePolicyCopyParameters first = newCopy("First Snap");
    first.snapCopy = 1;
    EXPECT_EQ(create(first), 0);
}

TEST_F(PolicyCopyCallsTest, ACopyWritesToEachDataPathOnce) {
    _YSetStoragePolicyCopyParameters request = newCopy("Paths");
    ASSERT_EQ(create(request), 0);
    request.operation = 168;
    request.copyId = 0;
    EXPECT_EQ(addPath(request), ysdk::kCode<"NoSuchCopy">);
    request.copyId = 25;  // Offsite of SP_Plain
    request.storagePolicyId = 20;
    EXPECT_EQ(addPath(request), ysdk::kCode<"NoSuchCopy">) << "a copy of another policy";
    request.storagePolicyId = 21;
    EXPECT_EQ(addPath(request), 0);
    EXPECT_EQ(addPath(request), ysdk::kCode<"DataPathExists">);
    EXPECT_STREQ(YSDKGetLastErrorString(), "The copy already writes to that data path.");
    request.libraryId = 37;  // a library of ma02
    EXPECT_EQ(addPath(request), ysdk::kCode<"NoSuchDataPath">);
    request.mediaAgentId = 2;
    EXPECT_EQ(addPath(request), 0);
}

TEST_F(PolicyCopyCallsTest, TheDataPathsOfADeletedCopyGoWithIt) {
    _YSetStoragePolicyCopyParameters request;
    request.operation = 168;
    request.copyId = 25;
    request.storagePolicyId = 21;
    request.mediaAgentId = 3;
    request.libraryId = 33;
    ASSERT_EQ(addPath(request), 0);
    changeHubcell("DELETE FROM storage_policy_copies WHERE id = 25; "
                  "INSERT INTO storage_policy_copies(id, policy_id, name) VALUES (25, 21, 'Offsite');");
    EXPECT_EQ(addPath(request), 0) << "the new copy 25 writes to no data path yet";
}

}  // namespace policy_copy_calls_test
