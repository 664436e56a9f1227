/*
 * Reads and writes whole files, with refusal texts in Czech. readFile sorts out a dangling link, a
 * missing file, a non-regular file and a file over the cap before reading, then reads at most one
 * byte over the cap. writeWholeFile replaces a regular file through QSaveFile, only on a complete
 * commit, but writes devices and pipes in place. Both run the system's error text through
 * czechReason. writeWholeFile passes its own reasons in English, so they map the same way.
 */
#include "FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace prolis {

// Compares the trimmed reason, case-insensitively, with each English and Czech-locale text. An
// unknown reason is returned unchanged and untrimmed.
QString czechReason(const QString& reason) {
    // The C library's texts in English and, under a Czech locale, in its
    // own Czech: the same words whatever the locale.
    struct Known {
        const char* english;
        // Empty where no locale text is listed. The test on *k.localised keeps an empty reason
        // from matching those entries.
        const char* localised;
        QString czech;
    };
    // "Disk full" and "No file name" are texts that writeWholeFile passes itself.
    static const QList<Known> known{
        {"Permission denied", "Operace zamítnuta", QStringLiteral("chybí oprávnění")},
        {"Operation not permitted", "Operace není povolena", QStringLiteral("operace není povolena")},
        {"Read-only file system", "Systém souborů je pouze pro čtení",
         QStringLiteral("systém souborů je jen pro čtení")},
        {"No space left on device", "Na zařízení není volné místo", QStringLiteral("disk je plný")},
        {"Disk full", "", QStringLiteral("disk je plný")},
        {"Disk quota exceeded", "Překročena disková kvóta", QStringLiteral("překročena kvóta disku")},
        {"No such file or directory", "Adresář nebo soubor neexistuje",
         QStringLiteral("soubor nebo složka neexistuje")},
        {"Is a directory", "je adresářem", QStringLiteral("je to složka")},
        {"Not a directory", "není adresářem", QStringLiteral("cesta vede přes soubor, ne přes složku")},
        {"No file name", "", QStringLiteral("chybí název souboru")},
        {"File name too long", "Příliš dlouhé jméno souboru",
         QStringLiteral("název souboru je příliš dlouhý")},
        {"Too many levels of symbolic links", "Příliš mnoho úrovní symbolických odkazů",
         QStringLiteral("příliš mnoho symbolických odkazů (odkaz v kruhu?)")},
    };
    const QString r = reason.trimmed();
    for (const Known& k : known)
        if (r.compare(QLatin1String(k.english), Qt::CaseInsensitive) == 0 ||
            (*k.localised && r.compare(QString::fromUtf8(k.localised), Qt::CaseInsensitive) == 0))
            return k.czech;
    return reason;
}

Outcome<QByteArray> readFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    const auto unreadable = [&](const QString& reason) {
        return refusal(Refusal::Unreadable,
                       QStringLiteral("Soubor %1 nelze číst: %2.").arg(path, czechReason(reason)));
    };
    // For a link to a missing target or a loop of links, exists() follows the link and is false
    // while isSymLink() is true. This must come before the not-found test, which would call such a
    // link missing.
    if (!path.isEmpty() && !info.exists() && info.isSymLink()) {
        // A link that leads nowhere or round in a circle is there, but
        // cannot be read: the system's reason says which.
        QFile f(path);
        // The result of open is not checked. Only its errorString is used, as the reason.
        f.open(QIODevice::ReadOnly);
        return unreadable(f.errorString());
    }
    if (path.isEmpty() || !info.exists())
        return refusal(Refusal::NotFound, QStringLiteral("Soubor %1 neexistuje.").arg(path));
    if (!info.isFile())
        return refusal(
            Refusal::NotRegular,
            QStringLiteral("%1 není obyčejný soubor (je to složka, roura nebo zařízení).").arg(path));
    const auto tooLarge = [&] {
        return refusal(
            Refusal::TooLarge,
            QStringLiteral("Soubor %1 je větší než %2 MiB.").arg(path).arg(maxBytes / (1024 * 1024)));
    };
    // The size on disk is checked first, so an oversized file is never read.
    if (info.size() > maxBytes) return tooLarge();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return unreadable(f.errorString());
    QByteArray bytes = f.read(maxBytes + 1); // it may have grown since
    if (f.error() != QFileDevice::NoError) return unreadable(f.errorString());
    // Reading maxBytes + 1 catches a file that grew after the size check.
    if (bytes.size() > maxBytes) return tooLarge();
    return bytes;
}

// Keeps writing until all bytes are out. A count of 0 or less, meaning an error or no progress,
// returns false. Empty bytes return true without writing.
bool writeAll(QIODevice& device, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

Checked writeWholeFile(const QString& path, const QByteArray& bytes) {
    return writeWholeFile(path, [&bytes](QIODevice& file) { return writeAll(file, bytes); });
}

Checked writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& produce) {
    const auto refused = [](const QString& reason) {
        return refusal(Refusal::Unwritable, czechReason(reason));
    };
    // The reasons are given in English so that czechReason turns them into its Czech texts.
    if (path.isEmpty()) return refused(QStringLiteral("No file name"));
    const QFileInfo info(path);
    if (info.isDir()) return refused(QStringLiteral("Is a directory"));
    // Unbuffered: a short write (a full disk) shows in write()'s count; a
    // buffered QSaveFile would commit a file cut short as complete.
    const auto failure = [&](const QFileDevice& file) -> Checked {
        // When a write stopped without any recorded error, the reason given is a full disk.
        return refused(file.error() != QFileDevice::NoError ? file.errorString()
                                                            : QStringLiteral("Disk full"));
    };
    // An existing path that is not a regular file or a directory.
    if (info.exists() && !info.isFile()) {
        // A device or a pipe (/dev/full, /dev/stdout): written in place, every
        // step checked. Renaming a temporary file over it would replace the device.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !produce(file) || !file.flush())
            return failure(file);
        // close() may still fail, so the error state is checked after it.
        file.close();
        if (file.error() != QFileDevice::NoError) return failure(file);
        return Done{};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(file);
    if (!produce(file)) {
        // The reason is read before cancelWriting discards the temporary file, so the original
        // file stays as it was.
        const Checked why = failure(file);
        file.cancelWriting();
        return why;
    }
    // The file replaces the target only here. A failed commit reports the reason and leaves the
    // original in place.
    if (!file.commit()) return failure(file);
    return Done{};
}

} // namespace prolis
