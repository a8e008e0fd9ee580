#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Orders dragged out of a list travel as their numbers under a type of their own, so
// nothing but an order list's rows can be dropped where orders are expected.
namespace sd::orders {

inline constexpr char kOrderMimeType[] = "application/x-studiodesk-orders";

// One decimal number per line, in list order.
QByteArray encodeOrderDrag(const QList<int> &dwids);
// Empty when the data holds anything but such lines.
QList<int> decodeOrderDrag(const QByteArray &data);

} // namespace sd::orders
