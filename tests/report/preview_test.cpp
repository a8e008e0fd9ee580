#include "tests/report/reporttestutil.h"

#include "common/widgets/filedialog.h"
#include "report/docfile.h"
#include "report/widgets/pageview.h"
#include "report/widgets/previewwindow.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <limits>

using namespace sd::report;
using namespace sd::report::test;
using sd::test::child;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Template t = ledger();
        auto rows = ledgerRows(80); // three pages
        m_document = build(t, rows.get());
        ASSERT_EQ(m_document.pages.size(), 3);

        PreviewHooks hooks;
        hooks.openFileName = [this](QWidget *, const QString &, const QString &) { return m_openPath; };
        hooks.saveFileName = [this](QWidget *, const QString &, const QString &) { return m_savePath; };
        hooks.choosePrinter = [this](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_savePath);
            return true;
        };
        hooks.message = [this](QWidget *, const QString &text) { m_messages.append(text); };
        setPreviewHooks(hooks);

        m_window = std::make_unique<PreviewWindow>(m_document);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void TearDown() override { setPreviewHooks({}); }

    PreviewWindow &w() { return *m_window; }
    PageView *view() { return child<PageView>(w(), "pageView"); }
    void click(const char *name) { child<QToolButton>(w(), name)->click(); }
    QString temp(const char *name) { return m_dir.filePath(QString::fromLatin1(name)); }
    static QByteArray head(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
    }

    QTemporaryDir m_dir;
    Document m_document;
    std::unique_ptr<PreviewWindow> m_window;
    QString m_openPath;
    QString m_savePath;
    QStringList m_messages;
};

TEST_F(PreviewTest, PageNavigation)
{
    EXPECT_EQ(child<QLabel>(w(), "lbPageCount")->text().trimmed(), QStringLiteral("/ 3"));
    EXPECT_FALSE(child<QToolButton>(w(), "btPrior")->isEnabled());
    const struct {
        const char *button;
        qsizetype page;
    } steps[] = {{"btNext", 1}, {"btNext", 2}, {"btNext", 2}, {"btPrior", 1}, {"btFirst", 0}, {"btLast", 2}};
    for (const auto &s : steps) {
        click(s.button);
        EXPECT_EQ(w().currentPage(), s.page) << s.button;
        EXPECT_EQ(child<QSpinBox>(w(), "edPage")->value(), s.page + 1) << s.button;
    }
    EXPECT_FALSE(child<QToolButton>(w(), "btNext")->isEnabled());
    child<QSpinBox>(w(), "edPage")->setValue(2);
    EXPECT_EQ(w().currentPage(), 1);
}

TEST_F(PreviewTest, Zoom)
{
    const QWidget *viewport = child<QScrollArea>(w(), "scPages")->viewport();
    const QSize room = viewport->size();
    const double pageWidth = m_document.pages[0].size.width();
    const double pageHeight = m_document.pages[0].size.height();
    // It opens fitted to the width.
    EXPECT_NEAR(w().scale() * pageWidth, room.width() - 2 * PageView::kPad, 1);
    const double fitted = w().scale();
    click("btZoomIn");
    EXPECT_NEAR(w().scale(), fitted * 1.25, 1e-9);
    EXPECT_EQ(view()->scale(), w().scale());
    click("btZoomOut");
    EXPECT_NEAR(w().scale(), fitted, 1e-9);
    click("btActualSize");
    EXPECT_NEAR(w().scale(), w().logicalDpiX() / 96.0, 1e-9);
    click("btFitPage");
    EXPECT_LE(w().scale() * pageHeight, viewport->height() - 2 * PageView::kPad + 1);
    EXPECT_LE(w().scale() * pageWidth, viewport->width() - 2 * PageView::kPad + 1);
    EXPECT_TRUE(child<QToolButton>(w(), "btFitPage")->isChecked());
}

