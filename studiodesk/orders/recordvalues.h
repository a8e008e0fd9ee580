#pragma once

#include "studiodesk/data/money.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

// Readers of raw record values by position, for loops over many rows of one result
// where looking each column up by name would cost more than reading it.
namespace sd::orders::detail {

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

inline int toInt(const QVariant &v)
{
    return isNull(v) ? 0 : v.toInt();
}

inline std::optional<Money> toMoney(const QVariant &v)
{
    if (isNull(v)) {
        return std::nullopt;
    }
    if (v.metaType() == QMetaType::fromType<Money>()) {
        return v.value<Money>();
    }
    return Money::parse(v.toString());
}

inline std::optional<QDateTime> toDate(const QVariant &v)
{
    if (isNull(v)) {
        return std::nullopt;
    }
    QDateTime dt = v.toDateTime();
    if (!dt.isValid()) {
        return std::nullopt;
    }
    return dt;
}

} // namespace sd::orders::detail
