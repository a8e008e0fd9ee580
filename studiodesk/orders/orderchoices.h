#pragma once

#include "studiodesk/data/record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The entries of the order editor's drop-down lists. The demo generator (dbseed) draws
// from the same fixed lists, so that every demo order opens with its values on offer.
namespace sd::orders {

// The fixed lists, in the order they are shown.
const QStringList &babySexEntries();  // "性别": the boy's entry, then the girl's
const QStringList &packageEntries();  // "预定价位": from the cheapest series up
const QStringList &deliveryEntries(); // "取件方式": by courier, then collected

// What a fixed list shows for one order, and which of it is selected (-1: none).
struct Choices {
    QStringList entries;
    int selected = -1;

    bool operator==(const Choices &) const = default;
};

// The list's own entries, followed by the order's value when the list lacks it: orders
// entered before the list changed, or by other programs, keep their value on OK and can
// get it back after another entry was picked. The value is matched exactly (case,
// spaces). Empty text (or NULL) is no entry and shows as nothing selected, which OK
// gives back as it was read.
Choices choicesFor(const QStringList &entries, const QString &stored);

// An entry of a list read from a code table: its name and the number the order stores.
struct CodeChoice {
    QString name;
    int code = 0;

    bool operator==(const CodeChoice &) const = default;
};

struct CodeChoices {
    QList<CodeChoice> entries;
    int selected = -1;

    bool operator==(const CodeChoices &) const = default;
};

// The code-table rows (dwid and `nameColumn`) in their order, followed by the order's
// number when no row carries it any more (a row deleted since), named by that number.
// 0 is no code at all: nothing is selected and OK keeps the order's 0.
CodeChoices codeChoicesFor(const data::RecordList &rows, QStringView nameColumn, int stored);

} // namespace sd::orders
