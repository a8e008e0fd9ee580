#include "common/sheet/tablefile.h"
#include "tests/support/sheetfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace sd::sheet;
using sd::test::fileBytes;
using sd::test::readSheet;

namespace {

// Days and times as a spreadsheet counts them: days since 30 December 1899.
double serial(const QDateTime &when)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(when.date())) +
           when.time().msecsSinceStartOfDay() / 86400000.0;
}

Table heading()
{
    Table t;
    t.title = QStringLiteral("营业额报表");
    t.notes = {QStringLiteral("时间:2026/5/1到2026/5/31 23:59:59")};
    t.columns = {{QStringLiteral("订单编号"), 68}, {QStringLiteral("宝宝姓名"), 100}, {QStringLiteral("金额(元)"), 94},
                 {QStringLiteral("拍摄日期"), 96}, {QStringLiteral("预约时间"), 130}, {QStringLiteral("备注"), 200}};
    return t;
}

RowList someRows(int count)
{
    RowList rows;
    for (int i = 0; i < count; ++i)
        rows.append({Cell::integer(i + 1), Cell::text(QStringLiteral("宝宝%1").arg(i)), Cell::amount(i), Cell(), Cell(),
                     Cell()});
    return rows;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(SheetCells, CsvFieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        Cell cell;
        QString field;
    };
    const QList<Case> cases = {
        {Cell(), QString()},
        {Cell::text(QStringLiteral("汤思远")), QStringLiteral("汤思远")},
        {Cell::text(QStringLiteral("上海,徐汇区")), QStringLiteral("\"上海,徐汇区\"")},
        {Cell::text(QStringLiteral("他说\"好\"")), QStringLiteral("\"他说\"\"好\"\"\"")},
        {Cell::text(QStringLiteral("一行\n两行")), QStringLiteral("\"一行\n两行\"")},
        {Cell::text(QStringLiteral("回车\r")), QStringLiteral("\"回车\r\"")},
        {Cell::text(QStringLiteral(" 空格 ")), QStringLiteral(" 空格 ")},
        {Cell::integer(-42), QStringLiteral("-42")},
        {Cell::amount(30), QStringLiteral("0.30")},
        {Cell::amount(-5), QStringLiteral("-0.05")},
        {Cell::amount(100050), QStringLiteral("1000.50")},
        {Cell::amount(std::numeric_limits<qint64>::min()), QStringLiteral("-92233720368547758.08")},
        {Cell::date(QDate(2026, 5, 2)), QStringLiteral("2026-05-02")},
        {Cell::dateTime(QDateTime(QDate(2026, 5, 2), QTime(9, 5))), QStringLiteral("2026-05-02 09:05")},
        {Cell::dateTime(QDateTime(QDate(2026, 5, 2), QTime(23, 59, 59))), QStringLiteral("2026-05-02 23:59:59")},
        {Cell::date(QDate()), QString()},
        // Text a spreadsheet program would run as a formula is made text; telephone numbers
        // and plain numbers cannot run anything and stay.
        {Cell::text(QStringLiteral("=HYPERLINK(\"http://x\")")), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\"")},
        {Cell::text(QStringLiteral("+cmd|' /C calc'!A0")), QStringLiteral("'+cmd|' /C calc'!A0")},
        {Cell::text(QStringLiteral("-2+3+cmd|x!A1")), QStringLiteral("'-2+3+cmd|x!A1")},
        {Cell::text(QStringLiteral("@SUM(A1)")), QStringLiteral("'@SUM(A1)")},
        {Cell::text(QStringLiteral("\t=1")), QStringLiteral("'\t=1")},
        {Cell::text(QStringLiteral("+86 139-1234-5678")), QStringLiteral("+86 139-1234-5678")},
        {Cell::text(QStringLiteral("-5")), QStringLiteral("-5")},
        {Cell::text(QStringLiteral("a=b")), QStringLiteral("a=b")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csvField(c.cell), c.field) << c.field.toStdString();
    EXPECT_EQ(csvLine({Cell::integer(1), Cell(), Cell::text(QStringLiteral("a,b"))}), QStringLiteral("1,,\"a,b\"\r\n"));
}

