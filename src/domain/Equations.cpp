/*
 * Keeps the names of the four equations in one table that is built once on first use and returned
 * by reference. namesOf searches it in order by kind, and equationFromNumber turns the text 0..3
 * into the kind with that enum value.
 */
#include "Equations.h"

namespace prolis {

const QList<EquationNames>& equations() {
    static const QList<EquationNames> table{
        {EquationKind::Polytropa, QStringLiteral("polytropa"), QStringLiteral("Polytropa"),
         QStringLiteral("Polytropa")},
        {EquationKind::Polynom3, QStringLiteral("polynom 3 stupně"), QStringLiteral("Polynom 3 stupně"),
         QStringLiteral("Polynom 3 st.")},
        {EquationKind::Polynom5, QStringLiteral("polynom 5 stupně"), QStringLiteral("Polynom 5 stupně"),
         QStringLiteral("Polynom 5 st.")},
        {EquationKind::Racionalni, QStringLiteral("racionálně lomená fce"),
         QStringLiteral("Racionálně lomená fce"), QStringLiteral("Racionálně lomená fce")},
    };
    return table;
}

const EquationNames& namesOf(EquationKind kind) {
    // This entry is returned for None or any kind not in the table, so callers always get an
    // object, with empty names.
    static const EquationNames none{EquationKind::None, {}, {}, {}};
    for (const EquationNames& e : equations())
        if (e.kind == kind) return e;
    return none;
}

Outcome<EquationKind> equationFromNumber(const QString& text) {
    bool ok = false;
    const int k = text.toInt(&ok);
    // The cast relies on Polytropa..Racionalni having the values 0..3; texts such as "4", "-1" or
    // "x" get the Invalid refusal.
    if (ok && k >= 0 && k <= 3) return static_cast<EquationKind>(k);
    return refusal(Refusal::Invalid, QStringLiteral("potřebuje 0, 1, 2 nebo 3"));
}

} // namespace prolis
