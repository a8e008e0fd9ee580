#include "report/widgets/previewwindow.h"

#include "common/widgets/filedialog.h"
#include "report/docfile.h"
#include "report/render.h"
#include "report/widgets/pageview.h"
#include "report/widgets/printing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sd::report {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 8;
const QString kReportSuffix = QStringLiteral("sdr");
const QString kReportFilter = QStringLiteral("报表文件 (*.sdr)");
const QString kPdfFilter = QStringLiteral("PDF 文件 (*.pdf)");

PreviewHooks &hooks()
{
    static PreviewHooks h = defaultPreviewHooks();
    return h;
}

QToolButton *toolButton(const QString &name, const QString &text, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

} // namespace

PreviewHooks defaultPreviewHooks()
{
    PreviewHooks h;
    h.openFileName = [](QWidget *parent, const QString &caption, const QString &filter) {
        return chooseOpenFile(parent, caption, filter);
    };
    h.saveFileName = [](QWidget *parent, const QString &caption, const QString &filter) {
        return chooseSaveFile(parent, caption, filter);
    };
    h.choosePrinter = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印"));
        return dialog.exec() == QDialog::Accepted;
    };
    h.message = [](QWidget *parent, const QString &text) {
        QMessageBox::information(parent, QStringLiteral("预览"), text);
    };
    return h;
}

void setPreviewHooks(const PreviewHooks &given)
{
    PreviewHooks h = defaultPreviewHooks();
    if (given.openFileName)
        h.openFileName = given.openFileName;
    if (given.saveFileName)
        h.saveFileName = given.saveFileName;
    if (given.choosePrinter)
        h.choosePrinter = given.choosePrinter;
    if (given.message)
        h.message = given.message;
    hooks() = h;
}

