#pragma once

#include "studiodesk/print/periodrange.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace sd::print {

// The date-range chooser of the period reports. OK writes the period into the caller's
// buffer; Cancel leaves it untouched.
class PeriodDialog final : public QDialog {
    Q_OBJECT
public:
    // `today` is the workstation's date; the presets and the opening values count from it.
    PeriodDialog(Period &period, QWidget *owner = nullptr, QDate today = QDate::currentDate());

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QDateEdit *dtBegin = nullptr;
    QDateEdit *dtEnd = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    void ComboBox1Change(int index);
    void btOkClick();

private:
    void setRange(const DateRange &range);

    Period &m_period;
    QDate m_today;
};

} // namespace sd::print
