#include "errorhandler.h"

#include "data/databaseerror.h"
#include "prompter.h"
#include "terminate.h"

#include <QString>

namespace sd {

void ErrorHandler::ApplicationEventsException(const std::exception &error)
{
    const auto *db = dynamic_cast<const data::DatabaseError *>(&error);
    if (!db || !db->isConnectionLost()) {
        prompter().message(db ? db->message() : QString::fromLocal8Bit(error.what()), QStringLiteral("error"),
                           MessageIcon::Error);
        return;
    }
    // A failed reconnect is a lost connection again and asks the same question.
    for (;;) {
        if (!prompter().question(QStringLiteral("网络已经断开,需要重新连接吗?"), QStringLiteral("网络有问题")))
            terminateProgram(0);
        try {
            m_reconnect();
            return;
        } catch (const data::DatabaseError &again) {
            if (!again.isConnectionLost()) {
                prompter().message(again.message(), QStringLiteral("error"), MessageIcon::Error);
                return;
            }
        }
    }
}

} // namespace sd