TEST(SheetFile, CsvIsUtf8WithAMarkThenTheHeadingCaptionsAndRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表.csv"));
    RowList rows;
    rows.append({Cell::integer(7), Cell::text(QStringLiteral("小明,小红")), Cell::amount(10 + 20),
                 Cell::date({2026, 5, 2}), Cell::dateTime(QDateTime(QDate(2026, 5, 2), QTime(14, 30))),
                 Cell::text(QStringLiteral("两\n行"))});
    rows.append({Cell::integer(8), Cell(), Cell::amount(-1), Cell(), Cell(), Cell::text(QStringLiteral("\"引\""))});
    const WriteOutcome outcome = writeTable(path, FileFormat::Csv, heading(), rows);
    ASSERT_EQ(outcome.state, WriteOutcome::State::Written) << outcome.error.toStdString();

    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("营业额报表\r\n"
                                                    "时间:2026/5/1到2026/5/31 23:59:59\r\n"
                                                    "订单编号,宝宝姓名,金额(元),拍摄日期,预约时间,备注\r\n"
                                                    "7,\"小明,小红\",0.30,2026-05-02,2026-05-02 14:30,\"两\n行\"\r\n"
                                                    "8,,-0.01,,,\"\"\"引\"\"\"\r\n")
                                         .toUtf8();
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("报表.csv")});

    // A list has no heading: its captions are the first line.
    Table list = heading();
    list.title.clear();
    list.notes.clear();
    ASSERT_EQ(writeTable(path, FileFormat::Csv, list, RowList()).state, WriteOutcome::State::Written);
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF") +
                                   QStringLiteral("订单编号,宝宝姓名,金额(元),拍摄日期,预约时间,备注\r\n").toUtf8());
}

TEST(SheetFile, XlsxHoldsNumbersAmountsDatesAndTextWithCaptionsAndWidths)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表.xlsx"));
    const QDateTime booked(QDate(2026, 5, 2), QTime(14, 30));
    RowList rows;
    rows.append({Cell::integer(1024), Cell::text(QStringLiteral("小明,小红")), Cell::amount(10 + 20),
                 Cell::date({2026, 5, 2}), Cell::dateTime(booked), Cell::text(QStringLiteral("<&>"))});
    rows.append({Cell::integer(-3), Cell(), Cell::amount(123456789), Cell::date({1899, 1, 1}), Cell(), Cell()});
    const WriteOutcome outcome = writeTable(path, FileFormat::Xlsx, heading(), rows);
    ASSERT_EQ(outcome.state, WriteOutcome::State::Written) << outcome.error.toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("报表.xlsx")});

    const sd::test::Sheet sheet = readSheet(path);
    // The title (bold) and the period on top, a blank line, the bold captions, frozen.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A1")).value, QStringLiteral("营业额报表"));
    EXPECT_TRUE(sheet.styleOf(QStringLiteral("A1")).bold);
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A2")).value, QStringLiteral("时间:2026/5/1到2026/5/31 23:59:59"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("A3")));
    const QStringList captions = {QStringLiteral("订单编号"), QStringLiteral("宝宝姓名"), QStringLiteral("金额(元)"),
                                  QStringLiteral("拍摄日期"), QStringLiteral("预约时间"), QStringLiteral("备注")};
    for (int c = 0; c < captions.size(); ++c) {
        const QString ref = QChar(u'A' + c) + QStringLiteral("4");
        EXPECT_EQ(sheet.cells.value(ref).value, captions.at(c)) << ref.toStdString();
        EXPECT_TRUE(sheet.styleOf(ref).bold) << ref.toStdString();
        EXPECT_FALSE(sheet.cells.value(ref).type.isEmpty()) << ref.toStdString();
    }
    EXPECT_EQ(sheet.frozenRows, 4);

    struct Expected {
        const char *ref;
        QString type; // empty: a number
        QString value;
        QString format;
    };
    const QList<Expected> cells = {
        {"A5", {}, QStringLiteral("1024"), QStringLiteral("General")},
        {"B5", QStringLiteral("inlineStr"), QStringLiteral("小明,小红"), QStringLiteral("General")},
        // The amount without binary noise, shown with two decimals.
        {"C5", {}, QStringLiteral("0.3"), QStringLiteral("0.00")},
        {"D5", {}, QString::number(serial(QDateTime(QDate(2026, 5, 2), QTime(0, 0)))), QStringLiteral("yyyy/m/d")},
        {"F5", QStringLiteral("inlineStr"), QStringLiteral("<&>"), QStringLiteral("General")},
        {"A6", {}, QStringLiteral("-3"), QStringLiteral("General")},
        {"C6", {}, QStringLiteral("1234567.89"), QStringLiteral("0.00")},
        // Before the spreadsheets' first day: as it reads.
        {"D6", QStringLiteral("inlineStr"), QStringLiteral("1899-01-01"), QStringLiteral("General")},
    };
    for (const Expected &e : cells) {
        const QString ref = QString::fromLatin1(e.ref);
        ASSERT_TRUE(sheet.cells.contains(ref)) << e.ref;
        EXPECT_EQ(sheet.cells.value(ref).type, e.type) << e.ref;
        EXPECT_EQ(sheet.cells.value(ref).value, e.value) << e.ref;
        EXPECT_EQ(sheet.styleOf(ref).numberFormat, e.format) << e.ref;
    }
    // A text longer than a cell holds is cut to what it holds, not a failed file.
    {
        const QString longPath = dir.filePath(QStringLiteral("长.xlsx"));
        RowList longRows;
        longRows.append({Cell(), Cell::text(QString(40000, QLatin1Char('x')))});
        ASSERT_EQ(writeTable(longPath, FileFormat::Xlsx, heading(), longRows).state, WriteOutcome::State::Written);
        EXPECT_EQ(readSheet(longPath).cells.value(QStringLiteral("B5")).value, QString(32767, QLatin1Char('x')));
        QFile::remove(longPath);
    }
    const sd::test::SheetCell time = sheet.cells.value(QStringLiteral("E5"));
    EXPECT_TRUE(time.type.isEmpty());
    EXPECT_NEAR(time.value.toDouble(), serial(booked), 1e-9);
    EXPECT_EQ(sheet.styleOf(QStringLiteral("E5")).numberFormat, QStringLiteral("yyyy/m/d hh:mm"));
    // Empty cells are left out.
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("B6")));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("E6")));

    // Each column as wide as on screen: a width in characters of the default font, whose
    // digits are 7 pixels wide.
    const Table t = heading();
    for (int c = 0; c < t.columns.size(); ++c)
        EXPECT_NEAR(sheet.widths.value(c + 1) * 7, t.columns.at(c).width, 0.5) << c;
}

