#include "studiodesk/orders/orderchoices.h"

namespace sd::orders {

const QStringList &babySexEntries()
{
    static const QStringList entries{QStringLiteral("男孩"), QStringLiteral("女孩")};
    return entries;
}

const QStringList &packageEntries()
{
    static const QStringList entries{QStringLiteral("特惠系列"), QStringLiteral("简约系列"), QStringLiteral("时尚系列"),
                                     QStringLiteral("金质系列"), QStringLiteral("豪华系列")};
    return entries;
}

const QStringList &deliveryEntries()
{
    static const QStringList entries{QStringLiteral("快递送货"), QStringLiteral("自己取件")};
    return entries;
}

Choices choicesFor(const QStringList &entries, const QString &stored)
{
    Choices choices{entries, -1};
    if (stored.isEmpty())
        return choices;
    choices.selected = static_cast<int>(entries.indexOf(stored));
    if (choices.selected < 0) {
        choices.selected = static_cast<int>(choices.entries.size());
        choices.entries.append(stored);
    }
    return choices;
}

CodeChoices codeChoicesFor(const data::RecordList &rows, QStringView nameColumn, int stored)
{
    CodeChoices choices;
    choices.entries.reserve(rows.size() + 1);
    for (const data::Record &r : rows) {
        const int code = r.integer(u"dwid");
        if (code == stored && choices.selected < 0)
            choices.selected = static_cast<int>(choices.entries.size());
        choices.entries.append({r.text(nameColumn), code});
    }
    if (choices.selected < 0 && stored != 0) {
        choices.selected = static_cast<int>(choices.entries.size());
        choices.entries.append({QString::number(stored), stored});
    }
    return choices;
}

} // namespace sd::orders
