#include "studiodesk/core/idea.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using sd::idea::Key;
using Bytes = std::vector<std::uint8_t>;

// The published vector (key words 0001..0008, plaintext 0000 0001 0002 0003, ciphertext
// 11FB ED2B 0198 6DE5) with every word written low byte first.
const Key kVectorKey = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00};
const Bytes kVectorPlain = {0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
const Bytes kVectorCipher = {0xFB, 0x11, 0x2B, 0xED, 0x98, 0x01, 0xE5, 0x6D};

Key randomKey(std::mt19937 &rng)
{
    Key key{};
    for (auto &b : key)
        b = static_cast<std::uint8_t>(rng());
    return key;
}

Bytes randomBytes(std::mt19937 &rng, std::size_t n)
{
    Bytes bytes(n);
    for (auto &b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

TEST(Idea, PublishedVectorLowByteFirst)
{
    Bytes block = kVectorPlain;
    ASSERT_TRUE(sd::idea::encrypt(block, kVectorKey));
    EXPECT_EQ(block, kVectorCipher);
    ASSERT_TRUE(sd::idea::decrypt(block, kVectorKey));
    EXPECT_EQ(block, kVectorPlain);
}

TEST(Idea, DecryptInvertsEncryptForRandomKeysAndBlocks)
{
    std::mt19937 rng(20240611u);
    for (int i = 0; i < 200; ++i) {
        const Key key = randomKey(rng);
        const Bytes plain = randomBytes(rng, 8);
        Bytes buffer = plain;
        ASSERT_TRUE(sd::idea::encrypt(buffer, key));
        EXPECT_NE(buffer, plain);
        ASSERT_TRUE(sd::idea::decrypt(buffer, key));
        EXPECT_EQ(buffer, plain);
    }
}

// Words of 0 (standing for 65536) and keys with zero sub-keys exercise the corners of
// the multiplication and of the inverses.
TEST(Idea, ZeroKeyAndZeroAndAllOnesBlocksRoundTrip)
{
    const Key zeroKey{};
    Key onesKey{};
    onesKey.fill(0xFF);
    for (const Key &key : {zeroKey, onesKey, kVectorKey}) {
        for (const std::uint8_t fill : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            const Bytes plain(8, fill);
            Bytes buffer = plain;
            ASSERT_TRUE(sd::idea::encrypt(buffer, key));
            ASSERT_TRUE(sd::idea::decrypt(buffer, key));
            EXPECT_EQ(buffer, plain);
        }
    }
}

TEST(Idea, BlocksAreEncryptedIndependently)
{
    std::mt19937 rng(7u);
    const Key key = randomKey(rng);
    const Bytes other = randomBytes(rng, 8);

    // vector block, some other block, the vector block again
    Bytes buffer = kVectorPlain;
    buffer.insert(buffer.end(), other.begin(), other.end());
    buffer.insert(buffer.end(), kVectorPlain.begin(), kVectorPlain.end());

    Bytes otherAlone = other;
    ASSERT_TRUE(sd::idea::encrypt(otherAlone, key));
    Bytes vectorAlone = kVectorPlain;
    ASSERT_TRUE(sd::idea::encrypt(vectorAlone, key));

    const Bytes original = buffer;
    ASSERT_TRUE(sd::idea::encrypt(buffer, key));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), vectorAlone);
    EXPECT_EQ(Bytes(buffer.begin() + 8, buffer.begin() + 16), otherAlone);
    EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()), vectorAlone);

    ASSERT_TRUE(sd::idea::decrypt(buffer, key));
    EXPECT_EQ(buffer, original);
}

TEST(Idea, DifferentKeysGiveDifferentCiphertext)
{
    Key key = kVectorKey;
    key[15] = 0x01; // one bit of the last key word
    Bytes block = kVectorPlain;
    ASSERT_TRUE(sd::idea::encrypt(block, key));
    EXPECT_NE(block, kVectorCipher);
}

TEST(Idea, EmptyBufferIsAcceptedAsNoBlocks)
{
    Bytes empty;
    EXPECT_TRUE(sd::idea::encrypt(empty, kVectorKey));
    EXPECT_TRUE(sd::idea::decrypt(empty, kVectorKey));
    EXPECT_TRUE(empty.empty());
}

TEST(Idea, LengthsNotMultipleOfEightAreRefusedUntouched)
{
    std::mt19937 rng(3u);
    for (const std::size_t length : {std::size_t{1}, std::size_t{7}, std::size_t{9}, std::size_t{15}}) {
        SCOPED_TRACE(length);
        const Bytes original = randomBytes(rng, length);
        Bytes buffer = original;
        EXPECT_FALSE(sd::idea::encrypt(buffer, kVectorKey));
        EXPECT_EQ(buffer, original);
        EXPECT_FALSE(sd::idea::decrypt(buffer, kVectorKey));
        EXPECT_EQ(buffer, original);
    }
}

} // namespace
