// The project-file reader on any bytes: a project that writes back and reads
// again as the same and whose every output can be made, or a refusal that
// names the file.
#include "Invariants.h"
#include "domain/Project.h"
#include "domain/Workspace.h"
#include "output/ProcessOutputs.h"

using namespace prolis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Workspace processes;
    const QList<proc::Unit*>& units = processes.units();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Outcome<project::Project> r = project::readProject(bytes, QStringLiteral("fuzz.prolis"), units);
    if (!r) {
        if (!r.text().startsWith(QStringLiteral("Soubor výpočtů fuzz.prolis nelze otevřít: ")))
            fuzz::violated("a refusal without the file", r.text());
        return 0;
    }
    const Outcome<project::Project> again =
        project::readProject(project::projectJson(*r, units), QStringLiteral("x"), units);
    if (!again || !(*again == *r)) fuzz::violated("a project that does not read back", again.text());
    // What was read is what Prolis writes: the text protocol of every
    // calculation and the summaries come.
    try {
        for (const out::ProcessOutputs& o : out::processOutputs()) {
            const QList<proc::Calculation> all = r->of(o.key);
            for (const proc::Calculation& c : all)
                o.one.text(c);
            if (o.summary) o.summary->text(all);
        }
    } catch (const std::exception& e) {
        fuzz::violated("an output of a project read", QString::fromUtf8(e.what()));
    }
    return 0;
}
