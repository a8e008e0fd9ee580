#include "dbseed/options.h"
#include "dbseed/seeder.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

bool asksForDemo(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--demo", 6) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // A demo's pictures are drawn with fonts, which need a QGuiApplication. dbseed shows no
    // window, so the offscreen platform serves, on a server without a display too; every
    // other run keeps to Qt Core and needs no platform at all.
    std::unique_ptr<QCoreApplication> app;
    if (asksForDemo(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dbseed"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const auto parsed =
        sd::dbseed::parseArguments(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                                   QCoreApplication::applicationDirPath());
    if (parsed.showHelp) {
        out << parsed.helpText;
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        err << "dbseed: " << parsed.error << "\n";
        return 2;
    }
    sd::dbseed::Seeder seeder([&out](const QString &line) { out << line << Qt::endl; });
    if (!seeder.run(parsed.options)) {
        err << "dbseed: " << seeder.error() << Qt::endl;
        return 1;
    }
    out << "完成。" << Qt::endl;
    return 0;
}
