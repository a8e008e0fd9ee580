#pragma once

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace sd {

// The screen a window that stands on its own opens on: the one the mouse pointer is on,
// else the primary screen.
inline QScreen *workScreen()
{
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

namespace detail {

// Centres its window, frame included, on the available area of workScreen() each time
// the window is shown. A window manager tells the frame's size only once the window is
// on screen, and then only to the native window (the widget does not move); when the
// frame turns out other than the one centred with, the window is centred again, before
// the user has had a chance to move it.
class ScreenCentre final : public QObject {
public:
    explicit ScreenCentre(QWidget &window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            // Before the dialog's own placement, which then leaves the window where it is.
            watchNativeWindow();
            centre();
        } else if (watched == m_native && (event->type() == QEvent::Move || event->type() == QEvent::Expose) &&
                   frameMargins() != m_margins) {
            centre();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watchNativeWindow()
    {
        QWindow *native = m_window.windowHandle();
        if (native == m_native)
            return;
        m_native = native;
        if (native)
            native->installEventFilter(this);
    }

    QMargins frameMargins() const { return m_native ? m_native->frameMargins() : QMargins(); }

    void centre()
    {
        const QScreen *screen = workScreen();
        if (!screen)
            return;
        m_margins = frameMargins();
        QRect frame(QPoint(), m_window.size().grownBy(m_margins));
        frame.moveCenter(screen->availableGeometry().center());
        m_window.move(frame.topLeft()); // a window's position is its frame's
    }

    QWidget &m_window;
    QPointer<QWindow> m_native;
    QMargins m_margins;
};

} // namespace detail

// Makes `window` open in the middle of the screen the user works on instead of over its
// owner: for the dialogs that come while the main window is not yet on screen.
inline void centreOnScreenWhenShown(QWidget &window)
{
    new detail::ScreenCentre(window); // owned by the window
}

} // namespace sd
