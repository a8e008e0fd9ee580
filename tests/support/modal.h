#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace sd::test {

// Runs `act` on the next modal dialog that opens, from the event loop that dialog runs:
// the way a test answers a window that a command shows with exec().
inline void onNextModal(const std::function<void(QWidget *)> &act)
{
    QTimer::singleShot(0, qApp, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(act);
            return;
        }
        act(modal);
    });
}

} // namespace sd::test
