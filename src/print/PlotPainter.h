#pragma once
// A plot of a report page painted in millimetres: frame, ticks with the
// decimal comma, the series, the legend.
#include "output/ReportPages.h"

#include <QList>

class QPainter;

namespace prolis {

// The tick values of an axis over [low, high]: a step of 1, 2 or 5 times a
// power of ten giving four to ten ticks, from the last tick at or below
// `low` to the first at or above `high`.
QList<double> axisTicks(double low, double high);

void drawPlot(QPainter& painter, const out::Plot& plot, double dpmmX, double dpmmY);

} // namespace prolis
