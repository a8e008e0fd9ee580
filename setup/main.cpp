#include "common/language.h"
#include "setup/core/installfolders.h"
#include "setup/widgets/setupwizard.h"
#include "studiodesk/ui/clientfont.h"
#include "studiodesk/ui/qtprompter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    sd::useChinese(app);
    sd::ui::useClientFont();
    QCoreApplication::setApplicationName(QStringLiteral("setup"));
    sd::QtPrompter prompter;
    sd::setPrompter(&prompter);
    // The medium is the folder the installer lies in, never the folder it is started from,
    // which another user may control and fill with programs of their own.
    sd::setup::SetupWizard wizard({QCoreApplication::applicationDirPath(), sd::setup::defaultInstallFolder(),
                                   sd::setup::defaultMenuFolder(), sd::setup::defaultDesktopFolder()});
    wizard.show();
    return app.exec();
}
