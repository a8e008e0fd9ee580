// Databases that are not what the client expects: a table or a column missing, NULL in
// every column, references to rows that do not exist. Whatever the client does on them
// (opening the window, listing folders, searching, the property sheet, the editor, the
// work order, the turnover report, the login) ends either normally or with a database
// error whose message names what is missing, and never in a crash.
#include "dbseed/seeder.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/login.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/propertysheet.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/workorder.h"
#include "studiodesk/search/quickquery.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/pgserver.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"
#include "tests/support/testpaths.h"

#include <QAbstractItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace sd;
using namespace sd::data;

namespace {

// What is done to a freshly seeded database, and the name a message must then carry
// (empty: everything must work).
struct Damage {
    const char *what;
    QStringList statements;
    QString named;
};

// The table made again without the column (SQLite cannot drop a column an index uses).
QStringList dropColumn(const char *table, const char *column)
{
    const Table &t = *tableByName(QString::fromLatin1(table));
    QStringList kept;
    for (const Column &c : t.columns) {
        if (c.name.compare(QLatin1String(column), Qt::CaseInsensitive) != 0)
            kept.append(c.name);
    }
    return {QStringLiteral("CREATE TABLE sd_copy AS SELECT %1 FROM %2").arg(kept.join(QStringLiteral(", ")), t.name),
            QStringLiteral("DROP TABLE %1").arg(t.name),
            QStringLiteral("ALTER TABLE sd_copy RENAME TO %1").arg(t.name)};
}

QStringList dropTable(const char *table)
{
    return {QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))};
}

const std::vector<Damage> &damages()
{
    static const std::vector<Damage> list = {
        {"no t_orders", dropTable("t_orders"), QStringLiteral("t_orders")},
        {"no t_folder", dropTable("t_folder"), QStringLiteral("t_folder")},
        {"no t_staff", dropTable("t_staff"), QStringLiteral("t_staff")},
        {"no t_status", dropTable("t_status"), QStringLiteral("t_status")},
        {"no t_unit", dropTable("t_unit"), QStringLiteral("t_unit")},
        {"no t_source", dropTable("t_source"), QStringLiteral("t_source")},
        {"t_orders without baby_name", dropColumn("t_orders", "baby_name"), QStringLiteral("baby_name")},
        {"t_orders without status", dropColumn("t_orders", "status"), QStringLiteral("status")},
        {"t_orders without jiage", dropColumn("t_orders", "jiage"), QStringLiteral("jiage")},
        {"t_folder without folder_name", dropColumn("t_folder", "folder_name"), QStringLiteral("folder_name")},
        {"t_folder without parent_dwid", dropColumn("t_folder", "parent_dwid"), QStringLiteral("parent_dwid")},
        {"t_staff without name", dropColumn("t_staff", "name"), QStringLiteral("name")},
        {"t_staff without passwd", dropColumn("t_staff", "passwd"), QStringLiteral("passwd")},
        {"NULL in every column",
         {test::everyColumnNull(ordersTable()), test::everyColumnNull(folderTable()),
          test::everyColumnNull(staffTable()), test::everyColumnNull(unitTable()), test::everyColumnNull(sourceTable()),
          test::everyColumnNull(statusTable())},
         QString()},
    };
    return list;
}

// The roads of the client through a database, each on its own.
struct Road {
    const char *what;
    std::function<void(Database &)> run;
};

QList<int> orderNumbers(Database &db)
{
    QList<int> dwids;
    for (const Record &r : db.select(QStringLiteral("SELECT dwid FROM t_orders ORDER BY dwid")))
        dwids.append(r.value(u"dwid").toInt());
    return dwids;
}

const std::vector<Road> &roads()
{
    static const std::vector<Road> list = {
        {"login",
         [](Database &db) {
             LoginLogic login(allStaff(db),
                              [&db](int dwid, const QString &typed) { return checkStaffPassword(db, dwid, typed); });
             login.typedNumberChanged(QStringLiteral("1"));
             login.tryLogin(QString());
         }},
        {"main window and every folder",
         [](Database &db) {
             MainWindow window(db);
             window.loadContents();
             for (QTreeWidgetItem *node :
                  test::child<folders::FolderTreeWidget>(window, "MyTreeView")->itemsInTreeOrder())
                 window.listFolder(node);
         }},
        {"quick query",
         [](Database &db) {
             for (const QString &text : {QStringLiteral("宝宝"), QStringLiteral("1"), QStringLiteral("tel=5")})
                 search::runQuickQuery(db, text);
         }},
        {"property sheet, editor and work order of every order",
         [](Database &db) {
             for (int dwid : orderNumbers(db)) {
                 orders::PropertySheet sheet(db, dwid, appState().serverNow);
                 const std::optional<Record> order = sp_order_select_id(db, dwid);
                 ASSERT_TRUE(order.has_value());
                 orders::editRecordFromOrder(*order);
                 print::buildWorkOrder(*order, appConfig(), QDate(2024, 1, 31), QDir(QStringLiteral("/nonexistent")));
             }
         }},
        {"turnover report",
         [](Database &db) {
             QString error;
             const auto report = print::buildPeriodReport(db, print::Report::Income,
                                                          print::periodOf({QDate(2000, 1, 1), QDate(2099, 1, 1)}),
                                                          QDir(QStringLiteral("/nonexistent")), &error);
             EXPECT_TRUE(report.has_value()) << error.toStdString();
         }},
    };
    return list;
}

class BadDatabases : public test::EngineTest {
protected:
    bool seeded() const override { return false; }
    void TearDown() override
    {
        for (const QString &name : std::as_const(m_pgDatabases))
            test::PgServer::instance().dropDatabase(name);
        EngineTest::TearDown();
    }

