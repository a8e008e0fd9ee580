#include "studiodesk/data/money.h"
#include "studiodesk/print/reporttable.h"
#include "studiodesk/print/templates.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace sd;
using namespace sd::print;
using sheet::Cell;

namespace {

const QList<Report> kReports = {Report::Income, Report::Design, Report::Design2, Report::Sheying, Report::Sheying2};

data::RecordList records(const QStringList &columns, const QList<QVariantList> &rows)
{
    const auto shared = std::make_shared<const data::Columns>(columns);
    data::RecordList out;
    for (const QVariantList &row : rows)
        out.append(data::Record(shared, row));
    return out;
}

QVariant fen(qint64 amount)
{
    return QVariant::fromValue(Money::fromFen(amount));
}

QList<Cell> rowAt(const sheet::RowList &rows, qsizetype row)
{
    QList<Cell> cells;
    rows.cells(row, cells);
    return cells;
}

} // namespace

// The table's columns are those the built-in layout prints: a layout changed without them
// would export other captions than it shows.
TEST(ReportTable, TheColumnsAreTheLayoutsCaptionsAndWidthsInItsOrder)
{
    const QDir none(QStringLiteral("/nonexistent-templates"));
    const Period period = periodOf({QDate(2026, 5, 1), QDate(2026, 5, 31)});
    for (const Report report : kReports) {
        const std::optional<report::Template> layout = loadTemplate(templateName(report), none);
        ASSERT_TRUE(layout);
        QList<const report::ReportObject *> headers;
        for (const report::ReportObject &o : layout->objects())
            if (o.name.startsWith(u"Header"))
                headers.append(&o);
        std::sort(headers.begin(), headers.end(),
                  [](const auto *a, const auto *b) { return a->rect.left() < b->rect.left(); });
        const sheet::Table table = reportTable(report, period, none);
        ASSERT_EQ(table.columns.size(), headers.size()) << templateName(report).toStdString();
        for (qsizetype c = 0; c < headers.size(); ++c) {
            EXPECT_EQ(table.columns.at(c).caption, headers.at(c)->text.source());
            EXPECT_EQ(table.columns.at(c).width, qRound(headers.at(c)->rect.width()));
        }
        EXPECT_EQ(table.title, layout->object(QStringLiteral("lbCaption"))->text.source());
        EXPECT_EQ(table.notes, QStringList{periodLine(period)});
    }
}

TEST(ReportTable, AStudiosOwnLayoutGivesItsTitle)
{
    QTemporaryDir dir;
    QFile builtIn(QStringLiteral(":/sd/print/templates/income.json"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QByteArray json = builtIn.readAll();
    json.replace(QStringLiteral("Pebblet摄影营业额报表").toUtf8(), QStringLiteral("本店营业额").toUtf8());
    QFile own(QDir(dir.path()).filePath(QStringLiteral("income.json")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(json);
    own.close();
    EXPECT_EQ(reportTitle(Report::Income, QDir(dir.path())), QStringLiteral("本店营业额"));
}

TEST(ReportTable, WageRowsAreTypedAndEndWithTheirTotals)
{
    const QStringList columns = {QStringLiteral("account"),       QStringLiteral("name"),
                                 QStringLiteral("dwid"),          QStringLiteral("baby_name"),
                                 QStringLiteral("baby_sex"),      QStringLiteral("zhizuo_date"),
                                 QStringLiteral("design_number"), QStringLiteral("design_price")};
    const QDateTime made(QDate(2026, 5, 3), QTime(15, 20));
    const data::RecordList rows = records(columns, {{QStringLiteral("6222 01"), QStringLiteral("陈晓燕"), 12,
                                                     QStringLiteral("小明"), QStringLiteral("男孩"), made, 3, fen(10)},
                                                    {QStringLiteral("6222 01"), QStringLiteral("陈晓燕"), 15,
                                                     QVariant(), QVariant(), QVariant(), QVariant(), fen(20)}});
    const sheet::RowList table = reportRows(Report::Design2, rows);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(rowAt(table, 0), (QList<Cell>{Cell::integer(12), Cell::text(QStringLiteral("小明")),
                                            Cell::text(QStringLiteral("男孩")), Cell::text(QStringLiteral("陈晓燕")),
                                            Cell::date(made.date()), Cell::integer(3), Cell::amount(10)}));
    // What the order lacks stays empty, never zero or a text.
    EXPECT_EQ(rowAt(table, 1), (QList<Cell>{Cell::integer(15), Cell(), Cell(), Cell::text(QStringLiteral("陈晓燕")),
                                            Cell(), Cell(), Cell::amount(20)}));
    // 0.10 + 0.20 exactly: 0.30, as the pages total it.
    EXPECT_EQ(rowAt(table, 2), (QList<Cell>{Cell::text(QStringLiteral("总计")), Cell(), Cell(), Cell(), Cell(),
                                            Cell::integer(3), Cell::amount(30)}));

    // The per-photographer list: the count as a number, the pay totalled.
    const data::RecordList people = records({QStringLiteral("account"), QStringLiteral("name"),
                                             QStringLiteral("ncount"), QStringLiteral("cameraman_price")},
                                            {{QStringLiteral("6222 02"), QStringLiteral("刘思琪"), 4, fen(123456)},
                                             {QString(), QStringLiteral("王佳怡"), 1, fen(1)}});
    const sheet::RowList pay = reportRows(Report::Sheying, people);
    ASSERT_EQ(pay.count(), 3);
    EXPECT_EQ(rowAt(pay, 0), (QList<Cell>{Cell::text(QStringLiteral("刘思琪")), Cell::text(QStringLiteral("6222 02")),
                                          Cell::integer(4), Cell::amount(123456)}));
    EXPECT_EQ(rowAt(pay, 2), (QList<Cell>{Cell::text(QStringLiteral("总计")), Cell(), Cell(), Cell::amount(123457)}));
}
