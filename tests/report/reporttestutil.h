#pragma once

#include "report/builder.h"
#include "report/datasource.h"
#include "report/decimal.h"
#include "report/templates.h"

#include <QDateTime>
#include <QDir>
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

// A template of the program, never one lying around in the working directory.
inline Template builtIn(const QString &name)
{
    QString error;
    auto t = loadTemplate(name, QDir(QStringLiteral("/nonexistent")), &error);
    EXPECT_TRUE(t.has_value()) << error.toStdString();
    return t ? *t : Template();
}

inline QStringList incomeColumns()
{
    return {QStringLiteral("dwid"),     QStringLiteral("baby_name"), QStringLiteral("paishe_date"),
            QStringLiteral("jiage"),    QStringLiteral("houqi"),     QStringLiteral("income_jiage"),
            QStringLiteral("chengben"), QStringLiteral("maoli")};
}

inline QVariantList incomeRow(int dwid, const char *jiage, const char *houqi, const char *income)
{
    return {dwid,
            QStringLiteral("宝宝%1").arg(dwid),
            QDateTime(QDate(2010, 4, 7), QTime(14, 30)),
            money(jiage),
            money(houqi),
            money(income),
            money("0"),
            money("0")};
}

// `count` orders of 100 + 20 yuan, 100 received.
inline std::unique_ptr<ListSource> incomeRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(incomeRow(i, "100", "20", "100"));
    return std::make_unique<ListSource>(incomeColumns(), rows);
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
            if (i.name == name)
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

} // namespace sd::report::test
