// What the main window shows at its normal size: order numbers and sums in full, and the
// pictures of the menu entries.
#include "dbseed/schemabuilder.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/orders/ordercolumns.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/ui/artwork.h"
#include "tests/app/mainwindowfixture.h"

#include "tests/support/testorders.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

using namespace sd;
using sd::test::money;
using sd::test::newOrder;

namespace {

// Whether `view` paints the text of `index` whole: the text rectangle the style lays the
// painted cell out with, less the margins it draws text inside, holds the text. Anything
// narrower the style elides.
bool paintedWhole(const QTreeView &view, const QModelIndex &index)
{
    struct Delegate final : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    } delegate;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.decorationSize = view.iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.rect = view.visualRect(index);
    delegate.initStyleOption(&option, index);
    const QRect text = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return option.fontMetrics.horizontalAdvance(option.text) <= text.width() - 2 * margin;
}

class MainWindowDisplayTest : public test::MainWindowFixture {
protected:
    // The next order gets number `next`.
    void numberFrom(int next) { dbseed::resetIdentities(db(), {{data::ordersTable().name, next - 1}}); }

    int order(const char *jiage = "0", const char *income = "0")
    {
        return newOrder(db(),
                        {{QStringLiteral("jiage"), money(jiage)}, {QStringLiteral("income_jiage"), money(income)}});
    }

    // Every order number the list shows is painted whole.
    static void expectNumbersWhole(const orders::OrderListView &list)
    {
        ASSERT_GT(list.model()->rowCount(), 0);
        for (int r = 0; r < list.model()->rowCount(); ++r) {
            const QModelIndex number = list.model()->index(r, orders::ColDwid);
            EXPECT_TRUE(paintedWhole(list, number))
                << list.objectName().toStdString() << ": " << number.data().toString().toStdString() << " in "
                << list.header()->sectionSize(orders::ColDwid) << " pixels";
        }
    }
};

TEST_P(MainWindowDisplayTest, OrderNumbersAreShownWholeInBothListsAsTheyGrow)
{
    openWindow();
    orders::OrderListView &upper = folderList();
    orders::OrderListView &lower = searchList();
    EXPECT_EQ(upper.header()->sectionSize(orders::ColDwid), orders::orderColumnWidth(orders::ColDwid));

    orders::OrderResultSet found(db());
    orders::OrderRowBuilder rows(orders::StaffNames::load(db()), appState().serverNow);
    // Six digits, then seven: each fill (and each search row) brings numbers longer than
    // the column has room for so far.
    for (const int first : {183'000, 1'234'567}) {
        numberFrom(first);
        const int a = order();
        const int b = order();
        ASSERT_EQ(a, first);
        showFolder(32);
        showFolder(data::kNewOrderFolder);
        expectNumbersWhole(upper);

        for (const int dwid : {a, b}) {
            ASSERT_TRUE(found.openOrderById(dwid));
            ASSERT_TRUE(orders::addOrderItem(lower, found, rows));
        }
        expectNumbersWhole(lower);
    }
}

TEST_P(MainWindowDisplayTest, TheSumsAreReadInFullAtTheNormalWindowSize)
{
    // A busy studio's year in one folder.
    order("9876543.21", "8765432.10");
    order("1234567.89", "1111111.11");
    openWindow();
    ASSERT_FALSE(window().isMaximized());
    showFolder(data::kNewOrderFolder);
    QApplication::processEvents();

    const QSize normal(857, 590);
    EXPECT_EQ(window().size(), normal) << "the status bar must not widen the window";
    QLabel &sums = statusPanel(1);
    ASSERT_EQ(sums.text(), QStringLiteral("总共金额数11111111.10元,其中实收金额为9876543.21元"));
    EXPECT_GE(sums.contentsRect().width(), sums.fontMetrics().horizontalAdvance(sums.text()));
    // Not pushed out past the window's edge either.
    EXPECT_LE(sums.mapTo(&window(), QPoint(sums.width(), 0)).x(), window().width());
    // The record count beside it is whole too.
    QLabel &count = statusPanel(0);
    EXPECT_GE(count.contentsRect().width(), count.fontMetrics().horizontalAdvance(count.text()));
}

TEST_P(MainWindowDisplayTest, MenuEntriesShowTheirPicturesOfTheImageList)
{
    openWindow();
    constexpr int none = -1;
    const std::pair<const char *, int> cases[] = {
        // The order lists' pop-up menu.
        {"ListMenu2SelectAll", none},
        {"ListMenu2Clear", 17},
        {"ListMenu2New", 0},
        {"ListMenu2Edit", 22},
        {"ListMenu2None", 21},
        {"ListMenu2DingJin", 0},
        {"ListMenu2All", 1},
        {"ListMenu2QQ", 19},
        {"ListMenu2MSN", 20},
        {"ListMenu2Email", 4},
        {"ListMenu2GongZuoDan", none},
        {"ListMenu2OpenDir", none},
        {"ListMenu2DelDir", none},
        {"ListMenu2Propert", 2},
        // The main menu's 编辑 menu: the picture of the entry each item runs.
        {"MainMenuEditItems", 22},
        {"MainMenu0001", 21},
        {"MainMenu0002", 0},
        {"MainMenu0003", 1},
        {"MainMenuSelectAll", none},
        {"MainMenuClear", 17},
        {"MainMenuPropert", 2},
    };
    for (const auto &[name, picture] : cases) {
        SCOPED_TRACE(name);
        const QAction &item = action(name);
        ASSERT_FALSE(item.associatedObjects().isEmpty()) << "in no menu";
        if (picture == none) {
            EXPECT_TRUE(item.icon().isNull());
            continue;
        }
        ASSERT_FALSE(item.icon().isNull());
        EXPECT_TRUE(item.isIconVisibleInMenu());
        for (const int side : {16, 32})
            EXPECT_EQ(item.icon().pixmap(side).toImage(), artwork::image(picture).pixmap(side).toImage()) << side;
    }
}

SD_INSTANTIATE_ENGINES(MainWindowDisplayTest);

} // namespace
