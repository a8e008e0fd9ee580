#pragma once

#include "report/builder.h"
#include "report/datasource.h"
#include "report/decimal.h"
#include "report/pictures.h"
#include "report/template.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace sd::report::test {

// Report dates print under the Chinese locale, as on the studio's workstations.
inline const QLocale &chinese()
{
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

inline QVariant money(const char *text)
{
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text)));
}

inline BuildOptions options()
{
    BuildOptions o;
    o.today = QDate(2010, 4, 7);
    o.locale = chinese();
    return o;
}

inline Document build(const Template &t, DataSource *rows)
{
    QString error;
    auto doc = buildReport(t, rows, options(), &error);
    EXPECT_TRUE(doc.has_value()) << error.toStdString();
    return doc ? *doc : Document();
}

// The items made from object `name`, over all pages.
inline QList<Item> itemsNamed(const Document &doc, const QString &name)
{
    QList<Item> out;
    for (const Page &p : doc.pages) {
        for (const Item &i : p.items) {
            if (i.name() == name)
                out.append(i);
        }
    }
    return out;
}

inline QString textOf(const Page &page, const char *name)
{
    const Item *i = page.item(QString::fromLatin1(name));
    EXPECT_NE(i, nullptr) << name;
    return i ? i->text : QString();
}

// The engine's own test layout (templates/ledger.json): an A4 ledger of entries with every
// band, running totals in its data footer, page numbers in its page footer, and the pictures
// "mark" (page header) and "seal" (page footer).
Template ledger();
// The pictures the ledger is read with: "mark" of 200 x 50 pixels, "seal" of 120 x 40.
const PictureMap &ledgerPictures();
QStringList ledgerColumns();
// Entry `id` of `amount`, `part` of which is shared out, dated 7 April 2010.
QVariantList ledgerRow(int id, const char *amount, const char *part);
// `count` entries of 100 with a part of 20.
std::unique_ptr<ListSource> ledgerRows(int count);
// A PNG of a few dozen bytes whose header says `width` x `height`: what it would decode to
// is never there, so only a reader that believes the header before decoding is safe.
QByteArray pngHeader(quint32 width, quint32 height);

} // namespace sd::report::test
