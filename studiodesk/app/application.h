#pragma once

#include <QApplication>

namespace sd {

// The application object. Commands hand their errors to the error handler where they run
// (core/command.h); notify is only the last net for an error that escaped one anyway: it
// logs the escape and hands the error on as well, instead of terminating the program.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace sd
