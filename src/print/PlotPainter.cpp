/*
 * Turns an out::Plot given in millimetres into painting on a QPainter: a frame with a grey grid,
 * tick texts, the two axis captions, every series as a coloured line and a legend. axisTicks picks
 * a round step for each axis, and the first and last ticks become the ends of the axes. That way
 * the data always lies inside the frame, and the grid lines fall on the frame's edges. drawPlot
 * keeps all its painter changes between one save and restore, so the caller's font, pen, brush and
 * clipping come back unchanged.
 */
#include "PlotPainter.h"

#include "ReportPainter.h"
#include "core/NumberText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace prolis {

QList<double> axisTicks(double low, double high) {
    if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
    if (high < low) std::swap(low, high);
    // A range narrower than a billionth of its size gets padded. For low = high = 5 the pad is
    // 0,5, giving 4,5..5,5; for 0 it is 1, giving -1..1.
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        // A flat range: one unit (or a tenth of the value) around it.
        const double pad = low == 0 ? 1 : std::abs(low) / 10;
        low -= pad;
        high += pad;
    }
    // The wanted step is a sixth of the range, rounded up to 1, 2, 5 or 10 times its power of ten.
    // For 0..105 that is raw 17,5 and power 10, so the step is 20 and the ticks are 0, 20, … 120.
    const double raw = (high - low) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    QList<double> ticks;
    // The 1e-9 stops a value like 4,5/0,2 = 22,4999… from flooring one step too low.
    const double first = std::floor(low / step + 1e-9) * step;
    // At most 40 ticks, whatever the range.
    for (int i = 0; i < 40; ++i) {
        const double t = first + i * step;
        // Sums like -0,3 + 3·0,1 give about 5,6e-17 rather than 0, so near-zero ticks are snapped
        // to an exact 0.
        ticks.append(std::abs(t) < step * 1e-9 ? 0.0 : t);
        if (t >= high - step * 1e-9) break;
    }
    return ticks;
}

namespace {
QString tickText(double v) {
    // The digits the step shows: a tick of 0,25 is not "0,2500000001".
    return formatGeneral(std::round(v * 1e6) / 1e6);
}
} // namespace

