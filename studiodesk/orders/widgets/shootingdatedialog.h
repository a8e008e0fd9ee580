#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>

class QCalendarWidget;
class QPushButton;

namespace sd::orders {

class ShootingTimeEdit;

// The form in which ShootingDateDialog hands its day back: the locale's short date format,
// with a four-digit year where the locale writes two, so that reading the text back
// cannot land in the wrong century.
QString choiceDateFormat();
QString choiceDateText(QDate day);
// The day such a text names; an invalid date for any other text.
QDate choiceDateFromText(const QString &text);

// The small date question of a move into the shooting stage: a month grid on the
// workstation's own date, a month back, a month on. The caption names the selected day's
// month ("YYYY,MMMM", the month's name in the present locale). Below the grid the time
// of day, 未定时间 until one is chosen. OK writes the selected day into the caller's buffer
// as choiceDateText() and the time into `time` (00:00 for none); Cancel leaves both as
// they were.
class ShootingDateDialog final : public QDialog {
    Q_OBJECT

public:
    // `answer` and `time` (which may be null) must outlive the dialog.
    ShootingDateDialog(QString &answer, QWidget *owner, QTime *time = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMonthInCaption();
    void turnMonth(int months);
    void acceptSelectedDay();

    QString &m_answer;
    QTime *m_time;
    QCalendarWidget *m_calendar = nullptr;
    ShootingTimeEdit *m_timeEdit = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace sd::orders
