#include "common/sheet/tablefile.h"
#include "common/widgets/filedialog.h"
#include "studiodesk/ui/tableexport.h"
#include "tests/support/modal.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/sheetfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace sd;
using sheet::Cell;

namespace {

sheet::Table listTable()
{
    sheet::Table t;
    t.columns = {{QStringLiteral("订单编号"), 60}, {QStringLiteral("宝宝姓名"), 80}};
    return t;
}

// Rows that let the test act while they are being written, as a user would meanwhile.
class WatchedRows final : public sheet::Rows {
public:
    WatchedRows(qsizetype count, std::function<void(qsizetype)> onRow) : m_count(count), m_onRow(std::move(onRow)) {}
    qsizetype count() const override { return m_count; }
    void cells(qsizetype row, QList<Cell> &out) const override
    {
        if (m_onRow)
            m_onRow(row);
        out = {Cell::integer(row + 1), Cell::text(QStringLiteral("宝宝"))};
    }

private:
    qsizetype m_count;
    std::function<void(qsizetype)> m_onRow;
};

QProgressDialog *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"ExportProgressDialog")
            return qobject_cast<QProgressDialog *>(w);
    return nullptr;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class TableExportTest : public ::testing::Test {
protected:
    void SetUp() override { m_owner.show(); }
    void TearDown() override { ui::ExportProgressDialog::setDefaultShowAfterMs(400); }

    QWidget m_owner;
    test::ScriptedPrompter m_prompter;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TableExportTest, ALongExportShowsItsProgressAndItsCancelLeavesNoFile)
{
    ui::ExportProgressDialog::setDefaultShowAfterMs(0);
    const QString path = m_dir.filePath(QStringLiteral("名单.xlsx"));
    bool seenVisible = false;
    int seenMaximum = 0;
    const WatchedRows rows(4 * sheet::kProgressRows, [&](qsizetype row) {
        if (row != sheet::kProgressRows + 10)
            return;
        QProgressDialog *progress = progressWindow();
        ASSERT_NE(progress, nullptr);
        seenVisible = progress->isVisible();
        seenMaximum = progress->maximum();
        EXPECT_EQ(progress->value(), sheet::kProgressRows);
        progress->findChild<QPushButton *>()->click(); // 取消
    });
    EXPECT_FALSE(ui::exportTableTo(&m_owner, path, listTable(), rows));
    EXPECT_TRUE(seenVisible);
    EXPECT_EQ(seenMaximum, 4 * sheet::kProgressRows);
    EXPECT_TRUE(entries(m_dir.path()).isEmpty());
    EXPECT_TRUE(m_prompter.messages.isEmpty()); // cancelled by the user: nothing to tell
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(TableExportTest, AQuickExportShowsNoProgressAndSaysNothing)
{
    ui::ExportProgressDialog::setDefaultShowAfterMs(3600 * 1000);
    bool seen = false;
    const WatchedRows rows(3, [&](qsizetype) { seen = seen || (progressWindow() && progressWindow()->isVisible()); });
    const QString path = m_dir.filePath(QStringLiteral("名单.csv"));
    EXPECT_TRUE(ui::exportTableTo(&m_owner, path, listTable(), rows));
    EXPECT_FALSE(seen);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_TRUE(
        test::fileBytes(path).startsWith(QByteArray(QByteArray("\xEF\xBB\xBF") + QStringLiteral("订单编号").toUtf8())));
}

TEST_F(TableExportTest, WhatCannotBeWrittenIsToldAsAnErrorNeverAsDone)
{
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("elsewhere")), m_dir.filePath(QStringLiteral("link.csv"))));
    struct Case {
        QString path;
        QString says;
    };
    const QList<Case> cases = {
        {m_dir.filePath(QStringLiteral("没有的文件夹/名单.csv")), QStringLiteral("导出失败，文件没有写成。")},
        {m_dir.filePath(QStringLiteral("link.csv")), QStringLiteral("是一个链接")},
        {m_dir.filePath(QStringLiteral("名单.txt")), QStringLiteral("文件名须以 .xlsx 或 .csv 结尾")},
    };
    const WatchedRows rows(3, {});
    for (const Case &c : cases) {
        m_prompter.messages.clear();
        EXPECT_FALSE(ui::exportTableTo(&m_owner, c.path, listTable(), rows)) << c.path.toStdString();
        ASSERT_EQ(m_prompter.messages.size(), 1) << c.path.toStdString();
        EXPECT_EQ(m_prompter.messages.front().icon, MessageIcon::Error);
        EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("导出"));
        EXPECT_TRUE(m_prompter.messages.front().text.contains(c.says))
            << m_prompter.messages.front().text.toStdString();
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QDir::toNativeSeparators(c.path)));
    }
    EXPECT_EQ(entries(m_dir.path()), QStringList{QStringLiteral("link.csv")});
}

TEST_F(TableExportTest, TheFileTypeChosenInTheDialogGivesANameWithoutASuffixItsOwn)
{
    const WatchedRows rows(2, {});
    for (const int type : {0, 1}) {
        test::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<FileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导出"));
            EXPECT_EQ(dialog->nameFilters(),
                      (QStringList{QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文件 (*.csv)")}));
            // The suggested name is filled in, the folder is not the working one.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            EXPECT_EQ(name->text(), QStringLiteral("新订单"));
            EXPECT_NE(QDir(dialog->directory()).absolutePath(), QDir::current().absolutePath());
            // As the user picks it in the list of types.
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QTest::keyClick(types, type == 0 ? Qt::Key_Home : Qt::Key_End);
            EXPECT_EQ(types->currentIndex(), type);
            dialog->setDirectory(m_dir.path());
            name->setText(QStringLiteral("名单%1").arg(type));
            dialog->accept();
        });
        EXPECT_TRUE(ui::exportTable(&m_owner, listTable(), rows, QStringLiteral("新订单")));
    }
    EXPECT_EQ(entries(m_dir.path()), (QStringList{QStringLiteral("名单0.xlsx"), QStringLiteral("名单1.csv")}));
    EXPECT_EQ(test::readSheet(m_dir.filePath(QStringLiteral("名单0.xlsx"))).cells.value(QStringLiteral("B2")).value,
              QStringLiteral("宝宝"));
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    // Cancelled, the dialog writes nothing.
    test::onNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_FALSE(ui::exportTable(&m_owner, listTable(), rows, QStringLiteral("新订单")));
    EXPECT_EQ(entries(m_dir.path()).size(), 2);
}
