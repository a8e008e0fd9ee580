// The real windows in the language the program speaks after its own start (the suite's main
// starts as studiodesk's does: sd::Application, then useChinese), on a machine whose locale
// is C.UTF-8.
#include "studiodesk/app/startup.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/data/database.h"
#include "studiodesk/orders/widgets/shootingdatedialog.h"
#include "studiodesk/ui/qtprompter.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sd;
using sd::test::child;
using sd::test::onNextModal;

namespace {

struct Terminated {
    int code;
};

// The real prompter, as main installs it, and "the program's end" unwinding to the test.
class RealPrompts : public ::testing::Test {
protected:
    RealPrompts() : m_oldFolder(QDir::currentPath())
    {
        setPrompter(&m_prompter);
        setTerminateHook([](int code) { throw Terminated{code}; });
        QDir::setCurrent(m_folder.path());
    }
    ~RealPrompts() override
    {
        QDir::setCurrent(m_oldFolder);
        setTerminateHook({});
        setPrompter(nullptr);
    }

    void SetUp() override
    {
        ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "the suite must run under a non-Chinese locale";
    }

    QtPrompter m_prompter;
    QTemporaryDir m_folder; // no Config.ini in it
    QString m_oldFolder;
};

QStringList texts(const QList<QAbstractButton *> &buttons)
{
    QStringList out;
    for (const QAbstractButton *b : buttons)
        out << b->text();
    return out;
}

// The buttons of a button box in the order they are shown.
QStringList shownButtonTexts(const QWidget &window)
{
    const auto *box = window.findChild<QDialogButtonBox *>();
    if (box == nullptr)
        return {QStringLiteral("<no button box>")};
    QList<QAbstractButton *> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton *a, const QAbstractButton *b) { return a->x() < b->x(); });
    return texts(buttons);
}

TEST_F(RealPrompts, AFailedStartUpSpeaksChineseInTheMessageAndThePasswordPrompt)
{
    QStringList seen;
    onNextModal([&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr) << "the first window is " << modal->metaObject()->className();
        EXPECT_EQ(box->text(), QStringLiteral("不能连接数据库"));
        EXPECT_EQ(texts(box->buttons()), QStringList{QStringLiteral("确定")});
        seen << QStringLiteral("message");
        onNextModal([&seen](QWidget *prompt) {
            auto *input = qobject_cast<QInputDialog *>(prompt);
            ASSERT_NE(input, nullptr) << "the second window is " << prompt->metaObject()->className();
            EXPECT_EQ(input->windowTitle(), QStringLiteral("输入密码"));
            EXPECT_EQ(input->labelText(), QStringLiteral("初始密码为空码"));
            EXPECT_EQ(shownButtonTexts(*input), (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
            seen << QStringLiteral("password");
            onNextModal([&seen](QWidget *settings) {
                seen << settings->objectName();
                qobject_cast<QDialog *>(settings)->reject();
            });
            input->accept(); // the empty guard of a fresh installation
        });
        box->button(QMessageBox::Ok)->click();
    });

    QWidget owner;
    data::Database db(QStringLiteral("chinese-startup"));
    EXPECT_THROW(loadConfigAndConnect(owner, db), Terminated);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("message"), QStringLiteral("password"), QStringLiteral("fmSetup")}));
}

TEST_F(RealPrompts, AQuestionIsAnsweredWithChineseYesAndNo)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "是" : "否");
        onNextModal([yes](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
            EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(prompter().question(QStringLiteral("确定要删除吗?"), QStringLiteral("确认")), yes);
    }
}

TEST(ShootingDateInChinese, CaptionAndWeekdaysAreChinese)
{
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "the suite must run under a non-Chinese locale";
    QString answer;
    orders::ShootingDateDialog dialog(answer, nullptr);
    dialog.show();
    auto *calendar = child<QCalendarWidget>(dialog, "CCalendar");
    calendar->setSelectedDate(QDate(2026, 12, 24));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("2026,十二月"));
    child<QPushButton>(dialog, "btNext")->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("2027,一月"));

    // The header row of the month grid, Sunday first as a Chinese wall calendar prints it.
    const auto *grid = calendar->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    QStringList header;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        header << grid->model()->index(0, column).data().toString();
    EXPECT_EQ(header, (QStringList{QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                                   QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                                   QStringLiteral("周六")}));

    child<QPushButton>(dialog, "btOk")->click();
    EXPECT_EQ(answer, QStringLiteral("2027/1/24"));
}

} // namespace
