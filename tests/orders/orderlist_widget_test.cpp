#include "studiodesk/orders/orderdrag.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using namespace sd;
using namespace sd::orders;

namespace {

QList<QIcon> imageList()
{
    QList<QIcon> images;
    for (int i = 0; i < 23; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 15, 200, 200));
        images.append(QIcon(p));
    }
    return images;
}

class OrderListWidgetTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        sd::test::useChineseLocale();
        EngineTest::SetUp();
        appConfig() = AppConfig::defaults();
        m_now = db().serverNow();
        m_orders = std::make_unique<OrderResultSet>(db());
        m_rows = std::make_unique<OrderRowBuilder>(StaffNames::load(db()), m_now);
        m_upper = std::make_unique<OrderListView>(m_sortState, imageList());
        m_lower = std::make_unique<OrderListView>(m_sortState, imageList());
    }

    // An order in folder 31 with `days` days in the design stage, or a new order.
    int order(int days = -1, const QString &name = {})
    {
        QVariantMap v = days >= 0 ? test::stagedOrder(30, m_now.addDays(-days).addSecs(-3600)) : QVariantMap();
        v.insert(QStringLiteral("baby_name"), name);
        return test::newOrder(db(), v);
    }

    FolderFill fillUpper()
    {
        return fillOrderList(*m_upper, *m_orders, *m_rows, FolderRef{kFolderType, data::kNewOrderFolder, {}});
    }

    static QColor background(const OrderListView &list, int row)
    {
        return list.model()->index(row, 3).data(Qt::BackgroundRole).value<QColor>();
    }

    static QList<int> dwids(const OrderListView &list)
    {
        QList<int> out;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            out.append(list.model()->index(r, 5).data(OrderListModel::DwidRole).toInt());
        return out;
    }

    static void clickHeader(OrderListView &list, int column)
    {
        QHeaderView *h = list.header();
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }

    sd::test::GlobalsGuard m_globals;
    QDateTime m_now;
    SortState m_sortState;
    std::unique_ptr<OrderResultSet> m_orders;
    std::unique_ptr<OrderRowBuilder> m_rows;
    std::unique_ptr<OrderListView> m_upper;
    std::unique_ptr<OrderListView> m_lower;
};

} // namespace

TEST_P(OrderListWidgetTest, AFillShowsTheColumnsRowsAndColours)
{
    QList<int> ids;
    for (int i = 0; i < 25; ++i)
        ids.append(order());
    const FolderFill fill = fillUpper();
    EXPECT_EQ(fill.countText, QStringLiteral("总共记录数25条"));

    QAbstractItemModel &model = *m_upper->model();
    const QStringList captions = {
        QStringLiteral("订单编号"), QStringLiteral("目录"),     QStringLiteral("宝宝姓名"), QStringLiteral("宝宝性别"),
        QStringLiteral("宝宝生日"), QStringLiteral("拍摄日期"), QStringLiteral("设计师"),   QStringLiteral("制作天数"),
        QStringLiteral("联系人"),   QStringLiteral("电话"),     QStringLiteral("地址"),     QStringLiteral("QQ"),
        QStringLiteral("MSN"),      QStringLiteral("E-mail"),   QStringLiteral("递交日期"), QStringLiteral("备注")};
    const QList<int> widths = {60, 40, 80, 100, 100, 100, 100, 100, 80, 100, 120, 100, 100, 100, 100, 200};
    ASSERT_EQ(model.columnCount(), captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), captions.at(c));
        EXPECT_EQ(m_upper->header()->sectionSize(c), widths.at(c)) << c;
    }

    ASSERT_EQ(model.rowCount(), 25);
    EXPECT_EQ(dwids(*m_upper), ids);
    EXPECT_EQ(model.index(0, 0).data().toString(), QString::number(ids.front()));
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    const QColor band = OrderListModel::shadeColour(RowShade::Band);
    for (int r = 0; r < 25; ++r)
        EXPECT_EQ(background(*m_upper, r), r >= 10 && r < 20 ? band : QColor(Qt::white)) << r;

    // A late order added at the end takes its warning colour; the earlier rows keep theirs.
    ASSERT_TRUE(m_orders->openOrderById(order(7)));
    ASSERT_TRUE(addOrderItem(*m_upper, *m_orders, *m_rows));
    ASSERT_EQ(model.rowCount(), 26);
    EXPECT_EQ(background(*m_upper, 25), QColor(173, 221, 228));
    EXPECT_EQ(background(*m_upper, 10), band);

    clearOrderList(*m_upper);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_P(OrderListWidgetTest, HeaderClicksOfBothListsShareOneCount)
{
    const int nine = order(9);
    const int ten = order(10);
    const int two = order(2);
    fillUpper();
    for (const int id : {nine, ten, two}) {
        ASSERT_TRUE(m_orders->openOrderById(id));
        addOrderItem(*m_lower, *m_orders, *m_rows);
    }
    m_upper->show();
    m_lower->show();

    clickHeader(*m_upper, ColStageDays); // the first click of the run: descending
    EXPECT_EQ(dwids(*m_upper), (QList<int>{ten, nine, two}));
    clickHeader(*m_lower, ColStageDays); // the second, on the other list: ascending
    EXPECT_EQ(dwids(*m_lower), (QList<int>{two, nine, ten}));
    EXPECT_EQ(m_sortState.clickCount, 2);
    EXPECT_EQ(m_sortState.lastColumn, ColStageDays);

    // The bands follow the positions, not the rows.
    EXPECT_EQ(background(*m_lower, 0), QColor(Qt::white)); // 2 days
    EXPECT_EQ(background(*m_lower, 2), QColor(254, 202, 230));
}

