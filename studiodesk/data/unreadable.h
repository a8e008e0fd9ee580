#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace sd::data {

// A stored value that does not fit its column's type: an amount of 1e60 or with three
// decimals, a count beyond int, as another program may write
// them. Read as this rather than as NULL or as a wrapped number, so that whoever would
// copy or print the value can refuse instead of passing on a wrong one. `stored` is the
// value as the engine gave it, for the message.
struct Unreadable final {
    QString stored;
    // For QVariant's comparison, which asks the type.
    bool operator==(const Unreadable &) const = default;
};

} // namespace sd::data

Q_DECLARE_METATYPE(sd::data::Unreadable)

namespace sd::data {

inline bool isUnreadable(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Unreadable>();
}

} // namespace sd::data
