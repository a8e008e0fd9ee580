#pragma once

#include "tests/support/modal.h"
#include "tests/support/xdisplay.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDragMoveEvent>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace sd::test {

// A drag and drop made with the display's pointer (see XDisplay): the left button pressed
// at `from` in `source`, moved past the drag distance, over `to` in `target` and released
// there. Qt's drag runs a loop of its own from inside the source's mouse handling, so each
// step waits, from a timer, for Qt to have seen the one before. A step that does not come
// within kWindowWait fails the test and ends the drag, so that nothing is left hanging.
class PointerDrag final : public QObject {
public:
    PointerDrag(QWidget *source, QPoint from, QWidget *target, QPoint to)
        : m_source(source), m_from(source->mapToGlobal(from)), m_target(target), m_to(to)
    {
        const int beyond = QApplication::startDragDistance() + 5;
        m_steps = {
            {"nothing", [] { return true; }, [this] { pointer::moveTo(m_from); }},
            {"the pointer at the row", [this] { return QCursor::pos() == m_from; }, [this] { press(); }},
            {"the press in the source", [this] { return m_pressed; },
             [this, beyond] { pointer::moveTo(m_from + QPoint(beyond, 0)); }},
            {"a move in the source", [this] { return m_moves > 0; },
             [this, beyond] { pointer::moveTo(m_from + QPoint(2 * beyond, 0)); }},
            {"the drag to start", [this] { return startedDrag(); },
             [this] { pointer::moveTo(m_target->mapToGlobal(m_to)); }},
            {"the drag over the target", [this] { return m_offered; }, [this] { release(); }},
            {"the drag to end", [this] { return m_drag.isNull(); }, [] {}},
        };
        m_source->installEventFilter(this);
        m_target->installEventFilter(this);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &PointerDrag::tick);
    }
    ~PointerDrag() override
    {
        if (m_buttonDown)
            pointer::releaseLeft();
    }

    // Runs the drag to its end; false when a step did not come (already reported).
    bool run()
    {
        m_deadline = QDeadlineTimer(kWindowWait);
        m_timer.start();
        // Each step has its own bound; this one only guards against the timer never firing.
        const QDeadlineTimer backstop(kWindowWait * static_cast<int>(m_steps.size() + 1));
        while (m_step < m_steps.size() && !m_failed && !backstop.hasExpired())
            QTest::qWait(5);
        m_timer.stop();
        if (m_step < m_steps.size() && !m_failed)
            ADD_FAILURE() << "the drag did not end";
        return !m_failed && m_step == m_steps.size();
    }
    bool dropped() const { return m_dropped; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_source && event->type() == QEvent::MouseButtonPress)
            m_pressed = true;
        if (watched == m_source && event->type() == QEvent::MouseMove && m_pressed)
            ++m_moves;
        if (watched == m_target && event->type() == QEvent::DragMove) {
            const QPoint at = static_cast<QDragMoveEvent *>(event)->position().toPoint();
            m_offered = m_offered || (at - m_to).manhattanLength() <= 2;
        }
        if (watched == m_target && event->type() == QEvent::Drop)
            m_dropped = true;
        return false;
    }

private:
    struct Step {
        const char *awaiting;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void press()
    {
        pointer::pressLeft();
        m_buttonDown = true;
    }
    void release()
    {
        pointer::releaseLeft();
        m_buttonDown = false;
    }
    bool startedDrag()
    {
        m_drag = m_source->window()->findChild<QDrag *>();
        return !m_drag.isNull();
    }

    void tick()
    {
        if (m_failed || m_step >= m_steps.size())
            return;
        const Step &step = m_steps[m_step];
        if (!step.ready()) {
            if (m_deadline.hasExpired())
                fail(step.awaiting);
            return;
        }
        ++m_step;
        m_deadline = QDeadlineTimer(kWindowWait);
        step.act();
    }
    void fail(const char *awaiting)
    {
        m_failed = true;
        ADD_FAILURE() << "still waiting for " << awaiting << " after " << kWindowWait.count() << " ms";
        if (m_drag)
            QDrag::cancel();
        if (m_buttonDown)
            release();
    }

    QWidget *m_source;
    QPoint m_from;
    QWidget *m_target;
    QPoint m_to;
    std::vector<Step> m_steps;
    std::size_t m_step = 0;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    QPointer<QDrag> m_drag;
    bool m_buttonDown = false;
    bool m_pressed = false;
    int m_moves = 0;
    bool m_offered = false;
    bool m_dropped = false;
    bool m_failed = false;
};

} // namespace sd::test
