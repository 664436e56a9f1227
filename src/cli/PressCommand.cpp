// prolis-calc presses: the presses of the database, as MatEdit exports them.
#include "Commands.h"
#include "core/Errors.h"
#include "core/ExitCode.h"
#include "db/PressCatalog.h"

namespace prolis::cli {

CommandEnd pressesCommand(Run& r) {
    const Outcome<QList<press::Press>> presses = fromDatabase<QList<press::Press>>(r.db, listPresses);
    if (!presses) return presses.refusal();
    if (const Checked written = r.files.writeResult(press::pressesJson(*presses), r.options); !written)
        return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
