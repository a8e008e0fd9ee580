// Commands hand their database errors to the one error handler where they run, so that no
// error unwinds through Qt's event delivery: the application object's last net in notify
// stays unused (it logs every error that reaches it).
#include "studiodesk/app/application.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace sd;
using data::DatabaseError;

namespace {

const QString kReconnect = QStringLiteral("网络已经断开,需要重新连接吗?");

// The critical messages logged while it lives: what notify says of an error that reached it.
class CriticalLog final {
public:
    CriticalLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&CriticalLog::record);
    }
    ~CriticalLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    CriticalLog(const CriticalLog &) = delete;
    CriticalLog &operator=(const CriticalLog &) = delete;

    QStringList lines;

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtCriticalMsg)
            s_current->lines.append(text);
        else if (s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    static inline CriticalLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Throws from its event handler, as a command would that missed runCommand.
class ThrowingObject final : public QObject {
public:
    static inline const QEvent::Type kThrow = static_cast<QEvent::Type>(QEvent::registerEventType());

    bool event(QEvent *e) override
    {
        if (e->type() == kThrow)
            throw DatabaseError(DatabaseError::Kind::Statement, QStringLiteral("missed"));
        return QObject::event(e);
    }
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setErrorHandler(ErrorHandler([this] { ++m_reconnects; }));
        auto *layout = new QVBoxLayout(&m_window);
        m_button = new QPushButton(QStringLiteral("OK"), &m_window);
        m_spin = new QSpinBox(&m_window);
        layout->addWidget(m_button);
        layout->addWidget(m_spin);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override
    {
        setErrorHandler(ErrorHandler([] {}));
    }

    test::ScriptedPrompter m_prompter;
    CriticalLog m_log;
    int m_reconnects = 0;
    QWidget m_window;
    QPushButton *m_button = nullptr;
    QSpinBox *m_spin = nullptr;
};

TEST_F(CommandTest, ALostConnectionFromAClickedButtonAsksToReconnectAndTheNextClickWorks)
{
    int runs = 0;
    bool connected = false;
    QObject::connect(m_button, &QPushButton::clicked, m_button, guarded([&] {
                         ++runs;
                         if (!connected)
                             throw DatabaseError(DatabaseError::Kind::ConnectionLost, QStringLiteral("server gone"));
                     }));
    m_prompter.answers = {true};
    QTest::mouseClick(m_button, Qt::LeftButton);
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(m_prompter.questions.front().text, kReconnect);
    EXPECT_EQ(m_reconnects, 1);

    connected = true;
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_prompter.questions.size(), 1);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_TRUE(m_log.lines.isEmpty()) << m_log.lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CommandTest, AStatementErrorFromAKeyIsShownWithItsTextAndTheWidgetGoesOn)
{
    // The command takes the signal's argument; a member function takes the arguments it
    // declares and no more.
    struct Refusal {
        QString said;
        void refuse(int value) { throw DatabaseError(DatabaseError::Kind::Statement, said.arg(value)); }
    } refusal{QStringLiteral("refused %1")};
    QObject::connect(m_spin, &QSpinBox::valueChanged, m_spin, guarded(&refusal, &Refusal::refuse));
    auto *action = new QAction(&m_window);
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    m_window.addAction(action);
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, action, guarded([&] {
                         ++triggered;
                         throw DatabaseError(DatabaseError::Kind::Conflict, QStringLiteral("changed elsewhere"));
                     }));

    m_spin->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m_spin, Qt::Key_Up);
    QTest::keyClick(m_spin, Qt::Key_Up);
    QTest::keyClick(m_spin, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(m_spin->value(), 2);
    EXPECT_EQ(triggered, 1);
    const QList<test::ScriptedPrompter::Message> expected = {
        {QStringLiteral("refused 1"), QStringLiteral("error"), MessageIcon::Error},
        {QStringLiteral("refused 2"), QStringLiteral("error"), MessageIcon::Error},
        {QStringLiteral("changed elsewhere"), QStringLiteral("error"), MessageIcon::Error},
    };
    EXPECT_EQ(m_prompter.messages, expected);
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_EQ(m_reconnects, 0);
    EXPECT_TRUE(m_log.lines.isEmpty()) << m_log.lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CommandTest, OnlyDatabaseErrorsAreTakenAndTheCallerLearnsWhetherTheCommandEnded)
{
    EXPECT_TRUE(runCommand([] {}));
    EXPECT_FALSE(runCommand([] { throw DatabaseError(DatabaseError::Kind::TooLong, QStringLiteral("too long")); }));
    EXPECT_EQ(m_prompter.messages.size(), 1);
    // A fault is no database error: it goes on to whoever can tell the developer.
    EXPECT_THROW(runCommand([] { throw std::logic_error("fault"); }), std::logic_error);
    EXPECT_EQ(m_prompter.messages.size(), 1);
}

