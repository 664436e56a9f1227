#pragma once
// The punch and the die of a calculation as a report page: their data, the
// die's proposal, the plot of its stresses over the radius, the verdicts.
#include "ReportPages.h"
#include "domain/Process.h"
#include "domain/Tools.h"

#include <optional>

namespace prolis::out {

inline const QString ToolsReportTitle = QStringLiteral("Průtlačník a matrice");

Page toolsPage(const proc::Calculation& c, const std::optional<tools::PunchInput>& punchInput,
               const std::optional<tools::PunchVerdict>& punch, const std::optional<tools::DieVerdict>& die);

} // namespace prolis::out
