#include "core/widgets/qtprompter.h"
#include "setup/core/installfolders.h"
#include "setup/widgets/tfmsetupwizard.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("setup"));
    sd::QtPrompter prompter;
    sd::setPrompter(&prompter);
    // The medium is the folder the installer is started in.
    sd::setup::TfmSetupWizard wizard({QDir::currentPath(), sd::setup::defaultInstallFolder(),
                                      sd::setup::defaultMenuFolder(), sd::setup::defaultDesktopFolder()});
    wizard.show();
    return app.exec();
}
