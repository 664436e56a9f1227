#pragma once
// prolis-calc batch: a stream of calculations of any process in one
// process. Each input line is a JSON object naming the command (the
// process), the material, the equation, the process's own whole numbers (the
// die), the field texts and whether every question is answered Yes; each
// output line carries the input's id, the exit code the single command would
// give, the object it would print and the message it would write on
// standard error. The processes are those of the calculators.
#include "Calculators.h"
#include "core/ExitCode.h"
#include "core/JsonReader.h"
#include "domain/Project.h"

#include <QByteArray>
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
inline const QString MsgLineTooLong = QStringLiteral("Řádek je delší než 2 MiB.");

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
        int process = -1; // the index of its calculator
        Request request;
        std::shared_ptr<const Material> material;
        // The calculation made, for the project, with its temperature.
        std::optional<proc::Calculation> kept;
        int temperature = 0;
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
    // The successful calculations so far, each process's in the order its
    // history keeps them (`units`: the processes, as the calculators).
    project::Project project(const QList<proc::Unit*>& units) const;
    // Whether they can be one project file: refused (TooLarge, naming the
    // limit of `units`) once more came than a file holds (they are then no
    // longer kept).
    Checked keeping(const QList<proc::Unit*>& units) const;

private:
    Checked readRequest(std::string_view line, Job& job);
    Outcome<std::shared_ptr<const Material>> material(const json::Node* node);

    MaterialDatabase& m_db;
    json::Document m_doc;
    std::vector<std::string_view> m_requestKeys; // the common keys, then every process's own
    std::vector<std::string> m_commands;         // each calculator's key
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
    // The kept calculations of each process in the order they came, with
    // their temperatures; ordered as the histories would order them when
    // asked for.
    bool m_keep;
    std::optional<QList<qsizetype>> m_overflow; // the counts that were more than a file holds
    std::vector<QList<proc::Calculation>> m_kept;
    std::vector<QList<int>> m_temperatures;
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
