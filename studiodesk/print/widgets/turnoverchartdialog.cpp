#include "studiodesk/print/widgets/turnoverchartdialog.h"

#include "common/widgets/filedialog.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/printers.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/print/turnoverchartdraw.h"
#include "studiodesk/print/widgets/printeroutput.h"
#include "studiodesk/print/widgets/printerpickerdialog.h"
#include "studiodesk/ui/dialogframe.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace sd::print {

namespace {

const QString kCaption = QStringLiteral("营业统计");

// The chart as the window shows it: drawn by the same renderer as the page and the files.
class ChartView final : public QWidget {
public:
    ChartView(const TurnoverSeries &series, QWidget *parent) : QWidget(parent), m_series(series)
    {
        setObjectName(QStringLiteral("pbChart"));
        setMinimumSize(360, 240);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawTurnoverChart(painter, m_series, size(), ChartFrame::Bare);
    }

private:
    const TurnoverSeries &m_series;
};

QDateEdit *monthPicker(const QString &name, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("yyyy/M"));
    picker->setCalendarPopup(true);
    return picker;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TurnoverChartDialog::TurnoverChartDialog(data::Database &db, QDate today, QWidget *owner)
    : QDialog(owner), m_db(db), m_today(today), m_range(lastTwelveMonths(today))
{
    ui::frameDialog(*this, QStringLiteral("fmTurnoverChart"), kCaption, ui::Sizing::Resizable);

    m_startPicker = monthPicker(QStringLiteral("dtBeginMonth"), this);
    m_endPicker = monthPicker(QStringLiteral("dtEndMonth"), this);
    auto *lastTwelve = new QPushButton(QStringLiteral("最近12个月"), this);
    lastTwelve->setObjectName(QStringLiteral("btLastTwelveMonths"));
    lastTwelve->setAutoDefault(false);
    m_chart = new ChartView(m_series, this);
    m_turnoverTotal = label(QStringLiteral("lbTotalTurnover"), {}, this);
    m_receivedTotal = label(QStringLiteral("lbTotalReceived"), {}, this);
    for (QLabel *total : {m_turnoverTotal, m_receivedTotal}) {
        QFont font = total->font();
        font.setBold(true);
        total->setFont(font);
        total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton *printButton =
        ui::addButton(*buttons, QStringLiteral("btPrint"), QStringLiteral("打印"), QDialogButtonBox::ActionRole);
    QPushButton *pdfButton =
        ui::addButton(*buttons, QStringLiteral("btExportPdf"), QStringLiteral("导出PDF"), QDialogButtonBox::ActionRole);
    QPushButton *pngButton =
        ui::addButton(*buttons, QStringLiteral("btExportPng"), QStringLiteral("导出PNG"), QDialogButtonBox::ActionRole);
    ui::addButton(*buttons, QStringLiteral("btClose"), QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    for (QPushButton *b : buttons->findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(label(QStringLiteral("lbBegin"), QStringLiteral("开始"), this));
    bar->addWidget(m_startPicker);
    bar->addSpacing(8);
    bar->addWidget(label(QStringLiteral("lbEnd"), QStringLiteral("结束"), this));
    bar->addWidget(m_endPicker);
    bar->addSpacing(8);
    bar->addWidget(lastTwelve);
    bar->addStretch(1);

    // The totals stand beside the chart, each caption over its amount.
    auto *totals = new QVBoxLayout;
    totals->addWidget(label(QStringLiteral("lbTurnoverCaption"), QStringLiteral("总营业额"), this));
    totals->addWidget(m_turnoverTotal);
    totals->addSpacing(12);
    totals->addWidget(label(QStringLiteral("lbReceivedCaption"), QStringLiteral("总实收"), this));
    totals->addWidget(m_receivedTotal);
    totals->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_chart, 1);
    middle->addLayout(totals);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    resize(900, 540);

    connect(m_startPicker, &QDateEdit::dateChanged, this, guarded([this](QDate day) { takeStart(day); }));
    connect(m_endPicker, &QDateEdit::dateChanged, this, guarded([this](QDate day) { takeEnd(day); }));
    connect(lastTwelve, &QPushButton::clicked, this, guarded([this] { showRange(lastTwelveMonths(m_today)); }));
    connect(printButton, &QPushButton::clicked, this, &TurnoverChartDialog::printChart);
    connect(pdfButton, &QPushButton::clicked, this, &TurnoverChartDialog::exportPdf);
    connect(pngButton, &QPushButton::clicked, this, &TurnoverChartDialog::exportPng);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    load();
}

void TurnoverChartDialog::showRange(const MonthRange &range)
{
    m_range = {monthOf(range.first), monthOf(range.last)};
    load();
}

void TurnoverChartDialog::takeStart(QDate day)
{
    const QDate first = monthOf(day);
    if (!day.isValid() || first == m_range.first)
        return;
    showRange({first, std::max(first, m_range.last)});
}

void TurnoverChartDialog::takeEnd(QDate day)
{
    const QDate last = monthOf(day);
    if (!day.isValid() || last == m_range.last)
        return;
    showRange({std::min(m_range.first, last), last});
}

void TurnoverChartDialog::load()
{
    {
        const QSignalBlocker blockStart(m_startPicker);
        const QSignalBlocker blockEnd(m_endPicker);
        m_startPicker->setDate(m_range.first);
        m_endPicker->setDate(m_range.last);
    }
    m_series = readTurnoverSeries(m_db, m_range);
    m_turnoverTotal->setText(yuanText(m_series.totalTurnover));
    m_receivedTotal->setText(yuanText(m_series.totalReceived));
    m_chart->update();
}

void TurnoverChartDialog::printChart()
{
    const QStringList names = printers().names();
    if (names.isEmpty()) {
        prompter().message(QStringLiteral("没有安装打印机。请先安装打印机,或导出PDF后再打印。"), kCaption,
                           MessageIcon::Information);
        return;
    }
    QList<SheetOutput> outputs;
    for (const QString &name : names)
        outputs.append({SheetOutput::Kind::Printer, name});
    SheetOutput chosen;
    {
        PrinterPickerDialog chooser(chosen, outputs, this);
        if (chooser.exec() != QDialog::Accepted)
            return;
    }
    const std::unique_ptr<QPrinter> device = printerFactory()(chosen.printer);
    // The print queue names the job by what it shows.
    device->setDocName(QStringLiteral("%1 %2").arg(kCaption, rangeLabel(m_series.range)));
    QString error;
    if (!printTurnoverChart(m_series, *device, &error))
        prompter().message(QStringLiteral("打印失败: %1").arg(error), QStringLiteral("错误"), MessageIcon::Error);
}

void TurnoverChartDialog::exportPdf()
{
    const QString path = chooseSaveFile(this, QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"));
    QString error;
    if (!path.isEmpty() && !writeTurnoverChartPdf(m_series, path, &error))
        prompter().message(error, QStringLiteral("导出PDF"), MessageIcon::Error);
}

void TurnoverChartDialog::exportPng()
{
    const QString path = chooseSaveFile(this, QStringLiteral("导出PNG"), QStringLiteral("PNG 图片 (*.png)"));
    QString error;
    if (!path.isEmpty() && !writeTurnoverChartPng(m_series, path, &error))
        prompter().message(error, QStringLiteral("导出PNG"), MessageIcon::Error);
}

bool printTurnoverChart(const TurnoverSeries &series, QPrinter &printer, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    printer.setCopyCount(1);
    printer.setFullPage(false);
    // Margins of 0 outside the full-page mode come out as the printer's minimum margins.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("打印机%1无法打开,请检查打印机后重试。").arg(printer.printerName()));
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    drawTurnoverSheet(painter, series, QRectF(QPointF(), area.size()), printer.resolution());
    if (!painter.end())
        return fail(QStringLiteral("打印机%1没有接受图表,请检查打印机后重试。").arg(printer.printerName()));
    return true;
}

} // namespace sd::print