TEST_F(PreviewTest, SearchJumpsToEachHitAndMarksIt)
{
    child<QLineEdit>(w(), "edFind")->setText(QStringLiteral("第2页"));
    click("btFind");
    EXPECT_EQ(w().currentPage(), 1);
    ASSERT_TRUE(w().currentHit().has_value());
    const Item &hit = m_document.pages[1].items[w().currentHit()->item];
    EXPECT_EQ(hit.name(), QStringLiteral("lbPage"));
    ASSERT_TRUE(view()->mark().has_value());
    EXPECT_EQ(*view()->mark(), hit.rect);

    // "条目7" is in rows 7 and 70-79: the next search goes on from the last hit, then wraps.
    child<QLineEdit>(w(), "edFind")->setText(QStringLiteral("条目7"));
    click("btFind");
    const TextHit first = *w().currentHit();
    EXPECT_EQ(first.page, 1) << "the first search starts on the page shown";
    for (int i = 0; i < 10; ++i)
        click("btFind");
    EXPECT_EQ(w().currentHit()->page, 0);
    click("btFind");
    EXPECT_EQ(*w().currentHit(), first);

    // Another page shown by hand: no mark on it.
    click("btLast");
    EXPECT_FALSE(view()->mark().has_value());

    child<QLineEdit>(w(), "edFind")->setText(QStringLiteral("没有的字"));
    click("btFind");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("没有的字")));
}

TEST_F(PreviewTest, SaveOpenExportPrint)
{
    m_savePath = temp("saved.sdr");
    click("btSave");
    ASSERT_TRUE(QFile::exists(m_savePath));

    w().setCurrentPage(2);
    m_openPath = m_savePath;
    click("btOpen");
    EXPECT_EQ(w().document().pages.size(), 3);
    EXPECT_EQ(w().currentPage(), 0);

    QFile damaged(temp("damaged.sdr"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(serializeDocument(m_document).left(100));
    damaged.close();
    m_openPath = damaged.fileName();
    click("btOpen");
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(w().document().pages.size(), 3);

    m_savePath = temp("export.pdf");
    click("btPdf");
    EXPECT_EQ(head(m_savePath), QByteArray("%PDF"));

    m_savePath = temp("printed.pdf");
    click("btPrint");
    EXPECT_EQ(head(m_savePath), QByteArray("%PDF"));
    EXPECT_EQ(m_messages.size(), 1);

    // Cancelled file dialogs do nothing.
    m_savePath.clear();
    m_openPath.clear();
    click("btSave");
    click("btOpen");
    EXPECT_EQ(m_messages.size(), 1);
}

TEST_F(PreviewTest, AReportOpenedFromItsFileShowsAsTheBuiltOneDid)
{
    QList<QImage> shown;
    for (qsizetype p = 0; p < m_document.pages.size(); ++p) {
        w().setCurrentPage(p);
        shown.append(view()->grab().toImage());
    }
    m_savePath = temp("shown.sdr");
    click("btSave");
    m_openPath = m_savePath;
    click("btOpen");
    ASSERT_EQ(w().document().pages.size(), shown.size());
    for (qsizetype p = 0; p < shown.size(); ++p) {
        w().setCurrentPage(p);
        EXPECT_EQ(view()->grab().toImage(), shown[p]) << "page " << p + 1;
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(PreviewTest, ANameWithoutASuffixGetsTheFilesSuffixSoThatOpenFindsIt)
{
    const struct {
        const char *button;
        const char *typed;
        const char *written;
    } cases[] = {
        {"btSave", "四月", "四月.sdr"},
        {"btSave", "四月.bak", "四月.bak"}, // a suffix of its own is kept
        {"btPdf", "导出", "导出.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QTemporaryDir dir;
        m_savePath = dir.filePath(QString::fromUtf8(c.typed));
        click(c.button);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.written)});
    }
    EXPECT_TRUE(m_messages.isEmpty());

    // 打开's filter ("报表文件 (*.sdr)") lists the report saved under a bare name, and it opens.
    QTemporaryDir dir;
    m_savePath = dir.filePath(QStringLiteral("四月"));
    click("btSave");
    const QStringList listed = QDir(dir.path()).entryList({QStringLiteral("*.sdr")}, QDir::Files);
    ASSERT_EQ(listed, QStringList{QStringLiteral("四月.sdr")});
    w().setCurrentPage(2);
    m_openPath = dir.filePath(listed.front());
    click("btOpen");
    EXPECT_EQ(w().document().pages.size(), 3);
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(PreviewTest, FileButtonsAskThroughOurFileDialog)
{
    setPreviewHooks({});
    const struct {
        const char *button;
        QString caption;
        QString filter;
        sd::FileDialog::Purpose purpose;
    } cases[] = {
        {"btOpen", QStringLiteral("打开报表"), QStringLiteral("报表文件 (*.sdr)"), sd::FileDialog::Purpose::Open},
        {"btSave", QStringLiteral("保存报表"), QStringLiteral("报表文件 (*.sdr)"), sd::FileDialog::Purpose::Save},
        {"btPdf", QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"), sd::FileDialog::Purpose::Save},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        bool asked = false;
        sd::test::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<sd::FileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            asked = true;
            EXPECT_EQ(dialog->windowTitle(), c.caption);
            EXPECT_EQ(dialog->nameFilters(), QStringList{c.filter});
            EXPECT_EQ(dialog->purpose(), c.purpose);
            dialog->reject();
        });
        click(c.button);
        EXPECT_TRUE(asked);
    }
    EXPECT_EQ(w().document().pages.size(), 3);
}

// The largest page a file may hold at the largest zoom, and a larger one handed over in
// memory: the page's widget keeps a size a widget can have, and draws.
TEST(PreviewBounds, TheLargestPagesAtTheLargestZoomStayWithinAWidgetsSize)
{
    const struct {
        const char *what;
        QSizeF size;
    } cases[] = {
        {"10 m square", QSizeF(kMaxPageLength, kMaxPageLength)},
        {"beyond any file", QSizeF(1e12, 1e300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        page.size = c.size;
        Item text;
        text.setName(QStringLiteral("far"));
        text.text = QStringLiteral("远处");
        text.rect = QRectF(kMaxPageLength - 200, kMaxPageLength - 40, 150, 20);
        page.items.append(text);
        PreviewWindow window(Document{{page}});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 40; ++i)
            child<QToolButton>(window, "btZoomIn")->click();
        const PageView *pageView = child<PageView>(window, "pageView");
        EXPECT_GT(pageView->scale(), 1);
        const QSize hint = pageView->sizeHint();
        EXPECT_GT(hint.width(), 2 * PageView::kPad);
        EXPECT_LE(hint.width(), QWIDGETSIZE_MAX);
        EXPECT_LE(hint.height(), QWIDGETSIZE_MAX);
        if (c.size.width() <= kMaxPageLength) {
            EXPECT_EQ(hint.width(), PageView::pixels(kMaxPageLength, pageView->scale()) + 2 * PageView::kPad);
        }
        child<QLineEdit>(window, "edFind")->setText(QStringLiteral("远处"));
        QTest::keyClick(child<QLineEdit>(window, "edFind"), Qt::Key_Return);
        EXPECT_FALSE(window.grab().isNull());
    }
}

TEST(PreviewBounds, PixelsOfAnyLengthFitAWidget)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double length;
        double scale;
        int pixels;
    } cases[] = {
        {100, 1.5, 150},
        {100.2, 1, 101},
        {0, 8, 0},
        {-50, 2, 0},
        {nan, 1, 0},
        {inf, 1, QWIDGETSIZE_MAX - 2 * PageView::kPad},
        {1e300, 8, QWIDGETSIZE_MAX - 2 * PageView::kPad},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageView::pixels(c.length, c.scale), c.pixels) << c.length << " at " << c.scale;
}

} // namespace

