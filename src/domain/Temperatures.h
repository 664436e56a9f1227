#pragma once
// The one rule of a forming temperature the programs take in (typed into
// the editor, read from a material file, given to a fit): whole degrees
// from absolute zero to the largest a material record holds.
#include "core/Outcome.h"

#include <QString>

namespace prolis {

inline constexpr int LowestTemperature = -273;
inline constexpr int HighestTemperature = 32767;
inline const QString TemperatureRange = QStringLiteral("−273 až 32767 °C");

inline bool temperatureAllowed(long long t) {
    return t >= LowestTemperature && t <= HighestTemperature;
}

} // namespace prolis
