#pragma once

#include <QString>

// Staff passwords are stored as salted slow hashes. The empty stored value keeps its
// meaning: the staff member has no password and the empty text logs in.
namespace sd::passwordhash {

// The hash string to store for `password`; the empty password gives the empty text.
// Throws std::runtime_error only when the hashing library cannot work at all.
QString hash(const QString &password);

// True when `typed` matches `stored`: an empty `stored` accepts only the empty text;
// a value that is not a hash this program wrote accepts nothing.
bool verify(const QString &typed, const QString &stored);

// True when `stored` is a hash string this program can verify (or empty).
bool isHash(const QString &stored);

} // namespace sd::passwordhash
