#pragma once

#include <QString>

#include <optional>

// Staff passwords are stored as salted slow hashes. The empty stored value keeps its
// meaning: the staff member has no password and the empty text logs in.
namespace sd::passwordhash {

// The hash string to store for `password`; the empty password gives the empty text.
// Throws std::runtime_error only when the hashing library cannot work at all.
QString hash(const QString &password);

// True when `typed` matches `stored`: an empty `stored` accepts only the empty text;
// a value that is not a hash this program wrote accepts nothing.
bool verify(const QString &typed, const QString &stored);

// True when `stored` is a hash string this program can verify (or empty) at no more than
// twice the cost of the hashes hash() writes. A dearer one, restored from elsewhere or
// written by hand, would hold the login for as long as its parameters say, so it is
// refused like any other value that is no hash of ours.
bool isHash(const QString &stored);

// The hash string `settings` describes for `password`: `settings` is a stored hash without
// its last field ("$argon2id$v=19$m=M,t=T,p=P$salt"), as a server hands it out so that the
// hash itself need not leave it. Nothing when the settings are no argon2 ones of ours or
// cost more than isAffordable() allows.
std::optional<QString> hashWithSettings(const QString &password, const QString &settings);

// The argon2 parameters written in a hash string.
struct Cost {
    unsigned long long memoryKiB = 0; // m=
    unsigned long long passes = 0;    // t=
    unsigned long long lanes = 0;     // p=
};

// The parameters of `stored` when it has the form "$argon2id$v=19$m=M,t=T,p=P$salt$hash"
// (or "$argon2i$..."), each number plain decimal digits without a leading zero that fits
// 32 bits; nothing otherwise. The salt and hash are left to isHash().
std::optional<Cost> parseCost(const QString &stored);

// True when hashing at `cost` takes no more than twice the memory and twice the passes
// hash() uses, on one lane.
bool isAffordable(const Cost &cost);

} // namespace sd::passwordhash
