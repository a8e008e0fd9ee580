#include "common/passwordhash.h"

#include <sodium.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace sd::passwordhash {

namespace {

// sodium_init may be called from any thread; the function-local static makes the
// first call the only one.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's UTF-8 bytes, wiped when they go out of scope.
class PasswordBytes final {
public:
    explicit PasswordBytes(const QString &password) : m_bytes(password.toUtf8()) {}
    ~PasswordBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    PasswordBytes(const PasswordBytes &) = delete;
    PasswordBytes &operator=(const PasswordBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool isPrintableAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
}

} // namespace

QString hash(const QString &password)
{
    if (password.isEmpty()) {
        return {};
    }
    if (!sodiumReady()) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    const PasswordBytes bytes(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("password hashing failed (out of memory)");
    }
    return QString::fromLatin1(out);
}

bool verify(const QString &typed, const QString &stored)
{
    if (stored.isEmpty()) {
        return typed.isEmpty();
    }
    if (!isHash(stored)) {
        return false;
    }
    const QByteArray storedBytes = stored.toLatin1();
    const PasswordBytes bytes(typed);
    return crypto_pwhash_str_verify(storedBytes.constData(), bytes.data(), bytes.size()) == 0;
}

namespace {

constexpr qsizetype kHashCharacters = 43; // 32 bytes in base64 without padding

// What hash() pays, and the most a stored hash may ask: twice that leaves room for a
// hash written by a later version that raised the cost a little.
constexpr unsigned long long kOwnPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long kOwnMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024U;
constexpr unsigned long long kCostMargin = 2;

// `text` after `key` and "=", when that is plain decimal digits without a leading zero
// and fits 32 bits (the field's width in argon2).
std::optional<unsigned long long> parameter(QStringView text, QLatin1String key)
{
    if (!text.startsWith(key) || text.size() <= key.size() + 1 || text.at(key.size()) != QLatin1Char('='))
        return std::nullopt;
    const QStringView digits = text.mid(key.size() + 1);
    if (digits.size() > 10 || (digits.size() > 1 && digits.front() == QLatin1Char('0')))
        return std::nullopt;
    unsigned long long value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10U + static_cast<unsigned long long>(c.unicode() - u'0');
    }
    if (value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Cost> parseCost(const QString &stored)
{
    // "", algorithm, version, parameters, salt, hash: the salt and hash are the library's.
    const QList<QStringView> fields = QStringView(stored).split(QLatin1Char('$'));
    if (fields.size() != 6 || !fields.at(0).isEmpty() ||
        (fields.at(1) != QLatin1String("argon2id") && fields.at(1) != QLatin1String("argon2i")) ||
        fields.at(2) != QLatin1String("v=19"))
        return std::nullopt;
    const QList<QStringView> values = fields.at(3).split(QLatin1Char(','));
    if (values.size() != 3)
        return std::nullopt;
    const auto memory = parameter(values.at(0), QLatin1String("m"));
    const auto passes = parameter(values.at(1), QLatin1String("t"));
    const auto lanes = parameter(values.at(2), QLatin1String("p"));
    if (!memory || !passes || !lanes)
        return std::nullopt;
    return Cost{*memory, *passes, *lanes};
}

bool isAffordable(const Cost &cost)
{
    return cost.lanes == 1 && cost.passes <= kCostMargin * kOwnPasses && cost.memoryKiB <= kCostMargin * kOwnMemoryKiB;
}

bool isHash(const QString &stored)
{
    if (stored.isEmpty()) {
        return true;
    }
    // Short, printable ASCII first: the library reads the string up to its NUL.
    if (stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES) || !isPrintableAscii(stored) ||
        !sodiumReady()) {
        return false;
    }
    // needs_rehash parses the whole string (algorithm, parameters, salt, hash) and
    // answers -1 for anything crypto_pwhash_str_verify could not check.
    // The library takes a shortened hash part as a shorter hash whenever its last base64
    // character happens to decode cleanly; ours are always 32 bytes (43 characters).
    if (stored.size() - stored.lastIndexOf(QLatin1Char('$')) - 1 != kHashCharacters) {
        return false;
    }
    // The parameters before the library sees them: it would spend whatever they ask.
    const std::optional<Cost> cost = parseCost(stored);
    if (!cost || !isAffordable(*cost)) {
        return false;
    }
    const QByteArray bytes = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(bytes.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

std::optional<QString> hashWithSettings(const QString &password, const QString &settings)
{
    const QList<QStringView> fields = QStringView(settings).split(QLatin1Char('$'));
    if (fields.size() != 5 || !isPrintableAscii(settings) || !sodiumReady())
        return std::nullopt;
    const std::optional<Cost> cost = parseCost(settings + QStringLiteral("$x"));
    if (!cost || !isAffordable(*cost))
        return std::nullopt;
    const int algorithm =
        fields.at(1) == QLatin1String("argon2id") ? crypto_pwhash_ALG_ARGON2ID13 : crypto_pwhash_ALG_ARGON2I13;
    const QByteArray saltText = fields.at(4).toLatin1();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    size_t saltLength = 0;
    if (sodium_base642bin(salt, sizeof salt, saltText.constData(), static_cast<size_t>(saltText.size()), nullptr,
                          &saltLength, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        saltLength != sizeof salt)
        return std::nullopt;
    unsigned char digest[32];
    const PasswordBytes bytes(password);
    if (crypto_pwhash(digest, sizeof digest, bytes.data(), bytes.size(), salt, cost->passes,
                      static_cast<size_t>(cost->memoryKiB) * 1024U, algorithm) != 0)
        return std::nullopt;
    char encoded[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    sodium_memzero(digest, sizeof digest);
    return settings + QLatin1Char('$') + QString::fromLatin1(encoded);
}

} // namespace sd::passwordhash
