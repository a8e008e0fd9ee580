// Renders the README's pictures of the main window, the call list, the order editor, a
// report preview, a returning family's new order, the shoot calendar, a list's export, the
// automatic backup and the turnover chart on a fresh demo database, offscreen:
// main-window.png, call-list.png, order-editor.png, report-preview.png,
// returning-family.png, shoot-calendar.png, export.png, automatic-backup.png and
// turnover-chart.png in the folder given (scripts/screenshot.sh gives docs/screenshots).
//
//   screenshots [--template FILE] FOLDER
#include "common/inifile.h"
#include "common/language.h"
#include "dbseed/seeder.h"
#include "report/widgets/previewwindow.h"
#include "studiodesk/app/application.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/backup/backgroundbackup.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/folders/folderrecord.h"
#include "studiodesk/folders/widgets/foldertreewidget.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/orders/widgets/orderlistview.h"
#include "studiodesk/orders/widgets/shootcalendardialog.h"
#include "studiodesk/print/periodrange.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/widgets/turnoverchartdialog.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <optional>

namespace {

using namespace sd;

// Shows `window` at `size`, grabs it and writes it as `name` in `folder`.
bool save(QWidget &window, QSize size, const QDir &folder, const QString &name)
{
    window.resize(size);
    window.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!window.grab().toImage().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool mainWindow(data::Database &db, const QDir &folder)
{
    MainWindow window(db);
    window.loadContents();
    if (auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("MyTreeView")))
        tree->expandAll();
    return save(window, QSize(1280, 760), folder, QStringLiteral("main-window.png"));
}

// The call list chosen, its list scrolled to the milestone columns at its right.
bool callList(data::Database &db, const QDir &folder)
{
    MainWindow window(db);
    window.loadContents();
    auto *tree = window.findChild<folders::FolderTreeWidget *>(QStringLiteral("MyTreeView"));
    auto *list = window.findChild<QTreeView *>(QStringLiteral("MyListView1"));
    if (!tree || !list)
        return false;
    for (QTreeWidgetItem *item : tree->itemsInTreeOrder()) {
        const folders::FolderRecord *record = tree->recordOf(item);
        if (record && record->type == folders::kFixedFolderType && record->dwid == folders::kCallListFolderDwid)
            tree->setCurrentItem(item);
    }
    window.resize(QSize(1280, 760));
    window.show();
    QApplication::processEvents();
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    return save(window, QSize(1280, 760), folder, QStringLiteral("call-list.png"));
}

// A design-stage order with a package, a shooting date and its people filled in.
bool orderEditor(data::Database &db, const QDir &folder)
{
    const data::RecordList orders = db.select(
        QStringLiteral("SELECT * FROM t_orders WHERE status = 30 AND paishe_date IS NOT NULL AND zhizuo_dwid > 0"
                       " AND cameraman_dwid > 0 AND price IS NOT NULL ORDER BY dwid"),
        {}, &data::ordersTable());
    if (orders.isEmpty()) {
        std::fprintf(stderr, "the demo database has no order in design with its people filled in\n");
        return false;
    }
    orders::OrderEditRecord record = orders::editRecordFromOrder(orders.front());
    orders::OrderEditDialog editor(db, record, {});
    return save(editor, editor.sizeHint().expandedTo(QSize(560, 440)), folder, QStringLiteral("order-editor.png"));
}

// A new order whose telephone, typed with spaces, is that of a family with earlier orders:
// two more orders of the demo's first family with a telephone are added for the picture.
bool returningFamily(data::Database &db, const QDir &folder)
{
    const data::RecordList families =
        db.select(QStringLiteral("SELECT * FROM t_orders WHERE tel LIKE '1%' AND link_man IS NOT NULL ORDER BY dwid"),
                  {}, &data::ordersTable());
    if (families.isEmpty()) {
        std::fprintf(stderr, "the demo database has no order with a mobile number\n");
        return false;
    }
    const data::Record &newest = families.front();
    const QString tel = newest.text(u"tel");
    for (const int yearsBefore : {1, 2}) {
        data::EditRow row = data::EditRow::append(data::ordersTable());
        for (const char16_t *column : {u"folder_dwid", u"link_man", u"address", u"QQ", u"baby_name", u"baby_sex"})
            row.set(QString::fromUtf16(column), newest.value(column));
        row.set(QStringLiteral("status"), 60);
        row.set(QStringLiteral("tel"), QString(tel.left(3) + QLatin1Char('-') + tel.mid(3)));
        row.set(QStringLiteral("submit_date"), newest.date(u"submit_date")->addYears(-yearsBefore));
        db.post(row);
    }
    orders::OrderEditRecord record = orders::newOrderRecord(appState().serverNow.date());
    orders::OrderEditDialog editor(db, record, {});
    auto *phone = editor.findChild<QLineEdit *>(QStringLiteral("edTel"));
    if (!phone)
        return false;
    phone->setText(tel.left(3) + QLatin1Char(' ') + tel.mid(3, 4) + QLatin1Char(' ') + tel.mid(7));
    Q_EMIT phone->editingFinished();
    return save(editor, editor.sizeHint().expandedTo(QSize(560, 440)), folder, QStringLiteral("returning-family.png"));
}

// The week of the demo's day, its shootings booked over the coming weeks.
// The month view, whose cells show the demo's days beyond its photographers and its
// shootings with and without a time.
bool shootCalendar(data::Database &db, const QDir &folder)
{
    orders::ShootCalendarDialog calendar(db, appState().serverNow.date(), nullptr);
    if (auto *month = calendar.findChild<QRadioButton *>(QStringLiteral("rbMonth")))
        month->click();
    return save(calendar, QSize(1080, 720), folder, QStringLiteral("shoot-calendar.png"));
}

// The main window with a list's pop-up open on 导出...: the pop-up is a window of its
// own, so it is drawn onto the main window's picture where it opened.
bool exportMenu(data::Database &db, const QDir &folder)
{
    MainWindow window(db);
    window.loadContents();
    window.resize(QSize(1280, 760));
    window.show();
    QApplication::setActiveWindow(&window);
    auto *list = window.findChild<orders::OrderListView *>(QStringLiteral("MyListView1"));
    auto *menu = window.findChild<QMenu *>(QStringLiteral("ListMenu2"));
    auto *entry = window.findChild<QAction *>(QStringLiteral("ListMenu2Export"));
    if (!list || !menu || !entry || list->model()->rowCount() < 3)
        return false;
    list->setFocus(Qt::MouseFocusReason);
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
    const QPoint at = list->viewport()->mapTo(&window, QPoint(300, 60));
    menu->popup(list->viewport()->mapToGlobal(QPoint(300, 60)));
    QApplication::processEvents();
    menu->setActiveAction(entry);
    QApplication::processEvents();
    QImage picture = window.grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(at, menu->grab());
    }
    menu->hide();
    const QString path = folder.filePath(QStringLiteral("export.png"));
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The demo's last twelve months, its finished orders running back over them.
bool turnoverChart(data::Database &db, const QDir &folder)
{
    print::TurnoverChartDialog chart(db, appState().serverNow.date(), nullptr);
    // The focus on 关闭, so that no picker shows a selected year.
    if (auto *close = chart.findChild<QWidget *>(QStringLiteral("btClose")))
        close->setFocus();
    return save(chart, QSize(900, 520), folder, QStringLiteral("turnover-chart.png"));
}

bool turnoverPreview(data::Database &db, const QDir &folder, const QDir &scratch)
{
    const QDate today = appState().serverNow.date();
    const print::Period period = print::periodOf(print::DateRange{today.addMonths(-2), today});
    QString error;
    const std::optional<report::Document> document = print::buildPeriodReport(
        db, print::Report::Income, period, QDir(scratch.filePath(QStringLiteral("templates"))), &error);
    if (!document) {
        std::fprintf(stderr, "the turnover report failed: %s\n", qPrintable(error));
        return false;
    }
    report::PreviewWindow preview(*document);
    return save(preview, QSize(1060, 760), folder, QStringLiteral("report-preview.png"));
}

// The main window while the automatic backup runs, grabbed at its first report past a third:
// the status bar's right end shows how far it is.
bool automaticBackup(data::Database &db, const QDir &folder, const QDir &scratch)
{
    appConfig().backup_folder = scratch.filePath(QStringLiteral("backups"));
    MainWindow window(db);
    window.loadContents();
    window.resize(QSize(1280, 760));
    window.show();
    QApplication::processEvents();
    window.startAutomaticBackup();
    backup::BackgroundBackup *running = window.automaticBackup();
    if (!running) {
        std::fprintf(stderr, "the automatic backup did not start\n");
        return false;
    }
    bool saved = false;
    QEventLoop wait;
    QObject::connect(running, &backup::BackgroundBackup::progressed, &wait, [&](int percent) {
        if (saved || percent < 35)
            return;
        // The status bar keeps this report while the picture is taken.
        QObject::disconnect(running, nullptr, &window, nullptr);
        saved = save(window, QSize(1280, 760), folder, QStringLiteral("automatic-backup.png"));
    });
    QObject::connect(running, &backup::BackgroundBackup::finished, &wait, &QEventLoop::quit);
    wait.exec();
    if (!saved)
        std::fprintf(stderr, "the automatic backup ended before it could be shown\n");
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    // As the programs start: Chinese whatever the machine's locale, so the pictures show
    // what a fresh installation shows.
    useChinese(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the README's screenshots on a demo database."));
    parser.addHelpOption();
    const QCommandLineOption templateOption(QStringLiteral("template"), QStringLiteral("The database template."),
                                            QStringLiteral("file"), QStringLiteral(SD_DEFAULT_TEMPLATE));
    parser.addOption(templateOption);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QDir folder(parser.positionalArguments().constFirst());
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder.path()));
        return 1;
    }

    QTemporaryDir scratch;
    dbseed::SeedOptions options;
    options.target.databaseName = QDir(scratch.path()).filePath(QStringLiteral("pebbledb.db"));
    options.templatePath = parser.value(templateOption);
    options.demoOrders = 300;
    // The demo's Config.ini, with its studio's particulars and pictures.
    options.configPath = QDir(scratch.path()).filePath(QStringLiteral("Config.ini"));
    dbseed::Seeder seeder([](const QString &) {});
    if (!seeder.run(options)) {
        std::fprintf(stderr, "the demo database failed: %s\n", qPrintable(seeder.error()));
        return 1;
    }
    data::Database db(QStringLiteral("screenshots"));
    db.open(options.target);
    appState() = AppState{3, kAllRights, db.serverNow()};
    appConfig() = readAppConfig(IniFile(options.configPath));
    appConfig().IS_TURBO = 1;
    for (QString *picture : {&appConfig().logo, &appConfig().banner}) {
        if (!picture->isEmpty())
            *picture = QDir(scratch.path()).absoluteFilePath(*picture);
    }

    const QDir scratchDir(scratch.path());
    const bool written = mainWindow(db, folder) && callList(db, folder) && orderEditor(db, folder) &&
                         turnoverPreview(db, folder, scratchDir) && returningFamily(db, folder) &&
                         shootCalendar(db, folder) && exportMenu(db, folder) &&
                         automaticBackup(db, folder, scratchDir) && turnoverChart(db, folder);
    return written ? 0 : 1;
}