TEST_F(PreviewTest, ACallersCommandSitsOnTheToolBarUntilAnotherReportIsOpened)
{
    QList<QWidget *> ranIn;
    PreviewWindow window(
        m_document, nullptr,
        {{QStringLiteral("btExport"), QStringLiteral("导出表格"), [&ranIn](QWidget *owner) { ranIn.append(owner); }}});
    window.show();
    auto *button = child<QToolButton>(window, "btExport");
    EXPECT_EQ(button->text(), QStringLiteral("导出表格"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(ranIn, QList<QWidget *>{&window});

    // A failed opening keeps the report and its command.
    m_openPath = temp("missing.sdr");
    child<QToolButton>(window, "btOpen")->click();
    EXPECT_TRUE(button->isEnabled());

    // Another report, opened from a file, has none of the command's data behind it.
    m_savePath = temp("saved.sdr");
    child<QToolButton>(window, "btSave")->click();
    m_openPath = m_savePath;
    child<QToolButton>(window, "btOpen")->click();
    EXPECT_FALSE(button->isEnabled());
    button->click();
    EXPECT_EQ(ranIn.size(), 1);

    // The window without commands has no such button.
    EXPECT_EQ(w().findChild<QToolButton *>(QStringLiteral("btExport")), nullptr);
}
