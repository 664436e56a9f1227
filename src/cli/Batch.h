#pragma once
// prolis-calc batch: a stream of forward and backward calculations in one
// process. Each input line is a JSON object naming the command, the material,
// the equation, the die, the field texts and whether every question is
// answered Yes; each output line carries the input's id, the exit code the
// single command would give, the object it would print and the message it
// would write on standard error.
#include "Calculations.h"
#include "core/JsonReader.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardUnit.h"
#include "domain/Project.h"

#include <QByteArray>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QIODevice;

namespace prolis::cli {

// The longest line read; a longer one is answered as malformed.
constexpr qsizetype MaxBatchLine = 2 * 1024 * 1024;

// Answers lines. Materials given inline are read once per distinct text;
// materials of the database once per name or id and temperature. A line is
// read (prepare: its JSON, its material, on the thread of the runner, which
// also talks to the database) and then calculated and answered (complete:
// on any thread; different jobs at once on different threads).
class BatchRunner {
public:
    struct Material;
    // One line between being read and being answered.
    struct Job {
        QByteArray id = "null";
        // The answer is the refusal (code, message) when `refused`.
        bool refused = false;
        int code = 0;
        QString message;
        bool forward = false;
        EquationKind equation = EquationKind::None;
        fwd::DieType die = fwd::DieType::None;
        bool yes = false;
        std::array<QString, 11> texts; // the fields, in the command's order
        std::shared_ptr<const Material> material;
        // The calculation, for the project.
        std::optional<fwd::Souhrn> record;
        std::optional<bwd::Entry> entry;
        QByteArray answer; // the answer line with its line break
    };

    // `keep`: the successful calculations are kept for project() (only
    // then: a batch without a project holds nothing per line).
    explicit BatchRunner(MaterialDatabase& db, bool keep = false);
    ~BatchRunner();

    // Appends the answer to one line (without its line break) and a line break.
    void answer(std::string_view line, QByteArray& out);
    // The same in its steps: the line read into `job`; its answer made in
    // `job.answer` (safe to run for different jobs at once); the
    // calculation kept for the project, in the order of the lines.
    void prepare(std::string_view line, Job& job);
    void complete(Job& job) const;
    void keep(Job& job);
    // The answer to a line longer than MaxBatchLine.
    static void answerTooLong(QByteArray& out);
    // The successful calculations so far, each unit's in the order its
    // history keeps them.
    project::Project project() const;
    // Why they cannot be one project file (more than a file holds: they
    // are then no longer kept); empty when they can.
    const QString& projectRefusal() const { return m_overflow; }

private:
    std::shared_ptr<const Material> material(const json::Node* node);

    MaterialDatabase& m_db;
    json::Document m_doc;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V> using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;
    Map<std::shared_ptr<const Material>> m_byText; // by the text of "material"
    Map<std::shared_ptr<const Material>> m_byName; // of the database: by name or id and temperature
    // The latest materials first, by their text (a key of m_byText).
    std::vector<std::pair<std::string_view, std::shared_ptr<const Material>>> m_recent;
    std::shared_ptr<const Material> m_knownMaterial; // the one whose text the line repeats
    std::shared_ptr<const Material> m_noMaterial;
    // The kept calculations in the order they came, with their temperatures;
    // ordered as the histories would order them when asked for.
    bool m_keep;
    QString m_overflow;
    QList<fwd::Souhrn> m_forward;
    QList<int> m_forwardTemperatures;
    QList<bwd::Entry> m_backward;
    QList<int> m_backwardTemperatures;
};

// Reads some bytes of the input: the count, 0 at its end, -1 on an error.
using ReadSome = std::function<qint64(char*, qint64)>;

enum class BatchEnd { Done, InputFailed, OutputFailed };

// Runs the whole input through a runner, writing the answers to `out`: after
// every line when `lineByLine` (a pipe or a terminal waits for them), else in
// large blocks. Stops when the input cannot be read or the output written.
BatchEnd runBatch(const ReadSome& read, QIODevice& out, bool lineByLine, BatchRunner& runner);

// Whether a device is a pipe, a socket or a terminal.
bool isInteractive(const QIODevice& device);

} // namespace prolis::cli
