#pragma once

#include "core/errorhandler.h"

#include <QApplication>

#include <optional>

namespace sd {

// The application object: every error that escapes an event handler ends up in the one
// handler here instead of terminating the program.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // Until this is set, errors are only shown.
    void setErrorHandler(ErrorHandler handler) { m_handler.emplace(std::move(handler)); }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::optional<ErrorHandler> m_handler;
};

} // namespace sd
