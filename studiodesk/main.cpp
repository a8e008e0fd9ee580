#include "common/language.h"
#include "report/widgets/previewwindow.h"
#include "studiodesk/app/application.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/connectioncheck.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/core/localtimezone.h"
#include "studiodesk/ui/qtdesktop.h"
#include "studiodesk/ui/qtprinters.h"
#include "studiodesk/ui/qtprompter.h"

#include <QDir>

#include <cstdio>
#include <cstring>

#include <sys/prctl.h>

int main(int argc, char *argv[])
{
    // The client holds the role's and the guard's passwords in memory; a core dump would
    // leave them in a file anyone who can read the dump may open.
    ::prctl(PR_SET_DUMPABLE, 0);
    // Taken before anything can start a program (xdg-open), which would inherit the key.
    const sd::CredentialKeyLoad key = sd::takeCredentialKey();
    if (!key.warning.isEmpty())
        std::fprintf(stderr, "studiodesk: %s\n", key.warning.toLocal8Bit().constData());
    sd::settleLocalTimeZone();
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
        QCoreApplication core(argc, argv);
        sd::useChinese(core);
        if (!key.key) {
            std::printf("%s\n", key.error.toLocal8Bit().constData());
            return 1;
        }
        QString text;
        const bool ok = sd::checkConnection(QDir::current().filePath(QStringLiteral("Config.ini")), text);
        std::printf("%s\n", text.toLocal8Bit().constData());
        return ok ? 0 : 1;
    }
    sd::Application app(argc, argv);
    sd::useChinese(app);
    QCoreApplication::setApplicationName(QStringLiteral("studiodesk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STUDIODESK_VERSION));
    sd::QtPrompter prompter;
    sd::setPrompter(&prompter);
    if (!key.key) {
        prompter.message(key.error, QStringLiteral("错误"), sd::MessageIcon::Error);
        return 1;
    }
    sd::QtDesktop desktop;
    sd::setDesktop(&desktop);
    sd::QtPrinters printers;
    sd::setPrinters(&printers);
    sd::report::PreviewHooks previewHooks;
    previewHooks.message = [](QWidget *, const QString &text) {
        sd::prompter().message(text, QStringLiteral("注意"), sd::MessageIcon::Information);
    };
    sd::report::setPreviewHooks(previewHooks);

    sd::data::Database db;
    sd::MainWindow window(db);
    sd::setErrorHandler(sd::ErrorHandler([&db] { db.reopen(); }));
    try {
        window.startUp();
    } catch (const std::exception &error) {
        // Any failure on the road of start-up ends the program after its message.
        prompter.message(QString::fromLocal8Bit(error.what()), QStringLiteral("错误"), sd::MessageIcon::Error);
        return 0;
    }
    window.show();
    return app.exec();
}
