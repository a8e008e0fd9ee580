#include "dbseed/seeder.h"
#include "report/render.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportbuild.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/testpaths.h"

#include <QLocale>
#include <QTemporaryDir>

using namespace sd;
using namespace sd::print;
using sd::test::drawnText;
using sd::test::pdfPageCount;
using sd::test::pdfText;
using sd::test::withoutBlanks;

namespace {

// A demo database, as dbseed makes one for a new studio to look at.
class PdfExportTest : public sd::test::EngineTest {
protected:
    bool seeded() const override { return false; }
    void SetUp() override
    {
        EngineTest::SetUp();
        dbseed::SeedOptions options;
        options.target = settings();
        options.templatePath = sd::test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        options.demoOrders = 40;
        dbseed::Seeder([](const QString &) {}).populate(db(), options);
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        EngineTest::TearDown();
    }

    // Exports `pages` and compares what a reader gets out of each page with what was drawn.
    void expectReadsAsDrawn(const report::Document &pages, const QString &name)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(pages.pages.isEmpty());
        const QString path = m_out.filePath(name + QStringLiteral(".pdf"));
        QString error;
        ASSERT_TRUE(report::exportPdf(pages, path, &error)) << error.toStdString();
        ASSERT_EQ(pdfPageCount(path), pages.pages.size());
        for (qsizetype p = 0; p < pages.pages.size(); ++p) {
            const QString read = withoutBlanks(pdfText(path, int(p) + 1));
            EXPECT_EQ(read.toStdString(), drawnText(pages, p).toStdString()) << "page " << p + 1;
        }
    }

    QTemporaryDir m_out;
    const QLocale m_locale; // the default before the test
};

TEST_P(PdfExportTest, EveryReportAndWorkOrderReadsBackAsDrawn)
{
    const Period all = periodOf(presetRange(Preset::All, QDate::currentDate()));
    const struct {
        Report report;
        const char *name;
    } reports[] = {{Report::Income, "income"},
                   {Report::Design, "design"},
                   {Report::Design2, "design2"},
                   {Report::Sheying, "sheying"},
                   {Report::Sheying2, "sheying2"}};
    for (const auto &r : reports) {
        QString error;
        const auto pages = buildPeriodReport(db(), r.report, all, QDir(QStringLiteral("/nonexistent")), &error);
        ASSERT_TRUE(pages) << error.toStdString();
        expectReadsAsDrawn(*pages, QString::fromLatin1(r.name));
    }

    // Every demo order's work order, with the studio's particulars in Chinese.
    AppConfig config = AppConfig::defaults();
    config.name = QStringLiteral("小虎儿童摄影");
    config.address = QStringLiteral("日月路1号见长大厦");
    config.tel = QStringLiteral("021-55501234");
    config.web = QStringLiteral("https://xiaohu.example/");
    report::Document sheets;
    for (const data::Record &row : db().select(QStringLiteral("SELECT dwid FROM t_orders ORDER BY dwid"))) {
        const std::optional<data::Record> order = data::sp_order_select_id(db(), row.integer(u"dwid"));
        ASSERT_TRUE(order.has_value());
        QString error;
        const auto sheet =
            buildWorkOrder(*order, config, QDate(2010, 4, 7), QDir(QStringLiteral("/nonexistent")), &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        sheets.pages += sheet->pages;
    }
    EXPECT_EQ(sheets.pages.size(), 40);
    expectReadsAsDrawn(sheets, QStringLiteral("workorder"));
}

SD_INSTANTIATE_ENGINES(PdfExportTest);

} // namespace