PreviewWindow::PreviewWindow(Document document, QWidget *parent, const QList<PreviewCommand> &commands)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    m_firstPageButton =
        toolButton(QStringLiteral("btFirst"), QStringLiteral("首页"), QStyle::SP_MediaSkipBackward, this);
    m_previousPageButton =
        toolButton(QStringLiteral("btPrior"), QStringLiteral("上一页"), QStyle::SP_MediaSeekBackward, this);
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("edPage"));
    m_pageSpin->setMinimum(1);
    m_pageCountLabel = new QLabel(this);
    m_pageCountLabel->setObjectName(QStringLiteral("lbPageCount"));
    m_nextPageButton =
        toolButton(QStringLiteral("btNext"), QStringLiteral("下一页"), QStyle::SP_MediaSeekForward, this);
    m_lastPageButton = toolButton(QStringLiteral("btLast"), QStringLiteral("末页"), QStyle::SP_MediaSkipForward, this);
    auto *zoomInButton = toolButton(QStringLiteral("btZoomIn"), QStringLiteral("放大"), QStyle::SP_CustomBase, this);
    auto *zoomOutButton = toolButton(QStringLiteral("btZoomOut"), QStringLiteral("缩小"), QStyle::SP_CustomBase, this);
    m_fitWidthButton = toolButton(QStringLiteral("btFitWidth"), QStringLiteral("页宽"), QStyle::SP_CustomBase, this);
    m_fitPageButton = toolButton(QStringLiteral("btFitPage"), QStringLiteral("整页"), QStyle::SP_CustomBase, this);
    auto *actualSizeButton =
        toolButton(QStringLiteral("btActualSize"), QStringLiteral("1:1"), QStyle::SP_CustomBase, this);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("edFind"));
    m_findEdit->setPlaceholderText(QStringLiteral("查找文字"));
    m_findEdit->setMaximumWidth(160);
    m_findButton =
        toolButton(QStringLiteral("btFind"), QStringLiteral("查找"), QStyle::SP_FileDialogContentsView, this);
    auto *openButton = toolButton(QStringLiteral("btOpen"), QStringLiteral("打开"), QStyle::SP_DialogOpenButton, this);
    m_saveButton = toolButton(QStringLiteral("btSave"), QStringLiteral("保存"), QStyle::SP_DialogSaveButton, this);
    m_pdfButton = toolButton(QStringLiteral("btPdf"), QStringLiteral("导出PDF"), QStyle::SP_FileIcon, this);
    m_printButton = toolButton(QStringLiteral("btPrint"), QStringLiteral("打印"), QStyle::SP_CustomBase, this);
    auto *closeButton =
        toolButton(QStringLiteral("btClose"), QStringLiteral("关闭"), QStyle::SP_DialogCloseButton, this);

    m_previousPageButton->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_nextPageButton->setShortcut(QKeySequence(Qt::Key_PageDown));
    zoomInButton->setShortcut(QKeySequence::ZoomIn);
    zoomOutButton->setShortcut(QKeySequence::ZoomOut);
    m_fitWidthButton->setCheckable(true);
    m_fitPageButton->setCheckable(true);

    for (QWidget *w : std::initializer_list<QWidget *>{m_firstPageButton, m_previousPageButton, m_pageSpin,
                                                       m_pageCountLabel, m_nextPageButton, m_lastPageButton})
        bar->addWidget(w);
    bar->addSeparator();
    for (QWidget *w : std::initializer_list<QWidget *>{zoomInButton, zoomOutButton, m_fitWidthButton, m_fitPageButton,
                                                       actualSizeButton})
        bar->addWidget(w);
    bar->addSeparator();
    bar->addWidget(m_findEdit);
    bar->addWidget(m_findButton);
    bar->addSeparator();
    for (QWidget *w : std::initializer_list<QWidget *>{openButton, m_saveButton, m_pdfButton})
        bar->addWidget(w);
    for (const PreviewCommand &command : commands) {
        QToolButton *button = toolButton(command.name, command.text, QStyle::SP_FileIcon, this);
        connect(button, &QToolButton::clicked, this, [this, run = command.run] {
            if (run)
                run(this);
        });
        bar->addWidget(button);
        m_commandButtons.append(button);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_printButton, closeButton})
        bar->addWidget(w);

    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("pageView"));
    m_pageArea = new QScrollArea(this);
    m_pageArea->setObjectName(QStringLiteral("scPages"));
    m_pageArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pageArea->setBackgroundRole(QPalette::Dark);
    m_pageArea->setWidget(m_view);
    m_pageArea->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pageArea, 1);
    resize(1120, 960);

    connect(m_firstPageButton, &QToolButton::clicked, this, [this] { setCurrentPage(0); });
    connect(m_previousPageButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_page - 1); });
    connect(m_nextPageButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_page + 1); });
    connect(m_lastPageButton, &QToolButton::clicked, this, [this] { setCurrentPage(m_document.pages.size() - 1); });
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int value) { setCurrentPage(value - 1); });
    connect(zoomInButton, &QToolButton::clicked, this, &PreviewWindow::zoomIn);
    connect(zoomOutButton, &QToolButton::clicked, this, &PreviewWindow::zoomOut);
    connect(m_fitWidthButton, &QToolButton::clicked, this, [this] { setFit(Fit::Width); });
    connect(m_fitPageButton, &QToolButton::clicked, this, [this] { setFit(Fit::Page); });
    connect(actualSizeButton, &QToolButton::clicked, this, [this] {
        m_zoom = 1;
        setFit(Fit::None);
    });
    connect(m_findButton, &QToolButton::clicked, this, &PreviewWindow::findNext);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &PreviewWindow::findNext);
    connect(openButton, &QToolButton::clicked, this, &PreviewWindow::openReport);
    connect(m_saveButton, &QToolButton::clicked, this, &PreviewWindow::saveReport);
    connect(m_pdfButton, &QToolButton::clicked, this, &PreviewWindow::exportToPdf);
    connect(m_printButton, &QToolButton::clicked, this, &PreviewWindow::printReport);
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);

    setDocument(std::move(document));
}

void PreviewWindow::setCurrentPage(qsizetype page)
{
    const qsizetype last = std::max<qsizetype>(m_document.pages.size() - 1, 0);
    page = std::clamp<qsizetype>(page, 0, last);
    if (page == m_page && m_view->scale() == scale())
        return;
    m_page = page;
    refresh();
    m_pageArea->verticalScrollBar()->setValue(0);
}

double PreviewWindow::actualSize() const
{
    return logicalDpiX() / 96.0;
}

double PreviewWindow::scale() const
{
    if (m_document.pages.isEmpty())
        return 1;
    const QSizeF page = m_document.pages[m_page].size;
    const QSize room = m_pageArea->viewport()->size() - QSize(2 * PageView::kPad, 2 * PageView::kPad);
    double s = m_zoom * actualSize();
    if (m_fit == Fit::Width)
        s = room.width() / page.width();
    else if (m_fit == Fit::Page)
        s = std::min(room.width() / page.width(), room.height() / page.height());
    return std::clamp(s, kMinScale, kMaxScale);
}

std::optional<TextHit> PreviewWindow::currentHit() const
{
    if (m_hit < 0 || m_hit >= m_hits.size())
        return std::nullopt;
    return m_hits[m_hit];
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageArea->viewport() && event->type() == QEvent::Resize && m_fit != Fit::None)
        refresh();
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::zoomIn()
{
    m_zoom = std::min(scale() * kZoomStep, kMaxScale) / actualSize();
    setFit(Fit::None);
}