TEST_P(OrderListWidgetTest, SelectionsFollowTheirRowsAndDragTheirNumbers)
{
    const int a = order(-1, QStringLiteral("c"));
    const int b = order(-1, QStringLiteral("a"));
    const int c = order(-1, QStringLiteral("b"));
    fillUpper();
    m_upper->selectionModel()->select(m_upper->model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_upper->selectionModel()->select(m_upper->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_upper->sortByHeader(ColBabyName); // descending: c, b, a
    EXPECT_EQ(dwids(*m_upper), (QList<int>{a, c, b}));
    EXPECT_EQ(m_upper->selectedPositions(), (QList<int>{0, 2}));
    EXPECT_EQ(m_upper->selectedDwids(), (QList<int>{a, b}));

    QModelIndexList indexes = m_upper->selectionModel()->selectedIndexes();
    std::unique_ptr<QMimeData> mime(m_upper->model()->mimeData(indexes));
    ASSERT_TRUE(mime);
    EXPECT_EQ(decodeOrderDrag(mime->data(QString::fromLatin1(kOrderMimeType))), (QList<int>{a, b}));
}

TEST_P(OrderListWidgetTest, ARefreshRewritesTheRowInPlace)
{
    const int a = order(-1, QStringLiteral("小明"));
    const int b = order();
    fillUpper();
    db().execute(QStringLiteral("UPDATE t_orders SET baby_name = ?, status = 30, zhizuo_date2 = ? WHERE dwid = ?"),
                 {QStringLiteral("小红"), db().bind(data::ColumnType::Date, m_now.addDays(-11)), a});
    ASSERT_TRUE(m_orders->openOrderById(a));
    EXPECT_FALSE(refreshOrderItem(*m_upper, 1, *m_orders, *m_rows)); // row 1 is another order
    ASSERT_TRUE(refreshOrderItem(*m_upper, 0, *m_orders, *m_rows));
    const QAbstractItemModel &model = *m_upper->model();
    EXPECT_EQ(model.index(0, ColBabyName).data().toString(), QStringLiteral("小红"));
    EXPECT_EQ(model.index(0, ColStageDays).data().toString(), QStringLiteral("11"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(dwids(*m_upper), (QList<int>{a, b}));
}

TEST_P(OrderListWidgetTest, UserColumnWidthsSurviveARefill)
{
    order();
    fillUpper();
    m_upper->header()->resizeSection(ColRemark, 321);
    fillUpper();
    EXPECT_EQ(m_upper->header()->sectionSize(ColRemark), 321);
    EXPECT_EQ(m_upper->model()->rowCount(), 1);
}

TEST_P(OrderListWidgetTest, DoubleClickAndMenuAreSignalled)
{
    order();
    order();
    fillUpper();
    m_upper->show();
    QSignalSpy doubleClicked(m_upper.get(), &OrderListView::rowDoubleClicked);
    QSignalSpy menu(m_upper.get(), &OrderListView::menuRequested);

    const QRect second = m_upper->visualRect(m_upper->model()->index(1, 2));
    // A double click arrives after the press of its first click.
    QTest::mouseClick(m_upper->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(m_upper->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0).toInt(), 1);

    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(105, 205));
    QCoreApplication::sendEvent(m_upper->viewport(), &event);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(105, 205));
}

TEST_P(OrderListWidgetTest, TheCallListAddsItsColumnsWhichSortAndGoAgainElsewhere)
{
    const QDate today = db().serverNow().date();
    const auto child = [&](const char16_t *name, QDate birthday) {
        return test::newOrder(db(), {{QStringLiteral("baby_name"), QString::fromUtf16(name)},
                                     {QStringLiteral("tel"), QString::fromUtf16(name)},
                                     {QStringLiteral("birthday"), birthday}});
    };
    const int year = child(u"甲", today.addDays(3).addYears(-1));
    const int hundred = child(u"乙", today.addDays(-99));
    const int two = child(u"丙", today.addDays(9).addYears(-2));
    QAbstractItemModel &model = *m_upper->model();
    const int widthBefore = m_upper->header()->sectionSize(ColRemark);

    fillOrderList(*m_upper, *m_orders, *m_rows, FolderRef{kFixedNodeType, 5, {}});
    ASSERT_EQ(model.columnCount(), kOrderColumnCount + 2);
    EXPECT_EQ(model.headerData(kOrderColumnCount, Qt::Horizontal).toString(), QStringLiteral("纪念日"));
    EXPECT_EQ(model.headerData(kOrderColumnCount + 1, Qt::Horizontal).toString(), QStringLiteral("纪念日日期"));
    EXPECT_EQ(m_upper->header()->sectionSize(ColRemark), widthBefore);
    EXPECT_EQ(dwids(*m_upper), (QList<int>{hundred, year, two}));
    EXPECT_EQ(model.index(0, kOrderColumnCount).data().toString(), QStringLiteral("百天"));
    EXPECT_EQ(model.index(2, kOrderColumnCount).data().toString(), QStringLiteral("2周岁"));
    EXPECT_EQ(model.index(0, kOrderColumnCount + 1).data().toString(), QLocale().toString(today, QLocale::ShortFormat));
    // The usual columns are the usual rows: the child's name and its birthday.
    EXPECT_EQ(model.index(1, ColBabyName).data().toString(), QStringLiteral("甲"));

    // The milestone sorts in the order a child reaches them, its date as a day; the
    // cells travel with their rows.
    model.sort(kOrderColumnCount, Qt::DescendingOrder);
    EXPECT_EQ(dwids(*m_upper), (QList<int>{two, year, hundred}));
    EXPECT_EQ(model.index(0, kOrderColumnCount).data().toString(), QStringLiteral("2周岁"));
    model.sort(kOrderColumnCount + 1, Qt::AscendingOrder);
    EXPECT_EQ(dwids(*m_upper), (QList<int>{hundred, year, two}));
    // A row taken out takes its cells along.
    ASSERT_TRUE(model.removeRows(0, 1));
    EXPECT_EQ(model.index(0, kOrderColumnCount).data().toString(), QStringLiteral("周岁"));
    EXPECT_EQ(model.index(1, kOrderColumnCount).data().toString(), QStringLiteral("2周岁"));

    fillUpper();
    EXPECT_EQ(model.columnCount(), kOrderColumnCount);
    EXPECT_EQ(model.index(0, kOrderColumnCount).data(), QVariant());
}

SD_INSTANTIATE_ENGINES(OrderListWidgetTest);
