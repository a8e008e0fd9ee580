#include "common/language.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"
#include "studiodesk/core/credential.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

#include <sys/prctl.h>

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
    // dbseed holds the role's and the first administrators' passwords; no core dump keeps them.
    ::prctl(PR_SET_DUMPABLE, 0);
    // Taken first, so that the key is out of the environment whatever happens next.
    const sd::CredentialKeyLoad key = sd::takeCredentialKey();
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
    sd::useChinese(*app);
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
    if (!key.key) {
        err << "dbseed: " << key.error << Qt::endl;
        return end(2);
    }
    if (!key.warning.isEmpty())
        err << "dbseed: " << key.warning << Qt::endl;
    if (parsed.adminPasswordFromStdin) {
        QString password;
        QString error;
        if (!sd::dbseed::readAdminPassword(password, error)) {
            err << "dbseed: " << error << Qt::endl;
            return end(2);
        }
        parsed.options.adminPassword = password;
    } else if (!parsed.adminPasswordFile.isEmpty()) {
        QString password;
        QString error;
        if (!sd::dbseed::readAdminPasswordFile(parsed.adminPasswordFile, password, error)) {
            err << "dbseed: " << error << Qt::endl;
            return end(2);
        }
        parsed.options.adminPassword = password;
    }
    if (parsed.workstationPasswordFromTerminal) {
        QString error;
        if (!sd::dbseed::readWorkstationPassword(parsed.options.workstationRole, parsed.options.workstationPassword,
                                                 error)) {
            err << "dbseed: " << error << Qt::endl;
            return end(2);
        }
    }
    sd::dbseed::Seeder seeder([&out](const QString &line) { out << line << Qt::endl; }, &sd::dbseed::askOnTerminal);
    if (!seeder.run(parsed.options)) {
        err << "dbseed: " << seeder.error() << Qt::endl;
        return end(1);
    }
    out << "完成。" << Qt::endl;
    return end(0);
}
