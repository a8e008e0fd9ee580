#pragma once

#include "report/document.h"

#include <QRectF>
#include <QWidget>

#include <optional>

namespace sd::report {

// One page of a built report on a grey desk, at a given scale, with one item marked (the
// search hit).
class PageView final : public QWidget {
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr);

    // `page` must outlive the view or be replaced before it goes.
    void setPage(const Page *page, double scale);
    void setMark(std::optional<QRectF> rect);
    double scale() const { return m_scale; }
    std::optional<QRectF> mark() const { return m_mark; }

    // The room around the page, in pixels.
    static constexpr int kPad = 12;
    // `length` (1/96 inch) at `scale`, in whole pixels, held to what a widget can measure: a
    // page from elsewhere than a file (which pageSizeAllowed bounds) cannot overflow it.
    static int pixels(double length, double scale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Page *m_page = nullptr;
    double m_scale = 1;
    std::optional<QRectF> m_mark;
};

} // namespace sd::report
