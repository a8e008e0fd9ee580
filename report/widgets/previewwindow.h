#pragma once

#include "report/document.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace sd::report {

class PageView;

// What the preview asks of the user outside its own window, replaceable so that tests (and
// a client with its own message boxes) are not held up by file and printer dialogs.
struct PreviewHooks {
    // A file to open or to save; "" when cancelled.
    std::function<QString(QWidget *parent, const QString &caption, const QString &filter)> openFileName;
    std::function<QString(QWidget *parent, const QString &caption, const QString &filter)> saveFileName;
    // Lets the user choose and set up `printer`; false when cancelled.
    std::function<bool(QWidget *parent, QPrinter &printer)> choosePrinter;
    // Tells the user that something failed or was not found.
    std::function<void(QWidget *parent, const QString &text)> message;
};

// File dialogs, the print dialog and a message box.
PreviewHooks defaultPreviewHooks();
// Installs `hooks` for every preview window; a member left empty keeps its default.
void setPreviewHooks(const PreviewHooks &hooks);

// A command that whoever shows the preview adds to its tool bar (the client exports the
// report's table with one): a button after 导出PDF, named `name`, that runs `run` with the
// window as the parent of what it opens. It belongs to the report the window was made
// with, so a report opened from a file disables it.
struct PreviewCommand {
    QString name;
    QString text;
    std::function<void(QWidget *window)> run;
};

// The report preview (caption "预览"): one page at a time at a chosen zoom, page navigation,
// text search that jumps to each hit and marks it, saving and loading a built report, PDF
// export and printing.
class PreviewWindow final : public QDialog {
    Q_OBJECT

public:
    explicit PreviewWindow(Document document, QWidget *parent = nullptr, const QList<PreviewCommand> &commands = {});

    const Document &document() const { return m_document; }
    // From 0.
    qsizetype currentPage() const { return m_page; }
    void setCurrentPage(qsizetype page);
    // Device pixels per 1/96 inch as the page is shown now.
    double scale() const;
    // The search hit marked now.
    std::optional<TextHit> currentHit() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Fit { None, Width, Page };

    void zoomIn();
    void zoomOut();
    void setFit(Fit fit);
    void findNext();
    void openReport();
    void saveReport();
    void exportToPdf();
    void printReport();

    void setDocument(Document document);
    void refresh();
    double actualSize() const;

    QToolButton *m_firstPageButton;
    QToolButton *m_previousPageButton;
    QSpinBox *m_pageSpin;
    QLabel *m_pageCountLabel;
    QToolButton *m_nextPageButton;
    QToolButton *m_lastPageButton;
    QToolButton *m_fitWidthButton;
    QToolButton *m_fitPageButton;
    QLineEdit *m_findEdit;
    QToolButton *m_findButton;
    QToolButton *m_saveButton;
    QToolButton *m_pdfButton;
    QToolButton *m_printButton;
    QList<QToolButton *> m_commandButtons;
    QScrollArea *m_pageArea;
    PageView *m_view;

    Document m_document;
    qsizetype m_page = 0;
    Fit m_fit = Fit::Width;
    double m_zoom = 1; // times the actual size, when no fit is in force
    QString m_needle;
    QList<TextHit> m_hits;
    qsizetype m_hit = -1;
};

// Shows `document` in a modal preview window and returns when it is closed.
void showPreview(const Document &document, QWidget *parent = nullptr, const QList<PreviewCommand> &commands = {});

} // namespace sd::report