void PreviewWindow::zoomOut()
{
    m_zoom = std::max(scale() / kZoomStep, kMinScale) / actualSize();
    setFit(Fit::None);
}

void PreviewWindow::setFit(Fit fit)
{
    m_fit = fit;
    refresh();
}

void PreviewWindow::findNext()
{
    const QString needle = m_findEdit->text();
    if (needle.isEmpty())
        return;
    if (needle != m_needle) {
        m_needle = needle;
        m_hits = findText(m_document, needle);
        m_hit = -1;
    }
    if (m_hits.isEmpty()) {
        refresh();
        hooks().message(this, QStringLiteral("未找到“%1”").arg(needle));
        return;
    }
    if (m_hit < 0) {
        // The first search starts on the page shown.
        const auto from =
            std::find_if(m_hits.cbegin(), m_hits.cend(), [&](const TextHit &h) { return h.page >= m_page; });
        m_hit = from == m_hits.cend() ? 0 : from - m_hits.cbegin();
    } else {
        m_hit = (m_hit + 1) % m_hits.size();
    }
    const TextHit hit = m_hits[m_hit];
    m_page = hit.page;
    refresh();
    const QRectF r = m_document.pages[hit.page].items[hit.item].rect;
    const double s = scale();
    m_pageArea->ensureVisible(PageView::pixels(r.center().x(), s) + PageView::kPad,
                              PageView::pixels(r.center().y(), s) + PageView::kPad, 50, 80);
}

void PreviewWindow::openReport()
{
    const QString path = hooks().openFileName(this, QStringLiteral("打开报表"), kReportFilter);
    if (path.isEmpty())
        return;
    QString error;
    auto doc = loadDocument(path, &error);
    if (!doc) {
        hooks().message(this, QStringLiteral("无法打开报表文件。\n%1").arg(error));
        return;
    }
    // The commands' data is that of the report the window came with.
    for (QToolButton *b : std::as_const(m_commandButtons))
        b->setEnabled(false);
    setDocument(std::move(*doc));
}

void PreviewWindow::saveReport()
{
    // Saved under a name without a suffix, the report would not show in 打开's list.
    const QString path =
        withDefaultSuffix(hooks().saveFileName(this, QStringLiteral("保存报表"), kReportFilter), kReportSuffix);
    if (path.isEmpty())
        return;
    QString error;
    if (!saveDocument(m_document, path, &error))
        hooks().message(this, QStringLiteral("无法保存报表文件。\n%1").arg(error));
}

void PreviewWindow::exportToPdf()
{
    const QString path =
        withDefaultSuffix(hooks().saveFileName(this, QStringLiteral("导出PDF"), kPdfFilter), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportPdf(m_document, path, &error))
        hooks().message(this, QStringLiteral("无法导出PDF文件。\n%1").arg(error));
}

void PreviewWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!hooks().choosePrinter(this, printer))
        return;
    QString error;
    if (!printDocument(m_document, printer, &error))
        hooks().message(this, QStringLiteral("打印失败。\n%1").arg(error));
}

void PreviewWindow::setDocument(Document document)
{
    m_document = std::move(document);
    m_page = 0;
    m_needle.clear();
    m_hits.clear();
    m_hit = -1;
    const int pages = static_cast<int>(std::max<qsizetype>(m_document.pages.size(), 1));
    {
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setMaximum(pages);
    }
    m_pageCountLabel->setText(QStringLiteral(" / %1 ").arg(pages));
    for (QToolButton *b : {m_saveButton, m_pdfButton, m_printButton, m_findButton})
        b->setEnabled(!m_document.pages.isEmpty());
    refresh();
}

void PreviewWindow::refresh()
{
    const bool empty = m_document.pages.isEmpty();
    const qsizetype last = m_document.pages.size() - 1;
    m_firstPageButton->setEnabled(!empty && m_page > 0);
    m_previousPageButton->setEnabled(!empty && m_page > 0);
    m_nextPageButton->setEnabled(!empty && m_page < last);
    m_lastPageButton->setEnabled(!empty && m_page < last);
    m_fitWidthButton->setChecked(m_fit == Fit::Width);
    m_fitPageButton->setChecked(m_fit == Fit::Page);
    {
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setValue(static_cast<int>(m_page + 1));
    }
    if (empty) {
        m_view->setPage(nullptr, 1);
        return;
    }
    m_view->setPage(&m_document.pages[m_page], scale());
    const auto hit = currentHit();
    if (hit && hit->page == m_page)
        m_view->setMark(m_document.pages[m_page].items[hit->item].rect);
    else
        m_view->setMark(std::nullopt);
}

void showPreview(const Document &document, QWidget *parent, const QList<PreviewCommand> &commands)
{
    PreviewWindow window(document, parent, commands);
    window.exec();
}

} // namespace sd::report
