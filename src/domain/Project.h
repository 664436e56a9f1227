#pragma once
// The calculations of every process as a project file: UTF-8 JSON whose top
// level says "format": "prolis-project" and "version": 2. Each process's
// calculations stand under "processes" by the process's key, in history
// order: each its texts (every part of its record as it stands), its numbers
// and the index of its material in "materials" (each material once). Files
// of version 1 (texts only, each process under its own key at the top) are
// read as well. The journal is a project file too.
#include "Process.h"
#include "core/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace prolis::project {

struct Project {
    // Each process's calculations by its key, in the order of the units.
    QList<std::pair<QString, QList<proc::Calculation>>> processes;

    QList<proc::Calculation> of(QStringView key) const;
    QList<proc::Calculation>& at(const QString& key);
    bool isEmpty() const;
    bool operator==(const Project&) const = default;
};

inline constexpr int Version = 2;
// What one file holds at most, for the reader and every writer alike: a
// file Prolis writes is always one it reads back.
inline constexpr qint64 MaxProjectFileSize = 256 * 1024 * 1024;
inline constexpr int MaxEntries = 50000; // of each process
// What a file cannot hold: "…", naming the limit.
inline const QString MsgTooManyEntries = QStringLiteral("více než 50 000 výpočtů jedné jednotky.");
inline const QString MsgTooLarge = QStringLiteral("je větší než 256 MiB.");
// Whether `p` (whose JSON has `bytes` bytes) can be written so that this
// version reads it back; refused (TooLarge) with the reason when not, the
// limit named for each of `units`. `counts`: each unit's calculations.
Checked fits(const Project& p, qint64 bytes, const QList<proc::Unit*>& units);
Checked fits(const QList<qsizetype>& counts, qint64 bytes, const QList<proc::Unit*>& units);

// The file's bytes (appended to `out`: a buffer kept for the next file keeps
// its memory). `units` give each process's fields and numbers. A file a
// user saves is indented, one value a line; the journal, which nobody
// reads but Prolis, is written compact (the same JSON, half the bytes).
enum class Layout { Indented, Compact };
QByteArray projectJson(const Project& p, const QList<proc::Unit*>& units, Layout layout = Layout::Indented);
void appendProjectJson(const Project& p, const QList<proc::Unit*>& units, QByteArray& out,
                       Layout layout = Layout::Indented);

// The project of a file's bytes, or the refusal (Czech, naming `source`):
// not JSON, another format, a later version, a key or value that does not
// belong, a text Prolis does not write, too large. A process the units do
// not know is refused.
Outcome<Project> readProject(const QByteArray& bytes, const QString& source, const QList<proc::Unit*>& units);
// The project of the file at `path` (a regular file of at most
// MaxProjectFileSize), or the refusal naming it: NotFound, NotRegular or
// Unreadable when the file itself cannot be read.
Outcome<Project> readProjectFile(const QString& path, const QList<proc::Unit*>& units);

// "dopředné: 2, zpětné: 1": the project's calculations of each unit.
QString counts(const Project& p, const QList<proc::Unit*>& units);

// The calculations of the units, each in its history's order.
Project projectOf(const QList<proc::Unit*>& units);
// Every unit's history replaced by the project's (a unit the project does not
// name is emptied), each sorted as its history sorts.
void restore(const Project& p, const QList<proc::Unit*>& units);

} // namespace prolis::project