TEST_F(CommandTest, AnErrorThatEscapesAHandlerIsLoggedByTheLastNetAndStillHandled)
{
    ThrowingObject receiver;
    QEvent event(ThrowingObject::kThrow);
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(m_log.lines.size(), 1);
    EXPECT_TRUE(m_log.lines.front().contains(QStringLiteral("missed"))) << m_log.lines.front().toStdString();
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().text, QStringLiteral("missed"));
}

// The main window's commands, driven by the user's input on a database that lost its
// orders table after the window opened: each shows the error once, the window stays, and
// nothing reaches notify.
class MainWindowCommandTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setErrorHandler(ErrorHandler([] { ADD_FAILURE() << "reconnect"; }));
        for (const QString &name : {QStringLiteral("宝宝"), QStringLiteral("贝贝")})
            test::insertOrder(db(), {{QStringLiteral("status"), 10},
                                     {QStringLiteral("folder_dwid"), data::kNewOrderFolder},
                                     {QStringLiteral("baby_name"), name}});
        openWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }
    void TearDown() override
    {
        setErrorHandler(ErrorHandler([] {}));
        MainWindowFixture::TearDown();
    }

    void expectOneMessageNamingTheTable()
    {
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("t_orders")))
            << m_prompter.messages.front().text.toStdString();
        m_prompter.messages.clear();
    }

    CriticalLog m_log;
};

TEST_P(MainWindowCommandTest, ErrorsOfAShortCutAndOfAFolderClickAreShownWhereTheyRun)
{
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(list.model()->rowCount(), 2);
    focusAndSelect(list, {0});
    db().execute(QStringLiteral("DROP TABLE t_orders"));

    // "修改..." of the main menu by its short-cut: the order cannot be read, no editor opens.
    QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
    expectOneMessageNamingTheTable();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A click on another folder lists its orders.
    QTreeWidgetItem *other = folderNode(32);
    ASSERT_NE(other, nullptr);
    const QRect rect = tree().visualItemRect(other);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(tree().currentItem(), other);
    expectOneMessageNamingTheTable();

    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_TRUE(m_log.lines.isEmpty()) << m_log.lines.join(QLatin1Char('\n')).toStdString();
}

SD_INSTANTIATE_ENGINES(MainWindowCommandTest);

// The order editor names the staff members whose numbers it holds. A failed look-up while
// it opens ends the opening like its other reads; one that typing causes is shown and the
// editor stays.
class EditorStaffLookUpTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setErrorHandler(ErrorHandler([] { ADD_FAILURE() << "reconnect"; }));
        appState() = AppState{1, kAllRights, db().serverNow()};
    }
    void TearDown() override
    {
        setErrorHandler(ErrorHandler([] {}));
        EngineTest::TearDown();
    }

    test::ScriptedPrompter m_prompter;
    CriticalLog m_log;
};

TEST_P(EditorStaffLookUpTest, TypingShowsTheErrorAndOpeningEndsWithIt)
{
    orders::OrderEditRecord record = orders::newOrderRecord(QDate(2024, 5, 1));
    {
        orders::OrderEditDialog editor(db(), record, {});
        editor.show();
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        db().execute(QStringLiteral("DROP TABLE t_staff"));
        test::child<QTabWidget>(editor, "PageControl1")->setCurrentWidget(test::child<QWidget>(editor, "TabSheet3"));
        QLineEdit *cameraman = test::child<QLineEdit>(editor, "edCameraman");
        cameraman->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(cameraman, QStringLiteral("7"));
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("error"));
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("t_staff")))
            << m_prompter.messages.front().text.toStdString();
        EXPECT_TRUE(cameraman->text().endsWith(QLatin1Char('7')));
        EXPECT_TRUE(editor.isVisible());
    }
    m_prompter.messages.clear();
    EXPECT_THROW(orders::OrderEditDialog(db(), record, {}), DatabaseError);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_TRUE(m_log.lines.isEmpty()) << m_log.lines.join(QLatin1Char('\n')).toStdString();
}

SD_INSTANTIATE_ENGINES(EditorStaffLookUpTest);

} // namespace
