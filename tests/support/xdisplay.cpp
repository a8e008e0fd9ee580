#include "tests/support/xdisplay.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>
#include <unistd.h>

namespace sd::test {

namespace {

constexpr int kStartTimeoutMs = 60000;
constexpr int kStopTimeoutMs = 10000;
constexpr int kRequestTimeoutMs = 60000;

[[noreturn]] void fail(QFile &log, const QString &what)
{
    log.seek(0);
    const QString tail = QString::fromLocal8Bit(log.readAll().right(4000)).trimmed();
    throw std::runtime_error(QStringLiteral("Xvfb: %1\n%2").arg(what, tail).toStdString());
}

void runXdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    const bool finished = xdotool.waitForStarted(kRequestTimeoutMs) && xdotool.waitForFinished(kRequestTimeoutMs);
    if (!finished) {
        xdotool.kill();
        xdotool.waitForFinished(kStopTimeoutMs);
    }
    if (!finished || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString()
                      << " failed: " << xdotool.errorString().toStdString() << ' '
                      << QString::fromLocal8Bit(xdotool.readAll()).toStdString();
}

} // namespace

XDisplay::XDisplay() : m_server(std::make_unique<QProcess>()), m_log(std::make_unique<QTemporaryFile>())
{
    QProcess &server = *m_server;
    QFile &log = *m_log;
    if (!m_log->open())
        throw std::runtime_error("Xvfb: no file for its messages");
    const pid_t parent = ::getpid();
    server.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, static_cast<unsigned long>(SIGTERM));
        if (::getppid() != parent)
            ::_exit(1); // the test process is already gone
    });
    server.setStandardInputFile(QProcess::nullDevice());
    // Kept in a file: a pipe nobody reads would stop the server once full.
    server.setStandardErrorFile(m_log->fileName());
    // With -displayfd the server takes the first free display and writes its number on
    // that descriptor once it accepts clients.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-noreset")});
    if (!server.waitForStarted(kStartTimeoutMs))
        fail(log, QStringLiteral("cannot run it: %1").arg(server.errorString()));
    while (!server.canReadLine()) {
        if (!server.waitForReadyRead(kStartTimeoutMs))
            fail(log, QStringLiteral("no display number within %1 ms").arg(kStartTimeoutMs));
    }
    bool ok = false;
    const int number = server.readLine().trimmed().toInt(&ok);
    if (!ok)
        fail(log, QStringLiteral("no display number"));
    qputenv("DISPLAY", ":" + QByteArray::number(number));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt's coordinates are the server's pixels, which is what the pointer is moved in.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

XDisplay::~XDisplay()
{
    m_server->terminate();
    if (!m_server->waitForFinished(kStopTimeoutMs)) {
        m_server->kill();
        m_server->waitForFinished(kStopTimeoutMs);
    }
}

namespace pointer {

void moveTo(QPoint global)
{
    runXdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

void pressLeft()
{
    runXdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
}

void releaseLeft()
{
    runXdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

} // namespace pointer

} // namespace sd::test
