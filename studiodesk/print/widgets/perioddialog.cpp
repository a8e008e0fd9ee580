#include "studiodesk/print/widgets/perioddialog.h"

#include "studiodesk/core/prompter.h"
#include "studiodesk/ui/dialogframe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sd::print {

namespace {

// A desk calendar: the picture beside the pickers.
QPixmap calendarPicture()
{
    QPixmap picture(96, 118);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(8, 14, 80, 92);
    p.setPen(QPen(QColor(0x5a, 0x6b, 0x7d), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x4f, 0x3d));
    p.drawRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 22), 6, 6);
    p.drawRect(QRectF(sheet.left(), sheet.top() + 12, sheet.width(), 10));
    p.setBrush(QColor(0x5a, 0x6b, 0x7d));
    for (int ring : {28, 68})
        p.drawRoundedRect(QRectF(ring - 3, 8, 6, 14), 3, 3);
    p.setBrush(QColor(0xc8, 0xd2, 0xdc));
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(15 + col * 14, 44 + row * 12, 9, 7));
    }
    p.setBrush(QColor(0xd9, 0x4f, 0x3d));
    p.drawRect(QRectF(15 + 2 * 14, 44 + 2 * 12, 9, 7));
    return picture;
}

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    return picker;
}

} // namespace

PeriodDialog::PeriodDialog(Period &period, QWidget *owner, QDate today)
    : QDialog(owner), m_period(period), m_today(today)
{
    ui::frameDialog(*this, QStringLiteral("fmChoiseVarDate"), QStringLiteral("选择时间段"));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(calendarPicture());
    auto *startLabel = new QLabel(QStringLiteral("开始"), this);
    startLabel->setObjectName(QStringLiteral("Label2"));
    m_startPicker = datePicker(QStringLiteral("dtBegin"), this);
    auto *endLabel = new QLabel(QStringLiteral("结束"), this);
    endLabel->setObjectName(QStringLiteral("Label3"));
    m_endPicker = datePicker(QStringLiteral("dtEnd"), this);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *kindLabel = new QLabel(QStringLiteral("时间"), this);
    kindLabel->setObjectName(QStringLiteral("Label1"));
    auto *kinds = new QComboBox(this);
    kinds->setObjectName(QStringLiteral("ComboBox1"));
    kinds->addItems({QStringLiteral("当天"), QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("本年"),
                     QStringLiteral("全部")});
    kinds->setCurrentIndex(static_cast<int>(Preset::ThisMonth));
    const ui::OkCancel buttons = ui::okCancelButtons(*this, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));

    auto *fields = new QGridLayout;
    fields->addWidget(startLabel, 0, 0);
    fields->addWidget(m_startPicker, 0, 1);
    fields->addWidget(endLabel, 1, 0);
    fields->addWidget(m_endPicker, 1, 1);
    fields->addWidget(line, 2, 0, 1, 2);
    fields->addWidget(kindLabel, 3, 0);
    fields->addWidget(kinds, 3, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons.box);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setRange(openingRange(m_today));
    connect(kinds, &QComboBox::activated, this, &PeriodDialog::choosePeriodKind);
    connect(buttons.ok, &QPushButton::clicked, this, &PeriodDialog::acceptIfValid);
}

void PeriodDialog::setRange(const DateRange &range)
{
    m_startPicker->setDate(range.start);
    m_endPicker->setDate(range.end);
}

void PeriodDialog::choosePeriodKind(int index)
{
    if (index >= 0)
        setRange(presetRange(static_cast<Preset>(index), m_today));
}

void PeriodDialog::acceptIfValid()
{
    const DateRange range{m_startPicker->date(), m_endPicker->date()};
    if (const std::optional<QString> error = rangeError(range)) {
        prompter().message(*error, QStringLiteral("错误"), MessageIcon::Error);
        return;
    }
    m_period = periodOf(range);
    accept();
}

} // namespace sd::print
