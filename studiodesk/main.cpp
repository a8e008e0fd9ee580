#include "common/language.h"
#include "report/widgets/previewwindow.h"
#include "studiodesk/app/application.h"
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/connectioncheck.h"
#include "studiodesk/core/errorhandler.h"
#include "studiodesk/core/localtimezone.h"
#include "studiodesk/ui/qtdesktop.h"
#include "studiodesk/ui/qtprinters.h"
#include "studiodesk/ui/qtprompter.h"

#include <QDir>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    sd::settleLocalTimeZone();
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
        QCoreApplication core(argc, argv);
        sd::useChinese(core);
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
