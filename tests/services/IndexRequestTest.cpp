// The low 32 bits of a value read as a signed number, on both sides of each boundary.

#include <gtest/gtest.h>

#include <cstdint>

#include "services/IndexRequest.h"

namespace index_request_test {

TEST(IndexRequestTest, LowBitsReadAsASignedNumber) {
    const std::pair<int64_t, int32_t> cases[] = {
        {0, 0},
        {2147483647LL, 2147483647},
        {2147483648LL, -2147483647 - 1},
        {3000000000LL, -1294967296},
        {4294967295LL, -1},
        {4294967296LL, 0},
        {4294967301LL, 5},
        {-1, -1},
        {-2147483648LL, -2147483647 - 1},
        {-2147483649LL, 2147483647},
        {INT64_MIN, 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(LowSigned32(value), expected) << value;
}

}  // namespace index_request_test
