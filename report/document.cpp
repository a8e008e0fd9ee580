#include "report/document.h"

#include <cmath>

namespace sd::report {

bool pageSizeAllowed(const QSizeF &size)
{
    const auto allowed = [](double side) { return std::isfinite(side) && side > 0 && side <= kMaxPageLength; };
    return allowed(size.width()) && allowed(size.height());
}

const ItemLook &Item::defaultLook()
{
    static const ItemLook look;
    return look;
}

const Item *Page::item(const QString &name) const
{
    for (const Item &i : items) {
        if (i.name() == name)
            return &i;
    }
    return nullptr;
}

QList<TextHit> findText(const Document &document, const QString &needle)
{
    QList<TextHit> hits;
    if (needle.isEmpty())
        return hits;
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        const QList<Item> &items = document.pages[p].items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].kind() != Item::Kind::Text)
                continue;
            if (items[i].text.contains(needle, Qt::CaseInsensitive))
                hits.append({p, i});
        }
    }
    return hits;
}

} // namespace sd::report
