#include "studiodesk/orders/orderdrag.h"

namespace sd::orders {

QByteArray encodeOrderDrag(const QList<int> &dwids)
{
    QByteArray out;
    for (const int dwid : dwids) {
        out += QByteArray::number(dwid);
        out += '\n';
    }
    return out;
}

QList<int> decodeOrderDrag(const QByteArray &data)
{
    QList<int> dwids;
    if (data.isEmpty() || !data.endsWith('\n')) {
        return dwids;
    }
    const QList<QByteArray> lines = data.chopped(1).split('\n');
    for (const QByteArray &line : lines) {
        bool ok = false;
        const int dwid = line.toInt(&ok);
        if (!ok) {
            return {};
        }
        dwids.append(dwid);
    }
    return dwids;
}

} // namespace sd::orders
