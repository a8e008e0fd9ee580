#include "studiodesk/print/widgets/perioddialog.h"

#include "studiodesk/core/prompter.h"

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
    setObjectName(QStringLiteral("fmChoiseVarDate"));
    setWindowTitle(QStringLiteral("选择时间段"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(calendarPicture());
    Image1->setFixedSize(96, 118);
    Label2 = new QLabel(QStringLiteral("开始"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    dtBegin = datePicker(QStringLiteral("dtBegin"), this);
    Label3 = new QLabel(QStringLiteral("结束"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    dtEnd = datePicker(QStringLiteral("dtEnd"), this);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("时间"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("当天"), QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("本年"),
                         QStringLiteral("全部")});
    ComboBox1->setCurrentIndex(static_cast<int>(Preset::ThisMonth));
    btOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(dtBegin, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(dtEnd, 1, 1);
    fields->addWidget(line, 2, 0, 1, 2);
    fields->addWidget(Label1, 3, 0);
    fields->addWidget(ComboBox1, 3, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    setRange(openingRange(m_today));
    connect(ComboBox1, &QComboBox::activated, this, &PeriodDialog::ComboBox1Change);
    connect(btOk, &QPushButton::clicked, this, &PeriodDialog::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PeriodDialog::setRange(const DateRange &range)
{
    dtBegin->setDate(range.start);
    dtEnd->setDate(range.end);
}

void PeriodDialog::ComboBox1Change(int index)
{
    if (index >= 0)
        setRange(presetRange(static_cast<Preset>(index), m_today));
}

void PeriodDialog::btOkClick()
{
    const DateRange range{dtBegin->date(), dtEnd->date()};
    if (const std::optional<QString> error = rangeError(range)) {
        prompter().message(*error, QStringLiteral("错误"), MessageIcon::Error);
        return;
    }
    m_period = periodOf(range);
    accept();
}

} // namespace sd::print
