#include "studiodesk/core/errorhandler.h"

#include "studiodesk/core/prompter.h"
#include "studiodesk/core/terminate.h"
#include "studiodesk/data/databaseerror.h"

#include <QString>

#include <optional>

namespace sd {

namespace {

std::optional<ErrorHandler> &installed()
{
    static std::optional<ErrorHandler> handler;
    return handler;
}

QString textOf(const std::exception &error)
{
    const auto *db = dynamic_cast<const data::DatabaseError *>(&error);
    return db ? db->message() : QString::fromLocal8Bit(error.what());
}

} // namespace

void ErrorHandler::handleException(const std::exception &error)
{
    const auto *db = dynamic_cast<const data::DatabaseError *>(&error);
    if (!db || !db->isConnectionLost()) {
        prompter().message(textOf(error), QStringLiteral("error"), MessageIcon::Error);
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

void setErrorHandler(ErrorHandler handler)
{
    installed().emplace(std::move(handler));
}

void handleError(const std::exception &error)
{
    if (installed())
        installed()->handleException(error);
    else
        prompter().message(textOf(error), QStringLiteral("error"), MessageIcon::Error);
}

} // namespace sd
