#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/print/turnoverchart.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QPrinter;
class QWidget;

namespace sd::print {

// 营业统计: the turnover report's turnover (bars) and received amount (line) per month,
// the totals beside them, for the last twelve months or the months the two pickers choose.
// A start moved past the end takes the end along, and the other way round, so the range is
// never empty. 打印 asks for one of the installed printers; 导出PDF and 导出PNG ask for
// a file. The caller checks the turnover report's right before it opens the window.
class TurnoverChartDialog final : public QDialog {
    Q_OBJECT

public:
    // `today` is the workstation's day; the window opens on its month and the eleven before.
    TurnoverChartDialog(data::Database &db, QDate today, QWidget *owner = nullptr);

    const TurnoverSeries &series() const { return m_series; }
    MonthRange range() const { return m_range; }
    // Shows `range` (both pickers follow) and reads it again.
    void showRange(const MonthRange &range);

private:
    void takeStart(QDate day);
    void takeEnd(QDate day);
    void load();
    void printChart();
    void exportPdf();
    void exportPng();

    data::Database &m_db;
    QDate m_today;
    MonthRange m_range;
    TurnoverSeries m_series;

    QDateEdit *m_startPicker = nullptr;
    QDateEdit *m_endPicker = nullptr;
    QWidget *m_chart = nullptr;
    QLabel *m_turnoverTotal = nullptr;
    QLabel *m_receivedTotal = nullptr;
};

// Prints the chart as one A4 landscape page on `printer`; false, with `error` in the user's
// words, when the printer cannot be opened or does not take the page.
bool printTurnoverChart(const TurnoverSeries &series, QPrinter &printer, QString *error = nullptr);

} // namespace sd::print
