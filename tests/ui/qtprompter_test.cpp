#include "studiodesk/ui/qtprompter.h"

#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <optional>

using sd::MessageIcon;
using sd::QtPrompter;

namespace {

// What the message box that came showed, answered with `answer`.
struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box with `answer` and records what it showed.
void answerNextBox(std::optional<Shown> &shown, QMessageBox::StandardButton answer)
{
    sd::test::onNextModal([&shown, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr) << "not a message box";
        shown = Shown{box->icon(), box->text(), box->windowTitle(), box->standardButtons()};
        QAbstractButton *button = box->button(answer);
        ASSERT_NE(button, nullptr);
        button->click();
    });
}

const std::pair<MessageIcon, QMessageBox::Icon> kKinds[] = {
    {MessageIcon::Information, QMessageBox::Information},
    {MessageIcon::Warning, QMessageBox::Warning},
    {MessageIcon::Error, QMessageBox::Critical},
    {MessageIcon::Question, QMessageBox::Question},
};

TEST(QtPrompter, AMessageShowsTheIconOfItsKind)
{
    QtPrompter prompter;
    for (const auto &[kind, icon] : kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::optional<Shown> shown;
        answerNextBox(shown, QMessageBox::Ok);
        prompter.message(QStringLiteral("不能连接数据库"), QStringLiteral("错误"), kind);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->icon, icon);
        EXPECT_EQ(shown->text, QStringLiteral("不能连接数据库"));
        EXPECT_EQ(shown->caption, QStringLiteral("错误"));
        EXPECT_EQ(shown->buttons, QMessageBox::Ok);
    }
}

TEST(QtPrompter, AQuestionShowsTheIconOfItsKindAndAnswersYesOrNo)
{
    QtPrompter prompter;
    for (const auto &[kind, icon] : kKinds) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << (yes ? " Yes" : " No"));
            std::optional<Shown> shown;
            answerNextBox(shown, yes ? QMessageBox::Yes : QMessageBox::No);
            EXPECT_EQ(prompter.question(QStringLiteral("确认要改变状态吗?"), QStringLiteral("确认"), kind), yes);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->icon, icon);
            EXPECT_EQ(shown->caption, QStringLiteral("确认"));
            EXPECT_EQ(shown->buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
}

TEST(QtPrompter, AQuestionThatNamesNoKindShowsTheQuestionIcon)
{
    QtPrompter prompter;
    std::optional<Shown> shown;
    answerNextBox(shown, QMessageBox::Yes);
    EXPECT_TRUE(prompter.question(QStringLiteral("确认需要该操作吗?"), QStringLiteral("确认")));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->icon, QMessageBox::Question);
}

} // namespace
