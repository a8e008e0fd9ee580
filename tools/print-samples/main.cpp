// Writes what the client prints, on a given database, to files: the work order of one order
// and the five period reports over every order, each as PDF, and the first page of the work
// order and of the turnover report as PNG. For looking at the layouts without a printer.
#include "common/inifile.h"
#include "report/render.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/print/reportbuild.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <cstdio>

namespace {

bool writePng(const sd::report::Page &page, const QString &path)
{
    constexpr double scale = 1.25; // 120 dots per inch: readable, not huge
    QImage image((page.size * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    sd::report::drawPage(painter, page, scale);
    painter.end();
    return image.save(path);
}

int fail(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The studio's workstations run in Chinese; the dates print as they would there.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("把工作单和五个报表写成 PDF 和 PNG"));
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("数据库的 Config.ini"),
                                    QStringLiteral("file"), QStringLiteral("Config.ini"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("输出文件夹"), QStringLiteral("folder"),
                                 QStringLiteral("."));
    const QCommandLineOption order(QStringLiteral("order"), QStringLiteral("工作单的订单编号 (默认: 资料最全的一个)"),
                                   QStringLiteral("dwid"));
    parser.addOptions({config, out, order});
    parser.process(app);

    const sd::IniFile ini(parser.value(config));
    sd::appConfig() = sd::readAppConfig(ini);
    // The client takes the studio's picture files from its working folder, where Config.ini
    // lies; this tool runs anywhere.
    const QDir configFolder = QFileInfo(parser.value(config)).absoluteDir();
    for (QString *picture : {&sd::appConfig().logo, &sd::appConfig().banner}) {
        if (!picture->isEmpty())
            *picture = configFolder.absoluteFilePath(*picture);
    }
    sd::data::ConnectionSettings target = sd::readConnectionSettings(ini);
    // A SQLite file named in Config.ini lies beside it.
    if (target.engine == sd::data::Engine::Sqlite && QFileInfo(target.databaseName).isRelative())
        target.databaseName = QFileInfo(parser.value(config)).absoluteDir().filePath(target.databaseName);
    sd::data::Database db(QStringLiteral("samples"));
    try {
        db.open(target);
    } catch (const std::exception &error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
    const QDir folder(parser.value(out));
    QDir().mkpath(folder.path());
    const QDir templates = sd::print::templateFolder();

    // The work order of the order with the most to show: shot, paid in part, with a remark.
    int dwid = parser.value(order).toInt();
    if (dwid == 0) {
        const sd::data::RecordList rows = db.select(QStringLiteral(
            "SELECT dwid FROM t_orders WHERE paishe_date IS NOT NULL AND remark IS NOT NULL AND income_jiage > 0 "
            "ORDER BY dwid LIMIT 1"));
        if (rows.isEmpty())
            return fail(QStringLiteral("没有可以打印工作单的订单"));
        dwid = rows.front().integer(u"dwid");
    }
    const std::optional<sd::data::Record> theOrder = sd::data::sp_order_select_id(db, dwid);
    if (!theOrder)
        return fail(QStringLiteral("订单 %1 不存在").arg(dwid));
    QString error;
    const auto sheet = sd::print::buildWorkOrder(*theOrder, sd::appConfig(), QDate::currentDate(), templates, &error);
    if (!sheet || !sd::report::exportPdf(*sheet, folder.filePath(QStringLiteral("work-order.pdf")), &error) ||
        !writePng(sheet->pages.front(), folder.filePath(QStringLiteral("work-order.png"))))
        return fail(error);

    const sd::print::Period all =
        sd::print::periodOf(sd::print::presetRange(sd::print::Preset::All, QDate::currentDate()));
    const struct {
        sd::print::Report report;
        const char *file;
    } reports[] = {{sd::print::Report::Income, "turnover-report"},
                   {sd::print::Report::Design, "designer-wages"},
                   {sd::print::Report::Design2, "designer-wages-detail"},
                   {sd::print::Report::Sheying, "photographer-wages"},
                   {sd::print::Report::Sheying2, "photographer-wages-detail"}};
    for (const auto &r : reports) {
        const auto pages = sd::print::buildPeriodReport(db, r.report, all, templates, &error);
        const QString name = QString::fromLatin1(r.file);
        if (!pages || !sd::report::exportPdf(*pages, folder.filePath(name + QStringLiteral(".pdf")), &error))
            return fail(error);
        if (r.report == sd::print::Report::Income &&
            !writePng(pages->pages.front(), folder.filePath(name + QStringLiteral(".png"))))
            return fail(QStringLiteral("不能写 %1.png").arg(name));
        std::printf("%s.pdf: %lld 页\n", r.file, static_cast<long long>(pages->pages.size()));
    }
    std::printf("work-order.pdf: 订单 %d\n", dwid);
    return 0;
}
