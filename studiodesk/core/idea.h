#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// IDEA (Lai and Massey) with one departure from the textbook byte convention: every
// 16-bit word of the key and of the data is read and written low byte first, which is
// how the stored credentials of existing Config.ini files were made.
namespace sd::idea {

using Key = std::array<std::uint8_t, 16>;

// Encrypts / decrypts the buffer in place as consecutive 8-byte blocks (ECB). A length
// that is not a multiple of 8 is refused: false, and the buffer is not touched.
bool encrypt(std::span<std::uint8_t> buffer, const Key &key);
bool decrypt(std::span<std::uint8_t> buffer, const Key &key);

} // namespace sd::idea
