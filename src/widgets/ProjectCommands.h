#pragma once
// The calculations of every unit kept beyond the run: the failure of the
// journal told, a crashed run's journal offered back at the start, and the
// histories saved to and opened from a project file. Every question and
// message goes through the UI services.
#include <QString>

namespace prolis {

class Workspace;
namespace journal {
class Journal;
}

// Waits for the journal to keep what changed (it writes meanwhile, see
// journal::Keeper); a failure is told once, and the program goes on.
void keepHistories(const Workspace& workspace);

// At the start: the journals of earlier runs that ended without closing
// them. One that cannot be read is told and set aside; the others are
// offered together: Yes puts their calculations into the units (the run's
// journal keeps them from then on), No sets them aside.
void restorePreviousRun(journal::Journal& journal, Workspace& workspace);

inline const QString ProjectFilter = QStringLiteral("Výpočty Prolisu (*.prolis)");

// A history holds at most what one project file (and so the journal) holds:
// a calculation beyond it is refused before it is made, with this message.
inline const QString MsgHistoryFull =
    QStringLiteral("Historie už má 50 000 výpočtů, víc jich soubor výpočtů (a průběžné ukládání) neunese.\r"
                   "Uložte výpočty (Protlačování → Uložit výpočty…) a smažte z historie ty, které už "
                   "nepotřebujete.");

// "Uložit výpočty…": every history to a project file chosen by the user.
void saveCalculations(const Workspace& workspace);
// "Otevřít výpočty…": the histories replaced by those of a project file,
// after a question when they hold calculations.
void openCalculations(Workspace& workspace);

} // namespace prolis
