#include "common/language.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    sd::useChinese(app);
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
