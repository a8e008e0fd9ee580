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

    auto parsed = sd::dbseed::parseArguments(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                                             QCoreApplication::applicationDirPath());
    if (parsed.showHelp) {
        out << parsed.helpText;
        return 0;
    }
    const auto end = [&parsed](int code) {
        if (parsed.waitForEnter)
            sd::dbseed::waitForEnter();
        return code;
    };
    if (!parsed.error.isEmpty()) {
        err << "dbseed: " << parsed.error << Qt::endl;
        return end(2);
    }
    if (parsed.adminPasswordFromStdin) {
        QString password;
        QString error;
        if (!sd::dbseed::readAdminPassword(password, error)) {
            err << "dbseed: " << error << Qt::endl;
            return end(2);
        }
        parsed.options.adminPassword = password;
    }
    sd::dbseed::Seeder seeder([&out](const QString &line) { out << line << Qt::endl; });
    if (!seeder.run(parsed.options)) {
        err << "dbseed: " << seeder.error() << Qt::endl;
        return end(1);
    }
    out << "完成。" << Qt::endl;
    return end(0);
}
