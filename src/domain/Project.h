#pragma once
// The calculations of both units as a project file: UTF-8 JSON whose top
// level says "format": "prolis-project" and "version": 1, holding each unit's
// records (and the backward unit's summary rows) in history order, every
// text exactly as it stands.
#include "BackwardRecord.h"
#include "ForwardRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace prolis::project {

struct Project {
    QList<fwd::Souhrn> forward;
    QList<bwd::Entry> backward;

    bool operator==(const Project& o) const;
};

inline constexpr int Version = 1;
// What one file holds at most, for the reader and every writer alike: a
// file Prolis writes is always one it reads back.
inline constexpr qint64 MaxProjectFileSize = 256 * 1024 * 1024;
inline constexpr int MaxEntries = 50000; // of each unit
// What a file cannot hold: "…", naming the limit.
inline const QString MsgTooManyEntries = QStringLiteral("více než 50 000 výpočtů jedné jednotky.");
inline const QString MsgTooLarge = QStringLiteral("je větší než 256 MiB.");
// Why `p` (whose JSON has `bytes` bytes) cannot be written so that this
// version reads it back; empty when it can.
QString tooLarge(const Project& p, qint64 bytes);
QString tooLarge(qsizetype forward, qsizetype backward, qint64 bytes);

QByteArray projectJson(const Project& p);
// The same appended to `out` (a buffer kept for the next file keeps its memory).
void appendProjectJson(const Project& p, QByteArray& out);

// The project of a file's bytes, or the refusal (Czech, naming `source`):
// not JSON, another format, a later version, a key or value that does not
// belong, too large.
struct ReadProject {
    std::optional<Project> project;
    QString refusal;
    bool fileFailed = false; // the file itself could not be read (missing, not a regular file)
};
ReadProject readProject(const QByteArray& bytes, const QString& source);
// The project of the file at `path` (a regular file of at most
// MaxProjectFileSize), or the refusal naming it.
ReadProject readProjectFile(const QString& path);

} // namespace prolis::project