TEST(SheetFile, ACancelLeavesNoFileAndKeepsTheOldOne)
{
    for (const FileFormat format : {FileFormat::Csv, FileFormat::Xlsx}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("列表"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QList<qsizetype> heard;
        const RowList rows = someRows(3 * static_cast<int>(kProgressRows));
        const WriteOutcome outcome = writeTable(path, format, heading(), rows, [&](qsizetype written, qsizetype total) {
            EXPECT_EQ(total, rows.count());
            heard.append(written);
            return written < 2 * kProgressRows; // the user cancels on the third report
        });
        EXPECT_EQ(outcome.state, WriteOutcome::State::Cancelled);
        EXPECT_TRUE(outcome.error.isEmpty());
        EXPECT_EQ(heard, (QList<qsizetype>{0, kProgressRows, 2 * kProgressRows}));
        EXPECT_EQ(fileBytes(path), QByteArray("old"));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("列表")});

        // Cancelled after the last row: still nothing.
        const WriteOutcome atTheEnd = writeTable(path, format, heading(), rows,
                                                 [&](qsizetype written, qsizetype) { return written < rows.count(); });
        EXPECT_EQ(atTheEnd.state, WriteOutcome::State::Cancelled);
        EXPECT_EQ(fileBytes(path), QByteArray("old"));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("列表")});

        // Written in full, the file replaces the old one.
        ASSERT_EQ(writeTable(path, format, heading(), rows).state, WriteOutcome::State::Written);
        EXPECT_NE(fileBytes(path), QByteArray("old"));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("列表")});
    }
}

TEST(SheetFile, AFileThatCannotBeWrittenIsAFailureWithItsNameAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.csv")), dir.filePath(QStringLiteral("link.csv"))));
    const QStringList before = entries(dir.path());
    const QStringList paths = {dir.filePath(QStringLiteral("missing/list.csv")), dir.filePath(QStringLiteral("folder")),
                               dir.filePath(QStringLiteral("link.csv"))};
    for (const FileFormat format : {FileFormat::Csv, FileFormat::Xlsx}) {
        for (const QString &path : paths) {
            const WriteOutcome outcome = writeTable(path, format, heading(), someRows(3));
            EXPECT_EQ(outcome.state, WriteOutcome::State::Failed) << path.toStdString();
            EXPECT_TRUE(outcome.error.contains(QDir::toNativeSeparators(path))) << outcome.error.toStdString();
            EXPECT_EQ(entries(dir.path()), before);
            EXPECT_TRUE(entries(dir.filePath(QStringLiteral("folder"))).isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.csv"))));
}

TEST(SheetFile, TheSuffixChoosesTheFormat)
{
    EXPECT_EQ(formatOfPath(QStringLiteral("/tmp/a.xlsx")), FileFormat::Xlsx);
    EXPECT_EQ(formatOfPath(QStringLiteral("/tmp/a.XLSX")), FileFormat::Xlsx);
    EXPECT_EQ(formatOfPath(QStringLiteral("/tmp/报表.csv")), FileFormat::Csv);
    EXPECT_EQ(formatOfPath(QStringLiteral("/tmp/a.xls")), std::nullopt);
    EXPECT_EQ(formatOfPath(QStringLiteral("/tmp/csv")), std::nullopt);
}
