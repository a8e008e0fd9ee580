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
// workstation's own date, a month back, a month on. The caption names the selected day's
// month ("YYYY,MMMM", the month's name in the present locale). OK writes the selected
// day into the caller's buffer as choiceDateText(); Cancel leaves the buffer as it was.
class ShootingDateDialog final : public QDialog {
    Q_OBJECT

public:
    // `answer` must outlive the dialog.
    ShootingDateDialog(QString &answer, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMonthInCaption();
    void turnMonth(int months);
    void acceptSelectedDay();

    QString &m_answer;
    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_okButton = nullptr;
};

} // namespace sd::orders
