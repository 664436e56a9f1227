#pragma once
// The punch and the die on the command line: `prolis-calc die` on its own,
// the punch and die options of the calculating commands (with the
// calculation's pressures and sizes), and `prolis-calc tool-materials`.
#include "Calculations.h"
#include "Options.h"
#include "core/JsonWriter.h"
#include "domain/Tools.h"
#include "output/ReportPages.h"

#include <optional>

namespace prolis::cli {

// The options the calculating commands take for the tools, and those that
// may be given more than once.
const QSet<QString>& toolValuedOptions();
const QSet<QString>& toolRepeatableOptions();
extern const char* const ToolHelp;

struct PunchRequest {
    double length = 0, beta = tools::DefaultBeta, safety = tools::DefaultSafety;
    tools::ToolMaterial material;
};
struct DieRequest {
    tools::DieInput die;            // without the bore and the pressure, which the calculation gives
    std::optional<double> pressure; // another pressure than the calculation's
};
struct ToolRequest {
    std::optional<PunchRequest> punch;
    std::optional<DieRequest> die;
    bool any() const { return punch || die; }
};

// The options read, the steels from the database (by name) or from files;
// refused as the command line refuses a bad value (64), a bad file (2) or
// an unknown name (1).
Outcome<ToolRequest> toolRequest(const Options& o, MaterialDatabase& db);

struct ToolAnswer {
    std::optional<tools::PunchInput> punchInput;
    std::optional<tools::PunchVerdict> punch;
    std::optional<tools::DieVerdict> die;
};
Outcome<ToolAnswer> toolAnswer(const ToolRequest& request, const proc::Calculation& c);

void writeToolMembers(JsonWriter& w, const ToolAnswer& answer);
// The tools' report page (none when no tool was asked for).
QList<out::Page> toolPages(const ToolAnswer& answer, const proc::Calculation& c);
void writeDie(JsonWriter& w, const tools::DieVerdict& v);

} // namespace prolis::cli
