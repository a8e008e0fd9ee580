#include "common/passwordhash.h"
#include "studiodesk/app/logindialog.h"
#include "studiodesk/core/login.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace {

using sd::LoginLogic;
using sd::data::EditRow;
using sd::test::child;
using sd::test::ScriptedPrompter;
using Outcome = sd::LoginLogic::Outcome;

const QString kSecret = QStringLiteral("Secret");

// The template's staff 1 and 3 plus a few of our own, with hashed passwords as the staff
// table stores them.
class StaffRows : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const QString secretHash = sd::passwordhash::hash(kSecret);
        setStaff(3, std::nullopt, 0, sd::passwordhash::hash(QStringLiteral("root")));
        setStaff(1, std::nullopt, static_cast<int>(sd::RightDeleteFolder), QString());
        addStaff(7, QStringLiteral("小王"), static_cast<int>(sd::RightDeleteFolder | sd::RightViewProperties),
                 secretHash);
        addStaff(12, QString(), 0, QString());                // no name: can never log in
        addStaff(20, QStringLiteral("小李"), -2, QVariant()); // NULL password
    }

    void setStaff(int dwid, std::optional<QString> name, int access, const QString &passwd)
    {
        const auto row = sd::data::staffById(db(), dwid);
        ASSERT_TRUE(row);
        EditRow edit = EditRow::edit(sd::data::staffTable(), *row);
        if (name)
            edit.set(u"name", *name);
        edit.set(u"access", access);
        edit.set(u"passwd", passwd);
        sd::data::postStaff(db(), db(), edit);
    }

    // The check the login dialog makes: the server's on PostgreSQL, where the rows read
    // hold no hashes (the ones set above are the client's argon2, as a restored backup has).
    LoginLogic::PasswordCheck check()
    {
        return [this](int dwid, const QString &typed) { return sd::data::checkStaffPassword(db(), dwid, typed); };
    }

    void addStaff(int dwid, const QString &name, int access, const QVariant &passwd)
    {
        EditRow edit = EditRow::append(sd::data::staffTable());
        edit.set(u"dwid", dwid);
        edit.set(u"name", name);
        edit.set(u"access", access);
        edit.set(u"passwd", passwd);
        db().post(edit);
    }
};

class LoginRules : public StaffRows {};

TEST_P(LoginRules, NumbersNamesAndPasswords)
{
    struct Case {
        const char *typed;
        const char *name;
        const char *password;
        Outcome outcome;
        int dwid;
        std::uint32_t rights;
    };
    const Case cases[] = {
        {"7", "小王", "Secret", Outcome::LoggedIn, 7, sd::RightDeleteFolder | sd::RightViewProperties},
        {"007", "小王", "Secret", Outcome::LoggedIn, 7, sd::RightDeleteFolder | sd::RightViewProperties},
        {"7", "小王", "secret", Outcome::WrongPassword, 0, 0},
        {"7", "小王", "", Outcome::WrongPassword, 0, 0},
        {"7", "小王", "Secret ", Outcome::WrongPassword, 0, 0},
        // Staff 3 gets every bit whatever its row holds; staff 1 only its row's (start-up adds the rest).
        {"3", "系统管理员", "root", Outcome::LoggedIn, 3, sd::kAllRights},
        {"1", "店长", "", Outcome::LoggedIn, 1, sd::RightDeleteFolder},
        {"1", "店长", "root", Outcome::WrongPassword, 0, 0},
        {"20", "小李", "", Outcome::LoggedIn, 20, 0xFFFFFFFEu}, // NULL is the empty password
        {"20", "小李", "x", Outcome::WrongPassword, 0, 0},
        {"12", "", "", Outcome::NeedStaffNumber, 0, 0},
        {"99", "", "", Outcome::NeedStaffNumber, 0, 0},
        {"", "", "", Outcome::NeedStaffNumber, 0, 0},
        {"abc", "", "", Outcome::NeedStaffNumber, 0, 0},
        {"7a", "", "Secret", Outcome::NeedStaffNumber, 0, 0},
    };
    const sd::data::RecordList staff = sd::data::allStaff(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.password);
        LoginLogic logic(staff, check());
        EXPECT_EQ(logic.typedNumberChanged(QString::fromUtf8(c.typed)), QString::fromUtf8(c.name));
        EXPECT_EQ(logic.tryLogin(QString::fromUtf8(c.password)), c.outcome);
        EXPECT_EQ(logic.staffDwid(), c.dwid);
        EXPECT_EQ(logic.rights(), c.rights);
    }
}

