#include "application.h"

#include "core/prompter.h"

namespace sd {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        if (m_handler)
            m_handler->ApplicationEventsException(error);
        else
            prompter().message(QString::fromLocal8Bit(error.what()), QStringLiteral("error"), MessageIcon::Error);
    }
    return false;
}

} // namespace sd
