#include "tests/app/mainwindowfixture.h"

#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/orderdrag.h"
#include "studiodesk/orders/ordermove.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/orders/widgets/shootingdatedialog.h"
#include "tests/support/findchild.h"
#include "tests/support/testorders.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

using namespace sd;
using sd::test::newOrder;

namespace {

const QString kConfirm = QStringLiteral("确认需要该操作吗?");

QString refusedText(int dwid)
{
    return QStringLiteral("不能处理系统编号为的%1记录").arg(dwid);
}

// Answers the date dialogs a drop opens, one entry per dialog in the order they appear:
// the day (and time) to pick before OK, or nullopt for Cancel.
class DateDialogScript final {
public:
    DateDialogScript(QWidget *owner, std::deque<std::optional<orders::ShootingAnswer>> answers)
        : m_owner(owner), m_answers(std::move(answers))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        m_timer.start();
    }
    ~DateDialogScript() { EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " date dialogs did not open"; }
    DateDialogScript(const DateDialogScript &) = delete;
    DateDialogScript &operator=(const DateDialogScript &) = delete;

    int shown = 0;

private:
    void answerOpenDialog()
    {
        auto *dialog = qobject_cast<orders::ShootingDateDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++shown;
        EXPECT_EQ(dialog->parentWidget(), m_owner);
        if (m_answers.empty()) {
            ADD_FAILURE() << "an unexpected date dialog";
            test::child<QPushButton>(*dialog, "btCancel")->click();
            return;
        }
        const std::optional<orders::ShootingAnswer> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer) {
            test::child<QPushButton>(*dialog, "btCancel")->click();
            return;
        }
        test::child<QCalendarWidget>(*dialog, "CCalendar")->setSelectedDate(answer->day);
        test::child<QTimeEdit>(*dialog, "tmTime")->setTime(answer->time);
        test::child<QPushButton>(*dialog, "btOk")->click();
    }

    QWidget *m_owner;
    std::deque<std::optional<orders::ShootingAnswer>> m_answers;
    QTimer m_timer;
};

class MoveCommandsTest : public test::MainWindowFixture {
protected:
    int order(int status, QVariantMap more = {})
    {
        more.insert(QStringLiteral("status"), status);
        return newOrder(db(), more);
    }
    static QList<int> dwidsOf(const orders::OrderListView &list)
    {
        QList<int> dwids;
        for (int p = 0; p < list.model()->rowCount(); ++p)
            dwids.append(list.orderModel().dwidAt(p));
        return dwids;
    }
    QString statusPanel3() { return statusPanel(3).text(); }

    // Rows of `source` dropped on folder `dwid`, as the tree reports a drop from one of
    // the window's own lists.
    void drop(orders::OrderListView &source, int dwid)
    {
        QTreeWidgetItem *node = folderNode(dwid);
        ASSERT_NE(node, nullptr);
        Q_EMIT tree().dropped(&source, node);
    }

