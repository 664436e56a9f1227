/*
 * Paints out::Page descriptions on any paint device and makes an A4 PDF of them in memory.
 * paintPage converts millimetres to device units from the logical DPI. It then draws, in this
 * order, the texts placed by their anchors, the rules, the sketch and the plots, so later items
 * paint over earlier ones. paintReport puts one page per device page. pdfDocument gives a painting
 * callback a 1200 dpi A4 writer with no margins and returns the bytes it wrote.
 */
#include "ReportPainter.h"

#include "PlotPainter.h"
#include "Sketches.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace prolis {

QFont reportFont(out::FontRole role) {
    using enum out::FontRole;
    QFont f(QStringLiteral("Arial"));
    // The style hint lets a system without Arial fall back to a sans-serif font.
    f.setStyleHint(QFont::SansSerif);
    double size = 10;
    switch (role) {
    case Text:
    case Sub10:
    case GreekSub:
        size = 10;
        break;
    case Title:
        size = 18;
        break;
    case Sub8:
    case Superscript:
        size = 8;
        break;
    case Sub9:
        size = 9;
        break;
    case Greek:
        size = 13;
        break;
    }
    f.setPointSizeF(size);
    return f;
}

void paintPage(QPainter& painter, QPaintDevice* device, const out::Page& page) {
    // At the PDF's 1200 dpi this is about 47,24 device units per millimetre.
    const double dpmmX = device->logicalDpiX() / 25.4;
    const double dpmmY = device->logicalDpiY() / 25.4;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    double lastRight = 0;                 // the right edge of the previous text
    const double clearance = 0.5 * dpmmX; // an "=" keeps this clear of its symbol and its value
    bool afterEquals = false;
    for (const out::TextElement& e : page.texts) {
        // Built for the device, so the metrics match what is painted.
        QFont font(reportFont(e.font), device);
        if (e.fitWidth > 0) {
            // Smaller, down to 6 pt, until the text keeps within its width.
            while (font.pointSizeF() > 6.0 &&
                   QFontMetricsF(font, device).horizontalAdvance(e.text) > e.fitWidth * dpmmX)
                font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        painter.setFont(font);
        const QFontMetricsF metrics(font, device);
        const double width = metrics.horizontalAdvance(e.text);
        // x is a left edge by default. For After it is a gap after the previous text's right edge,
        // and for Right it is the right edge. RightEnd is right-aligned but kept at least the
        // clearance from the previous text.
        double left = e.x * dpmmX;
        if (e.anchor == out::Anchor::After)
            left = lastRight + e.x * dpmmX;
        else if (e.anchor == out::Anchor::Right)
            left -= width;
        else if (e.anchor == out::Anchor::RightEnd)
            left = std::max(left - width, lastRight + clearance);
        else if (afterEquals)
            left = std::max(left, lastRight + clearance); // a long symbol pushed its "=" this far
        // Only the element right after a RightEnd one is pushed.
        afterEquals = e.anchor == out::Anchor::RightEnd;
        // The element's top is the top of its text box.
        painter.drawText(QPointF(left, e.top * dpmmY + metrics.ascent()), e.text);
        lastRight = left + width;
    }
    if (!page.rules.isEmpty()) {
        const QFont font(reportFont(out::FontRole::Text), device);
        const QFontMetricsF metrics(font, device);
        QPen pen(Qt::black, std::max(1.0, metrics.lineWidth()));
        painter.setPen(pen);
        for (const out::Rule& r : page.rules) {
            // A rule at a line's top is drawn where a strike-through of the Text font would be, at
            // least one device unit thick.
            const double y = r.top * dpmmY + metrics.ascent() - metrics.strikeOutPos();
            painter.drawLine(QPointF(r.left * dpmmX, y), QPointF((r.left + r.width) * dpmmX, y));
        }
    }
    if (page.picture) drawSketch(painter, *page.picture, dpmmX);
    for (const out::Plot& plot : page.plots)
        drawPlot(painter, plot, dpmmX, dpmmY);
    painter.restore();
}

void paintReport(QPagedPaintDevice* device, const QList<out::Page>& pages) {
    QPainter painter(device);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The device already holds its first page, so a new page opens only before the second and
        // later ones.
        if (i > 0) device->newPage();
        paintPage(painter, device, pages[i]);
    }
}

QByteArray pdfDocument(const std::function<void(QPagedPaintDevice*)>& paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Prolis"));
        // With zero margins, a page's millimetres count from the edge of the paper.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setResolution(1200);
        paint(&writer);
    }
    return buffer.data();
}

QByteArray reportPdf(const QList<out::Page>& pages) {
    return pdfDocument([&pages](QPagedPaintDevice* device) { paintReport(device, pages); });
}

} // namespace prolis