    // A new database with the template rows and a few orders, as a second one of the test.
    std::unique_ptr<Database> seededDatabase(int n)
    {
        ConnectionSettings s = settings();
        if (engine() == Engine::PostgreSql) {
            s.databaseName = test::PgServer::instance().createDatabase();
            m_pgDatabases.append(s.databaseName);
        } else {
            s.databaseName = tempPath(QStringLiteral("bad%1.db").arg(n));
            QFile file(s.databaseName);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        auto db = std::make_unique<Database>(QStringLiteral("bad%1").arg(n));
        db->open(s);
        dbseed::SeedOptions options;
        options.target = s;
        options.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        dbseed::Seeder([](const QString &) {}).populate(*db, options);
        for (int status : {30, 40, 60}) {
            test::insertOrder(*db, {{QStringLiteral("status"), status},
                                    {QStringLiteral("folder_dwid"), 34},
                                    {QStringLiteral("baby_name"), QStringLiteral("宝宝")},
                                    {QStringLiteral("zhizuo_dwid"), 1},
                                    {QStringLiteral("paishe_date"), QDateTime(QDate(2023, 5, 1), QTime(0, 0))},
                                    {QStringLiteral("zhizuo_date2"), QDateTime(QDate(2023, 5, 2), QTime(0, 0))},
                                    {QStringLiteral("jiage"), test::money("100.00")}});
        }
        return db;
    }

    QStringList m_pgDatabases;
};

TEST_P(BadDatabases, EveryRoadEndsNormallyOrWithAMessageNamingWhatIsMissing)
{
    test::ScriptedPrompter prompter;
    appState() = AppState{1, kAllRights, QDateTime(QDate(2024, 1, 31), QTime(12, 0))};
    appConfig() = AppConfig::defaults();
    appConfig().IS_TURBO = 1;
    int n = 0;
    for (const Damage &damage : damages()) {
        std::unique_ptr<Database> db = seededDatabase(n++);
        for (const QString &statement : damage.statements)
            db->execute(statement);
        for (const Road &road : roads()) {
            SCOPED_TRACE(testing::Message() << damage.what << ", " << road.what);
            try {
                road.run(*db);
            } catch (const DatabaseError &e) {
                if (damage.named.isEmpty())
                    ADD_FAILURE() << "failed: " << e.message().toStdString();
                else
                    EXPECT_TRUE(e.message().contains(damage.named, Qt::CaseInsensitive)) << e.message().toStdString();
            } catch (const std::exception &e) {
                ADD_FAILURE() << "an error without a database message: " << e.what();
            }
            EXPECT_TRUE(db->isOpen());
        }
    }
    for (const auto &m : prompter.messages)
        ADD_FAILURE() << "message shown: " << m.text.toStdString();
}

// An order whose every reference leads nowhere: the names it would show are empty.
TEST_P(BadDatabases, DanglingReferencesShowEmptyNames)
{
    appState() = AppState{1, kAllRights, QDateTime(QDate(2024, 1, 31), QTime(12, 0))};
    appConfig() = AppConfig::defaults();
    std::unique_ptr<Database> db = seededDatabase(0);
    const int dwid = test::insertOrder(*db, {{QStringLiteral("status"), 25},
                                             {QStringLiteral("folder_dwid"), 999},
                                             {QStringLiteral("zhizuo_dwid"), 999},
                                             {QStringLiteral("cameraman_dwid"), 999},
                                             {QStringLiteral("yewu_dwid"), 999},
                                             {QStringLiteral("submit_dwid"), 999},
                                             {QStringLiteral("xiangce_dwid"), 999},
                                             {QStringLiteral("source"), 999},
                                             {QStringLiteral("baby_name"), QStringLiteral("无主")}})
                         .integer(u"dwid");
    const orders::PropertySheet sheet(*db, dwid, appState().serverNow);
    ASSERT_TRUE(sheet.exists());
    EXPECT_EQ(sheet.text(orders::SheetField::BabyName), QStringLiteral("无主"));
    for (orders::SheetField field :
         {orders::SheetField::Designer, orders::SheetField::Cameraman, orders::SheetField::Salesperson,
          orders::SheetField::AlbumMaker, orders::SheetField::Source, orders::SheetField::StatusName})
        EXPECT_EQ(sheet.text(field), QString()) << static_cast<int>(field);

    orders::OrderRowBuilder rows(orders::StaffNames::load(*db), appState().serverNow,
                                 [](const QString &) { return false; });
    const orders::OrderRow row = rows.build(*sp_order_select_id(*db, dwid));
    EXPECT_EQ(row.texts.at(orders::ColDesigner), QString());
    EXPECT_EQ(row.texts.at(orders::ColBabyName), QStringLiteral("无主"));

    // The order is filed in no folder of the tree: the window opens all the same and lists
    // it under "订单管理" (status 25 is not finished).
    MainWindow window(*db);
    window.loadContents();
    folders::FolderTreeWidget &tree = *test::child<folders::FolderTreeWidget>(window, "MyTreeView");
    tree.setCurrentItem(tree.topLevelItem(0));
    const orders::OrderListModel &upper = test::child<orders::OrderListView>(window, "MyListView1")->orderModel();
    bool listed = false;
    for (int p = 0; p < upper.rowCount(); ++p)
        listed = listed || upper.dwidAt(p) == dwid;
    EXPECT_TRUE(listed);
}

SD_INSTANTIATE_ENGINES(BadDatabases);

} // namespace
