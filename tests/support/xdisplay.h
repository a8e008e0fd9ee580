#pragma once

#include <QPoint>

#include <memory>

class QProcess;
class QTemporaryFile;

namespace sd::test {

// A private X server (Xvfb) for one test executable, for the suites where the window
// system's own input is the point: a drag and drop runs the platform's drag, which the
// offscreen platform does not have. Made before the QApplication, it points DISPLAY at
// itself and makes Qt use the xcb platform. The server picks a free display number, and
// gets a signal when the test process dies, so a crashed or killed run leaves none behind.
// Anything that keeps it from starting throws std::runtime_error: a missing Xvfb fails
// the suite, it never skips it.
class XDisplay final {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QTemporaryFile> m_log;
};

// The display's pointer, moved and clicked through the XTest extension (xdotool), so Qt
// sees what a user's mouse makes. Each call returns once the request has been sent;
// whether Qt has seen it yet is for the caller to wait for. A request that cannot be sent
// fails the running test.
namespace pointer {
void moveTo(QPoint global);
void pressLeft();
void releaseLeft();
} // namespace pointer

} // namespace sd::test