TEST_P(LoginRules, AnUnknownNumberEmptiesTheNameEvenWithARowFoundBefore)
{
    LoginLogic logic(sd::data::allStaff(db()), check());
    EXPECT_EQ(logic.typedNumberChanged(QStringLiteral("3")), QStringLiteral("系统管理员"));
    EXPECT_EQ(logic.typedNumberChanged(QStringLiteral("35")), QString());
    EXPECT_EQ(logic.tryLogin(QStringLiteral("root")), Outcome::NeedStaffNumber);
    EXPECT_EQ(logic.staffDwid(), 0);

    EXPECT_EQ(logic.typedNumberChanged(QStringLiteral("3")), QStringLiteral("系统管理员"));
    EXPECT_EQ(logic.tryLogin(QStringLiteral("wrong")), Outcome::WrongPassword);
    EXPECT_EQ(logic.tryLogin(QStringLiteral("root")), Outcome::LoggedIn);
    EXPECT_EQ(logic.staffDwid(), 3);
}

SD_INSTANTIATE_ENGINES(LoginRules);

// The dialog itself; the engine does not matter to it, so it runs on SQLite only.
class LoginDialog : public StaffRows {
protected:
    void SetUp() override
    {
        StaffRows::SetUp();
        m_saved = sd::appState();
        sd::appState().staffDwid = 0;
        sd::appState().rights = 0;
    }
    void TearDown() override
    {
        sd::appState() = m_saved;
        StaffRows::TearDown();
    }

    // The dialog's controls.
    static QLineEdit *numberEdit(const sd::LoginDialog &d) { return child<QLineEdit>(d, "edID"); }
    static QLineEdit *passwordEdit(const sd::LoginDialog &d) { return child<QLineEdit>(d, "edPsw"); }
    static QString shownName(const sd::LoginDialog &d) { return child<QLabel>(d, "lbName")->text(); }
    static QPushButton *okButton(const sd::LoginDialog &d) { return child<QPushButton>(d, "btOk"); }
    static QPushButton *cancelButton(const sd::LoginDialog &d) { return child<QPushButton>(d, "btCancel"); }

    ScriptedPrompter m_prompter;

private:
    sd::AppState m_saved;
};

TEST_P(LoginDialog, ThePasswordIsHiddenAndNoNameIsShownBeforeANumber)
{
    sd::LoginDialog dialog(db(), nullptr);
    EXPECT_EQ(passwordEdit(dialog)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(shownName(dialog), QString());
}

TEST_P(LoginDialog, TypingANumberShowsTheName)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("3"));
    EXPECT_EQ(shownName(dialog), QStringLiteral("系统管理员"));
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("5"));
    EXPECT_EQ(shownName(dialog), QString());
    QTest::keyClick(numberEdit(dialog), Qt::Key_Backspace);
    EXPECT_EQ(shownName(dialog), QStringLiteral("系统管理员"));

    numberEdit(dialog)->clear();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("007"));
    EXPECT_EQ(shownName(dialog), QStringLiteral("小王"));
}

TEST_P(LoginDialog, WrongPasswordKeepsTheDialogOpenUntilCancel)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("7"));
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("wrong"));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);

    const ScriptedPrompter::Message expected{QStringLiteral("对不起，密码不正确，请重新输入"),
                                             QStringLiteral("密码错误"), sd::MessageIcon::Error};
    EXPECT_EQ(m_prompter.messages, QList<ScriptedPrompter::Message>{expected});
    EXPECT_EQ(passwordEdit(dialog)->text(), QString());
    EXPECT_EQ(dialog.focusWidget(), passwordEdit(dialog));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(sd::appState().staffDwid, 0);

    EXPECT_FALSE(dialog.close());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(sd::appState().staffDwid, 0);
}

TEST_P(LoginDialog, EscapeIsCancelEvenAfterAFailedOk)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("35"));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(m_prompter.messages.size(), 1);
    EXPECT_FALSE(dialog.close());

    QTest::keyClick(passwordEdit(dialog), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_P(LoginDialog, OkWithoutAKnownNumberAsksForOne)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("12")); // a row without a name
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("x"));
    passwordEdit(dialog)->setFocus();
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);

    const ScriptedPrompter::Message expected{QStringLiteral("请输入正确的工号，然后按确定"), QStringLiteral("输入错误"),
                                             sd::MessageIcon::Error};
    EXPECT_EQ(m_prompter.messages, QList<ScriptedPrompter::Message>{expected});
    EXPECT_EQ(dialog.focusWidget(), numberEdit(dialog));
    EXPECT_EQ(passwordEdit(dialog)->text(), QStringLiteral("x"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_P(LoginDialog, ASuccessfulLoginIsRecordedAndCloses)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    EXPECT_EQ(dialog.staffDwid(), 0);
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("7"));
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("wrong"));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());

    // Return presses the default button.
    QTest::keyClicks(passwordEdit(dialog), kSecret);
    QTest::keyClick(passwordEdit(dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompter.messages.size(), 1);
    const std::uint32_t rights = sd::RightDeleteFolder | sd::RightViewProperties;
    EXPECT_EQ(dialog.staffDwid(), 7);
    EXPECT_EQ(dialog.rights(), rights);
    EXPECT_EQ(sd::appState().staffDwid, 7);
    EXPECT_EQ(sd::appState().rights, rights);
}

