#pragma once
// A measured flow curve as a file gives it: the points (φ, σp), one a line.
#include "core/Outcome.h"

#include <QByteArray>
#include <QList>

namespace prolis::fit {

struct Point {
    double phi, sigma;
    bool operator==(const Point&) const = default;
};

// The points of a file: one per line (CR, LF or CR LF), φ and σp separated
// by a tab, a semicolon or blanks, with a decimal comma or point (one of them
// in a file); an optional header line; "#" begins a comment. UTF-8 or
// Windows-1250 (UTF-16 and NUL bytes are refused by name). φ and σp must be
// above 0, a repeated point counts once, and a curve needs two different φ.
// A refusal names the line and the reason.
Outcome<QList<Point>> readPoints(const QByteArray& bytes);
inline constexpr qint64 MaxPointsFileSize = 10 * 1024 * 1024;
inline constexpr int MaxPoints = 100000;

} // namespace prolis::fit
