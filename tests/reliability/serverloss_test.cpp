// The main window on the PostgreSQL test server while the server goes away and comes back:
// the next command asks to reconnect, Yes reconnects once the server is back, the commands
// after it work, and no order is ever left half written, also when the server goes away in
// the middle of a command that posts one order after another.
#include "studiodesk/app/application.h"
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/orders/widgets/shootingdatedialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/reliability/oplog.h"
#include "tests/support/findchild.h"
#include "tests/support/pgserver.h"
#include "tests/support/testorders.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace sd;
using namespace sd::test::reliability;

namespace {

const QString kReconnect = QStringLiteral("网络已经断开,需要重新连接吗?");

// The user in front of the window: Yes to every question; asked to reconnect, they wait
// until the server is back before answering.
class ReturningUser final : public Prompter {
public:
    ReturningUser() { setPrompter(this); }
    ~ReturningUser() override { setPrompter(nullptr); }
    ReturningUser(const ReturningUser &) = delete;
    ReturningUser &operator=(const ReturningUser &) = delete;

    void message(const QString &text, const QString &, MessageIcon) override { messages.append(text); }
    bool question(const QString &text, const QString &, MessageIcon) override
    {
        questions.append(text);
        if (text == kReconnect)
            test::PgServer::instance().start();
        return true;
    }
    std::optional<QString> textInput(const QString &, const QString &, const QString &, bool) override
    {
        ADD_FAILURE() << "unexpected text input";
        return std::nullopt;
    }

    QStringList questions;
    QStringList messages;
};

// Answers the shooting-date dialogs a move opens; the server is stopped while dialog
// `stopAt` (counted from 1) is open, so that the post of its order is the first to fail.
class DateDialogs final {
public:
    explicit DateDialogs(int stopAt = 0) : m_stopAt(stopAt)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    QDate dayOf(int dialog) const { return QDate(2024, 5, dialog); }
    int shown = 0;

private:
    void answer()
    {
        auto *dialog = qobject_cast<orders::ShootingDateDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++shown;
        if (shown == m_stopAt)
            test::PgServer::instance().stop();
        test::child<QCalendarWidget>(*dialog, "CCalendar")->setSelectedDate(dayOf(shown));
        test::child<QPushButton>(*dialog, "btOk")->click();
    }

