#include "common/language.h"
#include "setup/core/installfolders.h"
#include "setup/widgets/setupwizard.h"
#include "studiodesk/core/credential.h"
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
    // The key is only looked at, not taken: the dbseed the installer starts needs the same
    // setting in its environment. One that cannot be used stops the installer here, before
    // the medium's Config.ini is read with it.
    if (const sd::CredentialKeyLoad key = sd::loadCredentialKey(); !key.key) {
        prompter.message(key.error, QStringLiteral("错误"), sd::MessageIcon::Error);
        return 1;
    }
    // The medium is the folder the installer lies in, never the folder it is started from,
    // which another user may control and fill with programs of their own.
    sd::setup::SetupWizard wizard({QCoreApplication::applicationDirPath(), sd::setup::defaultInstallFolder(),
                                   sd::setup::defaultMenuFolder(), sd::setup::defaultDesktopFolder()});
    wizard.show();
    return app.exec();
}
