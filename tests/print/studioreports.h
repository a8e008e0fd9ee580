#pragma once

#include "studiodesk/print/templates.h"
#include "tests/report/reporttestutil.h"

#include <QDateTime>
#include <QDir>

#include <memory>

// The studio's templates as the client loads them, and rows shaped like its statements'.
namespace sd::print::test {

// A template of the program, never one lying around in the working directory, with the
// pictures of `studio` (none by default).
inline report::Template builtIn(const QString &name, const Letterhead &studio = {})
{
    QString error;
    auto t = loadTemplate(name, QDir(QStringLiteral("/nonexistent")), studio, &error);
    EXPECT_TRUE(t.has_value()) << error.toStdString();
    return t ? *t : report::Template();
}

// A studio with a banner and a logo of the sizes the studio's designer drew for the boxes.
inline Letterhead studioWithPictures()
{
    Letterhead studio;
    studio.banner = QImage(671, 111, QImage::Format_RGB32);
    studio.banner.fill(Qt::blue);
    studio.logo = QImage(332, 60, QImage::Format_RGB32);
    studio.logo.fill(Qt::red);
    return studio;
}

inline QStringList incomeColumns()
{
    return {QStringLiteral("dwid"),     QStringLiteral("baby_name"), QStringLiteral("paishe_date"),
            QStringLiteral("jiage"),    QStringLiteral("houqi"),     QStringLiteral("income_jiage"),
            QStringLiteral("chengben"), QStringLiteral("maoli")};
}

inline QVariantList incomeRow(int dwid, const char *jiage, const char *houqi, const char *income)
{
    using report::test::money;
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
inline std::unique_ptr<report::ListSource> incomeRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(incomeRow(i, "100", "20", "100"));
    return std::make_unique<report::ListSource>(incomeColumns(), rows);
}

} // namespace sd::print::test
