// prolis-calc presses: the presses of the database, as MatEdit exports them.
#include "Commands.h"
#include "core/Errors.h"
#include "core/ExitCode.h"
#include "db/PressCatalog.h"

namespace prolis::cli {

CommandEnd pressesCommand(Run& r) {
    const Outcome<MaterialConnection*> c = r.db.connection();
    if (!c) return c.refusal();
    QList<press::Press> presses;
    try {
        presses = listPresses(**c);
    } catch (const Error& e) {
        return refusal(Refusal::Unavailable, errorDisplayText(e.message()));
    }
    if (const Checked written = r.files.writeResult(press::pressesJson(presses), r.options); !written)
        return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