    int m_stopAt;
    QTimer m_timer;
};

class ServerLoss : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        setErrorHandler(ErrorHandler([this] { db().reopen(); }));
        for (int i = 0; i < 3; ++i) {
            m_orders.append(test::insertOrder(db(), {{QStringLiteral("status"), 10},
                                                     {QStringLiteral("folder_dwid"), data::kNewOrderFolder},
                                                     {QStringLiteral("baby_name"), QStringLiteral("宝宝%1").arg(i)},
                                                     {QStringLiteral("jiage"), test::money("800.00")},
                                                     {QStringLiteral("houqi"), test::money("120.50")}})
                                .integer(u"dwid"));
        }
        openWindow();
    }
    void TearDown() override
    {
        test::PgServer::instance().start();
        MainWindowFixture::TearDown();
    }

    // Runs a command from the event loop, as the user's choice would; returns once the
    // command has ended either way.
    void run(const std::function<void()> &command)
    {
        bool done = false;
        QTimer::singleShot(0, &window(), [&] {
            struct Done {
                bool &done;
                ~Done() { done = true; }
            } ending{done};
            command();
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }

    QMap<int, RowTexts> rows()
    {
        QMap<int, RowTexts> all;
        for (int dwid : std::as_const(m_orders))
            all.insert(dwid, rowTexts(stored(dwid)));
        return all;
    }

    // Every order either exactly as it was or exactly as the command makes it.
    void expectWholeOrders(const QMap<int, RowTexts> &before, const std::function<RowTexts(RowTexts)> &applied)
    {
        const QMap<int, RowTexts> now = rows();
        for (int dwid : std::as_const(m_orders)) {
            const RowTexts done = applied(before.value(dwid));
            EXPECT_TRUE(now.value(dwid) == before.value(dwid) || now.value(dwid) == done)
                << "order " << dwid << " is half written";
        }
    }

    QList<int> m_orders;
};

TEST_P(ServerLoss, TheNextCommandAsksToReconnectAndNothingIsHalfWritten)
{
    ReturningUser user;
    orders::OrderListView &list = folderList();
    const auto paid = [](RowTexts r) {
        r[QStringLiteral("income_jiage")] = QStringLiteral("920.50");
        return r;
    };

    // Lost while idle: the next command asks, and after Yes the server is there again.
    showFolder(data::kNewOrderFolder);
    ASSERT_EQ(list.model()->rowCount(), 3);
    focusAndSelect(list);
    QMap<int, RowTexts> before = rows();
    test::PgServer::instance().stop();
    run([&] { trigger("ListMenu2All"); });
    EXPECT_EQ(user.questions, (QStringList{QStringLiteral("确认要改变状态吗?"), kReconnect}));
    ASSERT_TRUE(test::PgServer::instance().isRunning());
    EXPECT_EQ(rows(), before); // the command stopped at its first fetch

    // The next command works.
    user.questions.clear();
    run([&] { trigger("ListMenu2All"); });
    EXPECT_EQ(user.questions, QStringList{QStringLiteral("确认要改变状态吗?")});
    const QMap<int, RowTexts> afterPayment = rows();
    for (int dwid : std::as_const(m_orders))
        EXPECT_EQ(afterPayment.value(dwid), paid(before.value(dwid))) << "order " << dwid;

    // Lost in the middle of a move: the orders walk from the last row up; the first is
    // moved, the second's post fails with the server gone, the third's fetch asks.
    before = afterPayment;
    user.questions.clear();
    {
        DateDialogs dialogs(2);
        run([&] { Q_EMIT tree().dropped(&list, folderNode(32)); });
        EXPECT_EQ(dialogs.shown, 2);
    }
    EXPECT_EQ(user.questions, (QStringList{QStringLiteral("确认需要该操作吗?"), kReconnect}));
    const auto movedOn = [](const QDate &day) {
        return [day](RowTexts r) {
            r[QStringLiteral("folder_dwid")] = QStringLiteral("32");
            r[QStringLiteral("status")] = QStringLiteral("20");
            r[QStringLiteral("paishe_date")] = data::formatSqlDate(QDateTime(day, QTime(0, 0)));
            return r;
        };
    };
    expectWholeOrders(before, movedOn(QDate(2024, 5, 1)));
    const QMap<int, RowTexts> afterLoss = rows();
    EXPECT_EQ(afterLoss.value(m_orders[2]), movedOn(QDate(2024, 5, 1))(before.value(m_orders[2])));
    EXPECT_EQ(afterLoss.value(m_orders[1]), before.value(m_orders[1]));
    EXPECT_EQ(afterLoss.value(m_orders[0]), before.value(m_orders[0]));
    ASSERT_EQ(list.model()->rowCount(), 2); // the moved row left the list

    // The move again, with the server there: the two that stayed move now.
    user.questions.clear();
    focusAndSelect(list);
    {
        DateDialogs dialogs;
        run([&] { Q_EMIT tree().dropped(&list, folderNode(32)); });
        EXPECT_EQ(dialogs.shown, 2);
    }
    EXPECT_EQ(user.questions, QStringList{QStringLiteral("确认需要该操作吗?")});
    EXPECT_EQ(list.model()->rowCount(), 0);
    const QMap<int, RowTexts> moved = rows();
    EXPECT_EQ(moved.value(m_orders[1]), movedOn(QDate(2024, 5, 1))(before.value(m_orders[1])));
    EXPECT_EQ(moved.value(m_orders[0]), movedOn(QDate(2024, 5, 2))(before.value(m_orders[0])));
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('\n')).toStdString();
}

// Only a server can go away.
INSTANTIATE_TEST_SUITE_P(Server, ServerLoss, ::testing::Values(data::Engine::PostgreSql), test::engineLabel);

} // namespace