    // Drags order data over `at` in the tree's viewport as the window system would, and
    // drops it there when `drop`; whether the tree takes it while dragging.
    bool dragOver(QPoint at, bool drop = false)
    {
        QMimeData mime;
        mime.setData(QString::fromLatin1(orders::kOrderMimeType), orders::encodeOrderDrag({1}));
        QWidget *viewport = tree().viewport();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (drop) {
            QDropEvent event(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        return move.isAccepted();
    }
    QPoint pointOf(QTreeWidgetItem *node) { return tree().visualItemRect(node).center(); }
};

TEST_P(MoveCommandsTest, DragsAreTakenOnlyOverFoldersOfTypes10And30)
{
    openWindow();
    // Two folders of the template made into a user folder and a folder of another kind.
    tree().recordOf(folderNode(33))->type = folders::kUserFolderType;
    tree().recordOf(folderNode(39))->type = 20;
    QTreeWidgetItem *caption = tree().addCaption(nullptr, QStringLiteral("无记录"));
    const QRect last = tree().visualItemRect(tree().itemsInTreeOrder().back());

    struct Case {
        const char *what;
        QPoint at;
        bool taken;
    };
    const Case cases[] = {
        {"订单管理", pointOf(folderNode(folders::kOrdersFolderDwid)), false},
        {"超期警告", pointOf(folderNode(folders::kOverdueFolderDwid)), false},
        {"a system folder", pointOf(folderNode(32)), true},
        {"a user folder", pointOf(folderNode(33)), true},
        {"a folder of another type", pointOf(folderNode(39)), false},
        {"a node without a record", pointOf(caption), false},
        {"below every node", QPoint(last.center().x(), last.bottom() + 40), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dragOver(c.at), c.taken) << c.what;
}

TEST_P(MoveCommandsTest, MovesTheSelectedRowsAndNamesTheOrdersThatStay)
{
    const int a = order(10);
    const int finished = order(60);
    const int vanished = order(10);
    const int c = order(10);
    const int unselected = order(10);
    appState().rights = kAllRights & ~RightModifyFinal;
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(dwidsOf(list), (QList<int>{a, finished, vanished, c, unselected}));
    ASSERT_TRUE(db().remove(data::ordersTable(), stored(vanished)));
    focusAndSelect(list, {0, 1, 2, 3});

    m_prompter.answers = {false};
    drop(list, 33);
    ASSERT_EQ(m_prompter.questions.size(), 1);
    EXPECT_EQ(m_prompter.questions.front().text, kConfirm);
    EXPECT_EQ(m_prompter.questions.front().caption, QStringLiteral("确认"));
    EXPECT_EQ(list.model()->rowCount(), 5);
    EXPECT_EQ(stored(a).integer(u"folder_dwid"), data::kNewOrderFolder);

    m_prompter.answers = {true};
    drop(list, 33);
    EXPECT_EQ(dwidsOf(list), (QList<int>{finished, vanished, unselected}));
    for (int moved : {a, c}) {
        EXPECT_EQ(stored(moved).integer(u"folder_dwid"), 33);
        EXPECT_EQ(stored(moved).integer(u"status"), 30);
        EXPECT_EQ(stored(moved).date(u"zhizuo_date2"), appState().serverNow);
    }
    EXPECT_EQ(stored(finished).integer(u"folder_dwid"), data::kNewOrderFolder);
    EXPECT_EQ(stored(finished).integer(u"status"), 60);
    EXPECT_EQ(stored(unselected).integer(u"folder_dwid"), data::kNewOrderFolder);
    // The walk goes from the last row up, so the failure named last is the upper one.
    EXPECT_EQ(statusPanel3(), refusedText(finished));
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(MoveCommandsTest, RowsLeaveOnlyTheListTheyWereDraggedFrom)
{
    const int a = order(10);
    const int b = order(10);
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &upper = folderList();
    orders::OrderListView &lower = searchList();
    orders::OrderResultSet found(db());
    orders::OrderRowBuilder rows(orders::StaffNames::load(db()), appState().serverNow);
    for (int dwid : {a, b}) {
        ASSERT_TRUE(found.openOrderById(dwid));
        orders::addOrderItem(lower, found, rows);
    }

    focusAndSelect(lower, {0});
    m_prompter.answers = {true};
    drop(lower, 33);
    EXPECT_EQ(dwidsOf(lower), QList<int>{b});
    EXPECT_EQ(dwidsOf(upper), (QList<int>{a, b})); // not refreshed
    EXPECT_EQ(stored(a).integer(u"folder_dwid"), 33);

    // Onto the folder the upper list shows: nothing changes in the database, and the row
    // still leaves the list until the folder is selected again.
    focusAndSelect(upper, {1});
    m_prompter.answers = {true};
    drop(upper, data::kNewOrderFolder);
    EXPECT_EQ(dwidsOf(upper), QList<int>{a});
    EXPECT_EQ(dwidsOf(lower), QList<int>{b});
    EXPECT_EQ(stored(b).integer(u"folder_dwid"), data::kNewOrderFolder);
    EXPECT_EQ(stored(b).integer(u"status"), 10);
    EXPECT_TRUE(statusPanel3().isEmpty());
}

TEST_P(MoveCommandsTest, DropsOnRefusedPlacesOrFromElsewhereAreConfirmedAndThenIgnored)
{
    const int a = order(10);
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    focusAndSelect(list);

    struct Case {
        const char *what;
        QWidget *source;
        QTreeWidgetItem *node;
    };
    const Case cases[] = {
        {"订单管理", &list, folderNode(folders::kOrdersFolderDwid)},
        {"超期警告", &list, folderNode(folders::kOverdueFolderDwid)},
        {"no node", &list, nullptr},
        {"a source that is no order list", &tree(), folderNode(33)},
    };
    for (const Case &c : cases) {
        m_prompter.answers = {true};
        Q_EMIT tree().dropped(c.source, c.node);
        EXPECT_TRUE(m_prompter.answers.empty()) << c.what;
        EXPECT_EQ(list.model()->rowCount(), 1) << c.what;
    }

    // A drop that arrives as an event from outside the window's lists (another program,
    // so no source) is asked about and changes nothing.
    m_prompter.answers = {true};
    ASSERT_TRUE(dragOver(pointOf(folderNode(33)), true));
    EXPECT_EQ(m_prompter.questions.size(), 5);
    EXPECT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(stored(a).integer(u"folder_dwid"), data::kNewOrderFolder);
}

TEST_P(MoveCommandsTest, IntoShootingTheDateIsAskedForEachOrderWithoutOneLastRowFirst)
{
    const QDateTime old = data::wallClock(QDate(2020, 3, 4), QTime(10, 0));
    const int first = order(10);
    const int withDate = order(10, {{QStringLiteral("paishe_date"), old}});
    const int last = order(10);
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(dwidsOf(list), (QList<int>{first, withDate, last}));
    focusAndSelect(list);

    const QDate picked(2024, 2, 29);
    m_prompter.answers = {true};
    {
        DateDialogScript script(&window(), {picked, std::nullopt});
        drop(list, 32);
        EXPECT_EQ(script.shown, 2);
    }
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_EQ(stored(last).date(u"paishe_date"), data::wallClock(picked));
    EXPECT_EQ(stored(withDate).date(u"paishe_date"), old);
    EXPECT_FALSE(stored(first).date(u"paishe_date").has_value());
    for (int dwid : {first, withDate, last}) {
        EXPECT_EQ(stored(dwid).integer(u"folder_dwid"), 32);
        EXPECT_EQ(stored(dwid).integer(u"status"), 20);
    }
}

TEST_P(MoveCommandsTest, AShootingThePhotographerClashesWithIsAskedAboutAndNoAsksForTheDayAgain)
{
    const QDate busy(2024, 2, 29);
    const QDate untimed(2024, 3, 1);
    const QTime ten(10, 0);
    using Answer = orders::ShootingAnswer;
    const int timedOther = order(20, {{QStringLiteral("folder_dwid"), 32},
                                      {QStringLiteral("paishe_date"), data::wallClock(busy, ten)},
                                      {QStringLiteral("cameraman_dwid"), 501},
                                      {QStringLiteral("baby_name"), QStringLiteral("王小明")}});
    // Booked by its day alone.
    const int untimedOther = order(20, {{QStringLiteral("folder_dwid"), 32},
                                        {QStringLiteral("paishe_date"), data::wallClock(untimed)},
                                        {QStringLiteral("cameraman_dwid"), 501},
                                        {QStringLiteral("baby_name"), QStringLiteral("李小红")}});
    const struct {
        const char *what;
        bool keep;
        std::deque<std::optional<orders::ShootingAnswer>> answers;
        int other;
        QDateTime stored;
    } cases[] = {
        {"1 h after: asked, No; 3 h after passes",
         false,
         {Answer(busy, QTime(11, 0)), Answer(busy, QTime(13, 0))},
         timedOther,
         data::wallClock(busy, QTime(13, 0))},
        {"1 h before: asked, Yes keeps it",
         true,
         {Answer(busy, QTime(9, 0))},
         timedOther,
         data::wallClock(busy, QTime(9, 0))},
        {"no time beside one without a time: asked, No; a time passes",
         false,
         {Answer(untimed), Answer(untimed, QTime(0, 30))},
         untimedOther,
         data::wallClock(untimed, QTime(0, 30))},
    };
    for (const auto &c : cases) {
        const int moving = order(10, {{QStringLiteral("cameraman_dwid"), 501}});
        openWindow();
        showFolder(data::kNewOrderFolder);
        orders::OrderListView &list = folderList();
        ASSERT_EQ(dwidsOf(list), QList<int>{moving}) << c.what;
        focusAndSelect(list);

        m_prompter.questions.clear();
        m_prompter.answers = {true, c.keep};
        {
            DateDialogScript script(&window(), c.answers);
            drop(list, 32);
            EXPECT_EQ(script.shown, int(c.answers.size())) << c.what;
        }
        ASSERT_EQ(m_prompter.questions.size(), 2) << c.what;
        EXPECT_TRUE(m_prompter.questions.at(1).text.contains(QString::number(c.other))) << c.what;
        EXPECT_EQ(stored(moving).date(u"paishe_date"), c.stored) << c.what;
        EXPECT_EQ(stored(moving).integer(u"folder_dwid"), 32) << c.what;
    }
    // The question names the other child and its time, or that it has none.
    EXPECT_TRUE(m_prompter.questions.at(1).text.contains(QStringLiteral("李小红")));
    EXPECT_TRUE(m_prompter.questions.at(1).text.contains(QStringLiteral("2024-03-01（未定时间）")));
}

SD_INSTANTIATE_ENGINES(MoveCommandsTest);

} // namespace
