// The stand-in's own codes: one list of value, name and text, in the blocks
// of its areas, each answered with its text and never taken for a format.

#include <gtest/gtest.h>

#include <string>

#include "sdk/YSDK.h"
#include "ysdk/Errors.h"

namespace stand_in_codes_test {

TEST(StandInCodesTest, EveryRowIsAnsweredWithItsTextAndNoFormat) {
    for (const ysdk::StandInCode& code : ysdk::kStandInCodes) {
        const std::string text = YSDKGetErrorString(&code.value);
        EXPECT_EQ(text, code.text) << code.name;
        EXPECT_EQ(text.find('%'), std::string::npos) << code.name;
        EXPECT_FALSE(text.empty()) << code.name;
    }
}

TEST(StandInCodesTest, NamesGiveTheValuesOfTheirRows) {
    // One code of each block in use, on both sides of the blocks' edges.
    EXPECT_EQ(ysdk::kCode<"NotSignedIn">, 0x40000001);
    EXPECT_EQ(ysdk::kCode<"ReplicationStateRefused">, 0x40000022);
    EXPECT_EQ(ysdk::kCode<"StoragePolicyExists">, 0x40000050);
    EXPECT_EQ(ysdk::kCode<"ClientNotDeconfigured">, 0x40000060);
    EXPECT_EQ(ysdk::kCode<"PatternTooLong">, 0x40000070);
}

TEST(StandInCodesTest, BlocksFollowOneAnotherWithoutOverlap) {
    const ysdk::CodeBlock* previous = nullptr;
    for (const ysdk::CodeBlock& block : ysdk::kCodeBlocks) {
        EXPECT_LE(block.first, block.last);
        if (previous) {
            EXPECT_GT(block.first, previous->last) << std::hex << block.first;
        }
        previous = &block;
    }
    EXPECT_EQ(ysdk::kCodeBlocks[0].first, 0x40000001);
    EXPECT_EQ(previous->last, 0x400000df);
}

TEST(StandInCodesTest, CodesOfTheIndexTestBlockAndUnknownCodesGetTheGenericText) {
    const std::string generic = "The Hubserve answered an error that has no description.";
    for (YSDKResult code : {YSDKResult{0x40000040}, YSDKResult{0x40000043}, YSDKResult{0x4000001e},
                            YSDKResult{0x40000087}, YSDKResult{0x400000e0}, YSDKResult{-1}})
        EXPECT_EQ(YSDKGetErrorString(&code), generic) << std::hex << code;
}

}  // namespace stand_in_codes_test
