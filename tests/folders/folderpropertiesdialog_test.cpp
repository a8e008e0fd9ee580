#include "studiodesk/folders/widgets/folderpropertiesdialog.h"

#include "tests/folders/folderprint.h"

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

template<typename T> T *child(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(FolderPropertiesDialog, ShowsTheRecordOnItsOnePage)
{
    FolderRecord record = userFolder();
    FolderPropertiesDialog dialog(record);
    dialog.show();
    QApplication::setActiveWindow(&dialog);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("目录属性"));
    ASSERT_EQ(dialog.PageControl1->count(), 1);
    EXPECT_EQ(dialog.PageControl1->tabText(0), QStringLiteral("常规"));
    struct Text {
        const char *label;
        QString text;
    } labels[] = {
        {"Label1", QStringLiteral("名称:")},        {"Label3", QStringLiteral("类型:")},
        {"Label4", QStringLiteral("编号:")},        {"Label2", QStringLiteral("备注:")},
        {"lbFolderType", QStringLiteral("自定义")}, {"lbBh", QStringLiteral("57")},
    };
    for (const Text &t : labels) {
        if (QLabel *l = child<QLabel>(dialog, t.label)) {
            EXPECT_EQ(l->text(), t.text) << t.label;
        }
    }
    const QLabel *image = child<QLabel>(dialog, "Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().size(), QSize(32, 32));
    EXPECT_FALSE(image->pixmap().isNull());

    QLineEdit *name = child<QLineEdit>(dialog, "edFolderName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("客户精选"));
    EXPECT_EQ(dialog.focusWidget(), name);
    QPlainTextEdit *remark = child<QPlainTextEdit>(dialog, "moRemark");
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(remark->blockCount(), 2);
    EXPECT_EQ(remark->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QPushButton *ok = child<QPushButton>(dialog, "btOk");
    QPushButton *cancel = child<QPushButton>(dialog, "btCancel");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("取消(&C)"));
}

TEST(FolderPropertiesDialog, OkCopiesTheTextsAndCancelKeepsTheRecord)
{
    for (const bool confirm : {true, false}) {
        FolderRecord record = userFolder();
        FolderPropertiesDialog dialog(record);
        dialog.show();
        dialog.edFolderName->setText(QStringLiteral("新名称"));
        dialog.moRemark->setPlainText(QStringLiteral("a\nb\n\nc"));
        QTest::mouseClick(confirm ? dialog.btOk : dialog.btCancel, Qt::LeftButton);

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
        QTextCursor at = dialog.moRemark->textCursor();
        at.setPosition(c.cursor);
        dialog.moRemark->setTextCursor(at);
        dialog.moRemark->insertPlainText(c.typed);
        EXPECT_EQ(dialog.moRemark->toPlainText(), c.after) << c.what;
    }

    // Typing goes through the same limit.
    FolderRecord record = userFolder();
    record.remark = x198;
    FolderPropertiesDialog dialog(record);
    dialog.show();
    dialog.moRemark->setFocus();
    dialog.moRemark->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.moRemark, QStringLiteral("abc"));
    EXPECT_EQ(dialog.moRemark->toPlainText(), x198 + QStringLiteral("ab"));
    dialog.btOkClick();
    EXPECT_EQ(record.remark.size(), 200);
}

} // namespace
} // namespace sd::folders
