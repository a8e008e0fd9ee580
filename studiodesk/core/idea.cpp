#include "studiodesk/core/idea.h"

#include <utility>

namespace sd::idea {

namespace {

constexpr int kRounds = 8;
constexpr int kSubKeyCount = 6 * kRounds + 4;

using SubKeys = std::array<std::uint16_t, kSubKeyCount>;

// Multiplication modulo 2^16 + 1, where the word 0 stands for 2^16.
std::uint16_t mul(std::uint16_t a, std::uint16_t b)
{
    const std::uint64_t x = a == 0 ? 0x10000u : a;
    const std::uint64_t y = b == 0 ? 0x10000u : b;
    const std::uint64_t p = (x * y) % 0x10001u;
    return static_cast<std::uint16_t>(p == 0x10000u ? 0 : p);
}

// 2^16 + 1 is prime, so x^(2^16 - 1) is the inverse of x; with 0 standing for 2^16
// (that is -1) the result is 0 again, which is its own inverse as it must be.
std::uint16_t mulInverse(std::uint16_t x)
{
    std::uint16_t result = 1;
    std::uint16_t base = x;
    for (std::uint32_t e = 0xFFFFu; e != 0; e >>= 1) {
        if (e & 1u)
            result = mul(result, base);
        base = mul(base, base);
    }
    return result;
}

std::uint16_t addInverse(std::uint16_t x)
{
    return static_cast<std::uint16_t>(0x10000u - x);
}

std::uint16_t add(std::uint16_t a, std::uint16_t b)
{
    return static_cast<std::uint16_t>(a + b);
}

// The stored credentials were made with words read low byte first.
std::uint16_t loadWord(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void storeWord(std::uint8_t *p, std::uint16_t w)
{
    p[0] = static_cast<std::uint8_t>(w & 0xFFu);
    p[1] = static_cast<std::uint8_t>(w >> 8);
}

SubKeys encryptionKeys(const Key &key)
{
    // The 128-bit key as two halves, key word 0 the most significant.
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    for (int i = 0; i < 4; ++i) {
        hi = (hi << 16) | loadWord(key.data() + 2 * i);
        lo = (lo << 16) | loadWord(key.data() + 8 + 2 * i);
    }

    SubKeys z{};
    int n = 0;
    while (true) {
        for (int i = 0; i < 8 && n < kSubKeyCount; ++i, ++n) {
            const std::uint64_t half = i < 4 ? hi : lo;
            z[static_cast<std::size_t>(n)] = static_cast<std::uint16_t>(half >> (16 * (3 - (i % 4))));
        }
        if (n == kSubKeyCount)
            break;
        const std::uint64_t newHi = (hi << 25) | (lo >> 39);
        const std::uint64_t newLo = (lo << 25) | (hi >> 39);
        hi = newHi;
        lo = newLo;
    }
    return z;
}

SubKeys decryptionKeys(const SubKeys &z)
{
    SubKeys d{};
    // Output transformation undone first; its additive keys keep their places because
    // the last round does not swap the middle words.
    d[0] = mulInverse(z[48]);
    d[1] = addInverse(z[49]);
    d[2] = addInverse(z[50]);
    d[3] = mulInverse(z[51]);
    d[4] = z[46];
    d[5] = z[47];
    for (std::size_t r = 1; r < kRounds; ++r) {
        const std::size_t e = 6 * (kRounds - r);
        d[6 * r] = mulInverse(z[e]);
        d[6 * r + 1] = addInverse(z[e + 2]);
        d[6 * r + 2] = addInverse(z[e + 1]);
        d[6 * r + 3] = mulInverse(z[e + 3]);
        d[6 * r + 4] = z[e - 2];
        d[6 * r + 5] = z[e - 1];
    }
    d[48] = mulInverse(z[0]);
    d[49] = addInverse(z[1]);
    d[50] = addInverse(z[2]);
    d[51] = mulInverse(z[3]);
    return d;
}

void cryptBlock(std::uint8_t *block, const SubKeys &z)
{
    std::uint16_t x1 = loadWord(block);
    std::uint16_t x2 = loadWord(block + 2);
    std::uint16_t x3 = loadWord(block + 4);
    std::uint16_t x4 = loadWord(block + 6);

    const std::uint16_t *k = z.data();
    for (int r = 0; r < kRounds; ++r, k += 6) {
        x1 = mul(x1, k[0]);
        x2 = add(x2, k[1]);
        x3 = add(x3, k[2]);
        x4 = mul(x4, k[3]);
        const std::uint16_t t0 = mul(k[4], static_cast<std::uint16_t>(x1 ^ x3));
        const std::uint16_t t1 = mul(k[5], add(t0, static_cast<std::uint16_t>(x2 ^ x4)));
        const std::uint16_t t2 = add(t0, t1);
        x1 = static_cast<std::uint16_t>(x1 ^ t1);
        x3 = static_cast<std::uint16_t>(x3 ^ t1);
        x2 = static_cast<std::uint16_t>(x2 ^ t2);
        x4 = static_cast<std::uint16_t>(x4 ^ t2);
        std::swap(x2, x3);
    }
    // The loop swapped after the last round too; the output transformation swaps back.
    storeWord(block, mul(x1, k[0]));
    storeWord(block + 2, add(x3, k[1]));
    storeWord(block + 4, add(x2, k[2]));
    storeWord(block + 6, mul(x4, k[3]));
}

bool cryptBuffer(std::span<std::uint8_t> buffer, const SubKeys &z)
{
    for (std::size_t off = 0; off < buffer.size(); off += 8)
        cryptBlock(buffer.data() + off, z);
    return true;
}

} // namespace

bool encrypt(std::span<std::uint8_t> buffer, const Key &key)
{
    if (buffer.size() % 8 != 0)
        return false;
    return cryptBuffer(buffer, encryptionKeys(key));
}

bool decrypt(std::span<std::uint8_t> buffer, const Key &key)
{
    if (buffer.size() % 8 != 0)
        return false;
    return cryptBuffer(buffer, decryptionKeys(encryptionKeys(key)));
}

} // namespace sd::idea
