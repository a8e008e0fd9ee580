#pragma once

#include "common/widgets/delayedprogress.h"
#include "report/builder.h"

#include <QString>

class QProgressDialog;
class QWidget;

namespace sd::report {

// The sign of life while a long report is laid out. It stays hidden for a short build;
// after `showAfterMs` it appears, window-modal over `parent`, with the share of rows done
// (or a busy bar when the row count is not known), keeps the windows painted, and its
// 取消 button stops the build.
//
//     BuildProgressDialog progress(this);
//     options.progress = progress.callback();
//     auto document = buildReport(t, &rows, options, &error); // cancelledError() when stopped
class BuildProgressDialog final {
public:
    // showAfterMs < 0: the delay set with setDefaultShowAfterMs (400 ms unless a test
    // changes it, so that a slow machine cannot put this dialog before the one it waits for).
    explicit BuildProgressDialog(QWidget *parent, const QString &label = QStringLiteral("正在生成报表,请稍候......"),
                                 int showAfterMs = -1);
    ~BuildProgressDialog();
    BuildProgressDialog(const BuildProgressDialog &) = delete;
    BuildProgressDialog &operator=(const BuildProgressDialog &) = delete;

    // For BuildOptions::progress; valid while this object lives.
    BuildProgress callback();
    // One report of progress, as the callback gives it; false once cancelled.
    bool step(std::int64_t rowsRead, std::int64_t rowsExpected);

    QProgressDialog &dialog() const { return m_progress.dialog(); }

    static int defaultShowAfterMs();
    static void setDefaultShowAfterMs(int ms);

private:
    widgets::DelayedProgress m_progress;
};

} // namespace sd::report
