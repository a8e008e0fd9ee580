#include "studiodesk/folders/widgets/folderpropertiesdialog.h"

#include "tests/folders/folderprint.h"
#include "tests/support/findchild.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace sd::folders {
namespace {

using sd::test::child;

FolderRecord userFolder()
{
    return {kUserFolderType,
            57,
            QStringLiteral("客户精选"),
            QStringLiteral("第一行\r\n第二行"),
            30,
            kNewFolderSelectedImage,
            kNewFolderImage};
}

QLineEdit *nameEdit(const FolderPropertiesDialog &dialog)
{
    return child<QLineEdit>(dialog, "edFolderName");
}

QPlainTextEdit *remarkEdit(const FolderPropertiesDialog &dialog)
{
    return child<QPlainTextEdit>(dialog, "moRemark");
}

TEST(FolderPropertiesDialog, ShowsTheRecordOnItsOnePage)
{
    FolderRecord record = userFolder();
    FolderPropertiesDialog dialog(record);
    dialog.show();
    QApplication::setActiveWindow(&dialog);

    EXPECT_EQ(child<QTabWidget>(dialog, "PageControl1")->count(), 1);
    EXPECT_EQ(child<QLabel>(dialog, "lbBh")->text(), QStringLiteral("57"));
    EXPECT_FALSE(child<QLabel>(dialog, "Image1")->pixmap().isNull());
    // The name is selected and has the focus, so that typing replaces it.
    EXPECT_EQ(nameEdit(dialog)->text(), QStringLiteral("客户精选"));
    EXPECT_EQ(nameEdit(dialog)->selectedText(), QStringLiteral("客户精选"));
    EXPECT_EQ(dialog.focusWidget(), nameEdit(dialog));
    EXPECT_EQ(remarkEdit(dialog)->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(remarkEdit(dialog)->blockCount(), 2);
    EXPECT_TRUE(child<QPushButton>(dialog, "btOk")->isDefault());
}

TEST(FolderPropertiesDialog, OkCopiesTheTextsAndCancelKeepsTheRecord)
{
    for (const bool confirm : {true, false}) {
        FolderRecord record = userFolder();
        FolderPropertiesDialog dialog(record);
        dialog.show();
        nameEdit(dialog)->setText(QStringLiteral("新名称"));
        remarkEdit(dialog)->setPlainText(QStringLiteral("a\nb\n\nc"));
        QTest::mouseClick(child<QPushButton>(dialog, confirm ? "btOk" : "btCancel"), Qt::LeftButton);

        FolderRecord expected = userFolder();
        if (confirm) {
            expected.folder_name = QStringLiteral("新名称");
            expected.remark = QStringLiteral("a\r\nb\r\n\r\nc");
        }
        EXPECT_EQ(dialog.result(), confirm ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(record, expected) << (confirm ? "OK" : "Cancel");
    }
}

TEST(FolderPropertiesDialog, RemarkTakesAtMost200CharactersCountingLineBreaksAsTwo)
{
    const QString x198(198, QLatin1Char('x'));
    struct Case {
        const char *what;
        QString before;
        int cursor; // where the text is put in
        QString typed;
        QString after;
    } cases[] = {
        {"a paste is cut to fit", {}, 0, QString(250, QLatin1Char('a')), QString(200, QLatin1Char('a'))},
        {"a line break fills the last two", x198, 198, QStringLiteral("\n"), x198 + QLatin1Char('\n')},
        {"a line break does not fit one", x198 + QLatin1Char('y'), 199, QStringLiteral("\n"), x198 + QLatin1Char('y')},
        {"the typed text is cut, not the tail",
         QStringLiteral("head") + QString(190, QLatin1Char('x')) + QStringLiteral("tail"), 4, QStringLiteral("123456"),
         QStringLiteral("head12") + QString(190, QLatin1Char('x')) + QStringLiteral("tail")},
        {"a character outside the BMP stays whole", x198 + QLatin1Char('y'), 199, QStringLiteral("z\U0001F600"),
         x198 + QStringLiteral("yz")},
    };
    for (const Case &c : cases) {
        FolderRecord record = userFolder();
        record.remark = c.before;
        FolderPropertiesDialog dialog(record);
        QTextCursor at = remarkEdit(dialog)->textCursor();
        at.setPosition(c.cursor);
        remarkEdit(dialog)->setTextCursor(at);
        remarkEdit(dialog)->insertPlainText(c.typed);
        EXPECT_EQ(remarkEdit(dialog)->toPlainText(), c.after) << c.what;
    }

    // Typing goes through the same limit.
    FolderRecord record = userFolder();
    record.remark = x198;
    FolderPropertiesDialog dialog(record);
    dialog.show();
    remarkEdit(dialog)->setFocus();
    remarkEdit(dialog)->moveCursor(QTextCursor::End);
    QTest::keyClicks(remarkEdit(dialog), QStringLiteral("abc"));
    EXPECT_EQ(remarkEdit(dialog)->toPlainText(), x198 + QStringLiteral("ab"));
    QTest::mouseClick(child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(record.remark.size(), 200);
}

} // namespace
} // namespace sd::folders
