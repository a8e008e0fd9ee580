#pragma once

#include "studiodesk/print/periodrange.h"

#include <QDialog>

class QDateEdit;

namespace sd::print {

// The date-range chooser of the period reports. OK writes the period into the caller's
// buffer; Cancel leaves it untouched.
class PeriodDialog final : public QDialog {
    Q_OBJECT
public:
    // `today` is the workstation's date; the presets and the opening values count from it.
    PeriodDialog(Period &period, QWidget *owner = nullptr, QDate today = QDate::currentDate());

private:
    void setRange(const DateRange &range);
    void choosePeriodKind(int index);
    void acceptIfValid();

    QDateEdit *m_startPicker;
    QDateEdit *m_endPicker;
    Period &m_period;
    QDate m_today;
};

} // namespace sd::print
