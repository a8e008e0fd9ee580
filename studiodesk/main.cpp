#include "core/localtimezone.h"
#include "core/widgets/application.h"
#include "core/widgets/qtprompter.h"
#include "core/widgets/tfmmain.h"

int main(int argc, char *argv[])
{
    sd::settleLocalTimeZone();
    sd::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("studiodesk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STUDIODESK_VERSION));
    sd::QtPrompter prompter;
    sd::setPrompter(&prompter);

    sd::data::Database db;
    sd::TfmMain window(db);
    app.setErrorHandler(sd::ErrorHandler([&db] { db.reopen(); }));
    try {
        window.FormCreate();
    } catch (const std::exception &error) {
        // Any failure on the road of start-up ends the program after its message.
        prompter.message(QString::fromLocal8Bit(error.what()), QStringLiteral("错误"), sd::MessageIcon::Error);
        return 0;
    }
    window.show();
    return app.exec();
}
