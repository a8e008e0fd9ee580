#include "studiodesk/app/application.h"

#include "studiodesk/core/errorhandler.h"
#include "studiodesk/ui/clientfont.h"

namespace sd {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    ui::useClientFont();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    const int type = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // Qt's event delivery is built without exception clean-ups: whatever it held on the
        // way up is lost. An error gets here only from a handler that runCommand missed.
        qCritical("An error escaped the handler of event %d: %s", type, error.what());
        handleError(error);
    }
    return false;
}

} // namespace sd
