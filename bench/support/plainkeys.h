#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The floor of a sort by a text column: the column's GBK keys as plain bytes in one
// buffer, each with
// its first eight bytes as a number ahead of it, so that std::sort settles most
// comparisons without reading the bytes. Nothing of a row or a model.
namespace sd::bench {

struct PlainKey {
    std::uint64_t prefix = 0;
    std::string_view bytes;

    friend bool operator<(const PlainKey &a, const PlainKey &b)
    {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.bytes < b.bytes;
    }
};

// The keys, in their order, with their bytes laid end to end in one buffer.
struct PlainKeySet {
    std::string bytes;
    std::vector<PlainKey> keys;
};

inline PlainKeySet plainKeys(const std::vector<QByteArray> &keys)
{
    PlainKeySet out;
    std::size_t total = 0;
    for (const QByteArray &k : keys)
        total += static_cast<std::size_t>(k.size());
    out.bytes.reserve(total);
    for (const QByteArray &k : keys)
        out.bytes.append(k.constData(), static_cast<std::size_t>(k.size()));
    out.keys.reserve(keys.size());
    std::size_t at = 0;
    for (const QByteArray &k : keys) {
        PlainKey key;
        key.bytes = std::string_view(out.bytes).substr(at, static_cast<std::size_t>(k.size()));
        at += key.bytes.size();
        for (std::size_t i = 0; i < 8; ++i) {
            const auto byte = i < key.bytes.size() ? static_cast<unsigned char>(key.bytes[i]) : 0u;
            key.prefix = (key.prefix << 8) | byte;
        }
        out.keys.push_back(key);
    }
    return out;
}

} // namespace sd::bench