void drawPlot(QPainter& painter, const out::Plot& plot, double dpmmX, double dpmmY) {
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    // With no finite point at all, every range stays 0..0, and axisTicks turns that into -1..1.
    bool any = false;
    for (const out::PlotSeries& s : plot.series)
        for (const auto& [x, y] : s.points) {
            if (!std::isfinite(x) || !std::isfinite(y)) continue; // a gap
            if (!any) {
                xLow = xHigh = x;
                yLow = yHigh = y;
                any = true;
            }
            xLow = std::min(xLow, x);
            xHigh = std::max(xHigh, x);
            yLow = std::min(yLow, y);
            yHigh = std::max(yHigh, y);
        }
    // Forces and travels start at 0.
    xLow = std::min(xLow, 0.0);
    yLow = std::min(yLow, 0.0);
    // The largest y is scaled by 1,05, so a positive peak keeps some room below the top of the
    // frame.
    const QList<double> xt = axisTicks(xLow, xHigh), yt = axisTicks(yLow, yHigh * 1.05);
    const double x0 = xt.first(), x1 = xt.last(), y0 = yt.first(), y1 = yt.last();

    painter.save();
    QFont font = reportFont(out::FontRole::Sub8);
    font.setPointSizeF(8);
    painter.setFont(QFont(font, painter.device()));
    const QFontMetricsF metrics(painter.font(), painter.device());
    // The frame leaves room for the tick texts and the captions.
    const double labelW = metrics.horizontalAdvance(QStringLiteral("00000,0"));
    // The left edge leaves a tick text's width plus 1,4 line heights for the rotated y caption.
    // The top leaves one line height.
    const QRectF box((plot.left) * dpmmX + labelW + metrics.height() * 1.4,
                     plot.top * dpmmY + metrics.height(), 0, 0);
    QRectF frame = box;
    frame.setRight((plot.left + plot.width) * dpmmX);
    // Below the frame, 2,6 line heights hold the x tick texts (one height down) and the x caption
    // (2,2 heights down).
    frame.setBottom((plot.top + plot.height) * dpmmY - metrics.height() * 2.6);
    const auto px = [&](double x) { return frame.left() + (x - x0) / (x1 - x0) * frame.width(); };
    // px maps x0..x1 to the frame's left and right. py is inverted, because device y grows
    // downwards.
    const auto py = [&](double y) { return frame.bottom() - (y - y0) / (y1 - y0) * frame.height(); };

    // At least one device unit, otherwise 0,1 mm.
    const double thin = std::max(1.0, 0.1 * dpmmX);
    painter.setPen(QPen(QColor(210, 210, 210), thin));
    for (double t : xt)
        painter.drawLine(QPointF(px(t), frame.top()), QPointF(px(t), frame.bottom()));
    for (double t : yt)
        painter.drawLine(QPointF(frame.left(), py(t)), QPointF(frame.right(), py(t)));
    painter.setPen(QPen(Qt::black, thin * 2));
    painter.drawRect(frame);
    for (double t : xt) {
        const QString text = tickText(t);
        painter.drawText(
            QPointF(px(t) - metrics.horizontalAdvance(text) / 2, frame.bottom() + metrics.height()), text);
    }
    for (double t : yt) {
        const QString text = tickText(t);
        // The text is right-aligned one average character left of the frame. Shifting by (ascent −
        // descent)/2 centres it on the grid line.
        painter.drawText(QPointF(frame.left() - metrics.horizontalAdvance(text) - metrics.averageCharWidth(),
                                 py(t) + metrics.ascent() / 2 - metrics.descent() / 2),
                         text);
    }
    painter.drawText(QPointF(frame.center().x() - metrics.horizontalAdvance(plot.xCaption) / 2,
                             frame.bottom() + metrics.height() * 2.2),
                     plot.xCaption);
    painter.save();
    // After translating and rotating by −90°, the y caption reads bottom to top and is centred on
    // the frame's height.
    painter.translate(plot.left * dpmmX + metrics.ascent(), frame.center().y());
    painter.rotate(-90);
    painter.drawText(QPointF(-metrics.horizontalAdvance(plot.yCaption) / 2, 0), plot.yCaption);
    painter.restore();

    // The series, clipped to the frame.
    static const QList<QColor> colours{QColor(0, 70, 160), QColor(190, 30, 30), QColor(0, 130, 60),
                                       QColor(120, 60, 160)};
    // The clip reaches one thin width past the frame, so a line running along an edge is not cut
    // in half.
    painter.setClipRect(frame.adjusted(-thin, -thin, thin, thin));
    for (qsizetype i = 0; i < plot.series.size(); ++i) {
        const out::PlotSeries& s = plot.series[i];
        // The four colours repeat, so a fifth series takes the first one again.
        QPen pen(colours[i % colours.size()], thin * 3);
        if (s.dashed) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        QPainterPath path;
        bool start = true;
        for (qsizetype k = 0; k < s.points.size(); ++k) {
            if (!std::isfinite(s.points[k].first) || !std::isfinite(s.points[k].second)) {
                // The next finite point starts a new subpath with moveTo instead of joining the
                // previous part.
                start = true; // a gap between two parts of the line
                continue;
            }
            const QPointF p(px(s.points[k].first), py(s.points[k].second));
            if (start)
                path.moveTo(p);
            else
                path.lineTo(p);
            start = false;
        }
        painter.drawPath(path);
        // Marked series get a dot of radius three thin widths at each point with a finite y.
        if (s.marked) {
            painter.setBrush(pen.color());
            for (const auto& [x, y] : s.points)
                if (std::isfinite(y)) painter.drawEllipse(QPointF(px(x), py(y)), thin * 3, thin * 3);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.setClipping(false);

    // The legend at the top right, inside the frame, on white.
    double legendW = 0;
    for (const out::PlotSeries& s : plot.series)
        legendW = std::max(legendW, metrics.horizontalAdvance(s.legend));
    // The sample line takes 8 mm, of which 0,8 is drawn; the legend text starts after the full 8
    // mm.
    const double line = 8 * dpmmX;
    const double pad = metrics.averageCharWidth();
    // The box ends one pad inside the frame's right edge and is one line high per series plus a
    // pad.
    QRectF legend(frame.right() - legendW - line - 3 * pad, frame.top() + pad, legendW + line + 2 * pad,
                  metrics.height() * plot.series.size() + pad);
    painter.setPen(QPen(Qt::black, thin));
    painter.setBrush(Qt::white);
    painter.drawRect(legend);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < plot.series.size(); ++i) {
        // Row i is centred half a line into its slot, below half a pad.
        const double y = legend.top() + pad / 2 + metrics.height() * (i + 0.5);
        QPen pen(colours[i % colours.size()], thin * 3);
        if (plot.series[i].dashed) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(legend.left() + pad, y), QPointF(legend.left() + pad + line * 0.8, y));
        painter.setPen(Qt::black);
        painter.drawText(
            QPointF(legend.left() + pad + line, y + metrics.ascent() / 2 - metrics.descent() / 2),
            plot.series[i].legend);
    }
    painter.restore();
}

} // namespace prolis
