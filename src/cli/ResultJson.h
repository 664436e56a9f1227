#pragma once
// The JSON prolis-calc writes, in one place: the result objects of its
// commands (a calculation of each process, the materials, a flow stress, a
// fit, the listing of a project file), indented by two blanks on their own
// and on one line inside a batch answer.
#include "Calculations.h"
#include "core/JsonWriter.h"
#include "db/MaterialCatalog.h"
#include "domain/CurveFit.h"
#include "domain/Process.h"
#include "domain/Project.h"

#include <QByteArray>
#include <QList>
#include <functional>

namespace prolis::cli {

// The JSON of `write`, indented by two blanks.
template <class F> QByteArray indentedJson(F&& write) {
    QByteArray out;
    JsonWriter w(out, true);
    write(w);
    w.finish();
    return out;
}

// Members a command adds at the end of an object it prints (none: empty).
using MoreMembers = std::function<void(JsonWriter&)>;

// The object prolis-calc forward prints (and a batch line's result).
void writeForward(JsonWriter& w, const ForwardOutcome& o, const MoreMembers& more = {});
// The object of one backward calculation.
void writeBackward(JsonWriter& w, const BackwardOutcome& o, const MoreMembers& more = {});

// The materials and their temperatures.
QByteArray materialsJson(const QList<MaterialRow>& rows);

// The flow stress, specific work and mean flow stress at a strain, with the
// equations the material has constants for.
struct FlowValues {
    std::array<bool, 4> available{};
    double flowStress = 0, specificWork = 0, meanFlowStress = 0;
};
QByteArray flowJson(const FlowValues& v);

// A fitted material file: the material's members and the quality of every fit.
QByteArray fitJson(const Data& material, const fit::Fits& fits);

// The calculations of a project file, each process's numbered from 1 in
// history order, each with the texts of its parts.
QByteArray projectListing(const project::Project& p, const QList<proc::Unit*>& units,
                          const MoreMembers& more = {});

} // namespace prolis::cli