TEST_P(LoginDialog, StaffThreeGetsEveryRight)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("3"));
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("root"));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sd::appState().staffDwid, 3);
    EXPECT_EQ(sd::appState().rights, sd::kAllRights);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

// The caller learns of one end, however the dialog is wired to its buttons.
TEST_P(LoginDialog, CancelEndsTheDialogOnceWithRejected)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Rejected);
}

TEST_P(LoginDialog, TheCloseBoxWorksUntilAnOkFails)
{
    sd::LoginDialog dialog(db(), nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.close());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The wait after wrong passwords, on a clock the test moves; the dialog's own timer is
// made to tick by handing it its timer event, as the event loop would.
class LoginDialogWait : public LoginDialog {
protected:
    static QString waitText(int seconds) { return QStringLiteral("登录失败次数太多, 请等 %1 秒再试").arg(seconds); }
    static QLabel *waitLabel(const sd::LoginDialog &d) { return child<QLabel>(d, "lbWait"); }

    void tick(const sd::LoginDialog &d)
    {
        auto *timer = d.findChild<QTimer *>(QStringLiteral("tmWait"));
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isActive());
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }

    void tryPassword(sd::LoginDialog &d, const QString &password)
    {
        passwordEdit(d)->clear();
        QTest::keyClicks(passwordEdit(d), password);
        QTest::keyClick(passwordEdit(d), Qt::Key_Return);
    }

    std::chrono::milliseconds m_now{1'000'000};
    sd::LoginThrottle::Clock m_clock = [this] { return m_now; };
};

TEST_P(LoginDialogWait, AfterThreeWrongPasswordsOkWaitsAndSaysHowLong)
{
    sd::LoginDialog dialog(db(), nullptr, m_clock);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("7"));
    for (int i = 0; i < 2; ++i) {
        tryPassword(dialog, QStringLiteral("wrong"));
        EXPECT_TRUE(okButton(dialog)->isEnabled());
        EXPECT_FALSE(waitLabel(dialog)->isVisible());
    }
    tryPassword(dialog, QStringLiteral("wrong"));
    EXPECT_EQ(m_prompter.messages.size(), 3);
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(waitLabel(dialog)->isVisible());
    EXPECT_EQ(waitLabel(dialog)->text(), waitText(1));

    // Neither Return nor the right password gets through while the wait runs.
    tryPassword(dialog, kSecret);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_prompter.messages.size(), 3);
    EXPECT_EQ(sd::appState().staffDwid, 0);

    m_now += std::chrono::milliseconds{999};
    tick(dialog);
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    m_now += std::chrono::milliseconds{1};
    tick(dialog);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_FALSE(waitLabel(dialog)->isVisible());

    // The fourth wrong password doubles the wait, and the line counts it down.
    tryPassword(dialog, QStringLiteral("wrong"));
    EXPECT_EQ(m_prompter.messages.size(), 4);
    EXPECT_EQ(waitLabel(dialog)->text(), waitText(2));
    m_now += std::chrono::milliseconds{1000};
    tick(dialog);
    EXPECT_EQ(waitLabel(dialog)->text(), waitText(1));
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    m_now += std::chrono::milliseconds{1000};
    tick(dialog);
    EXPECT_TRUE(okButton(dialog)->isEnabled());

    tryPassword(dialog, kSecret);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sd::appState().staffDwid, 7);
}

// Only wrong passwords count: asking for a staff number is no failed login.
TEST_P(LoginDialogWait, AnUnknownNumberNeverMakesTheUserWait)
{
    sd::LoginDialog dialog(db(), nullptr, m_clock);
    dialog.show();
    QTest::keyClicks(numberEdit(dialog), QStringLiteral("99"));
    for (int i = 0; i < 5; ++i)
        tryPassword(dialog, QStringLiteral("wrong"));
    EXPECT_EQ(m_prompter.messages.size(), 5);
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    EXPECT_FALSE(waitLabel(dialog)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LoginDialogWait, ::testing::Values(sd::data::Engine::Sqlite), sd::test::engineLabel);

INSTANTIATE_TEST_SUITE_P(Sqlite, LoginDialog, ::testing::Values(sd::data::Engine::Sqlite), sd::test::engineLabel);

} // namespace
