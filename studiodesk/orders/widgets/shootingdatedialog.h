#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCalendarWidget;
class QPushButton;

namespace sd::orders {

// The form in which ShootingDateDialog hands its day back: the locale's short date format,
// with a four-digit year where the locale writes two, so that reading the text back
// cannot land in the wrong century.
QString choiceDateFormat();
QString choiceDateText(QDate day);
// The day such a text names; an invalid date for any other text.
QDate choiceDateFromText(const QString &text);

// The small date question of a move into the shooting stage: a month grid on the
// workstation's own date, a month back, a month on. OK writes the selected day into the
// caller's buffer as choiceDateText(); Cancel leaves the buffer as it was.
class ShootingDateDialog final : public QDialog {
    Q_OBJECT

public:
    // `answer` must outlive the dialog.
    ShootingDateDialog(QString &answer, QWidget *owner);

    QCalendarWidget *CCalendar;
    QPushButton *btBack;
    QPushButton *btNext;
    QPushButton *btOk;
    QPushButton *btCancel;

    // The caption a selected day gives the window: "YYYY,MMMM", the month's name in the
    // present locale.
    static QString captionFor(QDate day);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CCalendarChange();
    void btBackClick();
    void btNextClick();
    void btOkClick();

    QString &m_answer;
};

} // namespace sd::orders
