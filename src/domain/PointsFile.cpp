/*
 * Turns the bytes of a measured-curve text file into points sorted by φ with no φ repeated, or a
 * refusal naming the line. readPoints rejects the file on size, on a UTF-16 look and on NUL bytes
 * before decoding it. It decodes UTF-8, falling back to Windows-1250, unifies line breaks, then
 * strips comments line by line, splits fields with fieldsOf and parses them with numberOf under
 * one decimal mark fixed by the first point. Points gather in a map keyed by φ, which merges
 * repeats and yields ascending order.
 */
#include "PointsFile.h"

#include "core/Encoding.h"

#include <QMap>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace prolis::fit {

namespace {

// A number as a measuring machine writes it, with the given decimal mark.
std::optional<double> numberOf(QString text, QChar mark) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // Under a comma mark commas become points; under a point mark a comma survives and the next
    // check refuses it.
    if (mark == u',') text.replace(u',', u'.');
    // toLatin1 turns characters outside Latin-1 into '?', which from_chars then rejects.
    const QByteArray ascii = text.toLatin1();
    if (ascii.contains(',')) return std::nullopt;
    double v = 0;
    // from_chars does not accept a leading '+', so one is stepped over.
    const char* begin = ascii.constData() + (ascii.startsWith('+') ? 1 : 0);
    const auto r = std::from_chars(begin, ascii.constData() + ascii.size(), v);
    // The whole text must be consumed, so "1.5x" is refused; "inf" and "nan" parse but fail
    // isfinite.
    if (r.ec != std::errc() || r.ptr != ascii.constData() + ascii.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QStringList fieldsOf(const QString& line) {
    // A tab takes precedence over a semicolon, and either over blanks. Tab and semicolon splits
    // keep empty fields, so "1;;2" gives three fields and is refused.
    if (line.contains(u'\t')) return line.split(u'\t');
    if (line.contains(u';')) return line.split(u';');
    return line.split(u' ', Qt::SkipEmptyParts);
}

// The line (from 1) of byte `at`, counting CR, LF and CR LF as one break each.
int lineOfByte(const QByteArray& bytes, qsizetype at) {
    int line = 1;
    for (qsizetype i = 0; i < at; ++i) {
        // A CR followed by LF is not counted; the LF counts the pair once.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    return line;
}

// UTF-16 shows as a byte order mark or as a NUL beside every other byte.
bool looksUtf16(const QByteArray& bytes) {
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) return true;
    // Counts NULs at even and odd offsets within the first 200 bytes. For example, 100 bytes of
    // ASCII text in UTF-16LE have 50 NULs at odd offsets, and 50 × 4 ≥ 100.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 200);
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (bytes[i] == '\0') ++(i % 2 ? odd : even);
    return n >= 4 && std::max(even, odd) * 4 >= n;
}

} // namespace

Outcome<QList<Point>> readPoints(const QByteArray& bytes) {
    const auto refused = [](const QString& why) { return refusal(Refusal::Invalid, why); };
    QList<Point> points;
    if (bytes.size() > MaxPointsFileSize)
        return refusal(Refusal::TooLarge, QStringLiteral("Soubor je větší než 10 MiB."));
    // Tested before the NUL check so that UTF-16 gets its own message rather than the NUL one.
    if (looksUtf16(bytes))
        return refused(
            QStringLiteral("Soubor je v kódování UTF-16; uložte jej jako UTF-8 nebo Windows-1250."));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return refused(QStringLiteral("Řádek %1: obsahuje nulový bajt (NUL), soubor není text.")
                           .arg(lineOfByte(bytes, nul)));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any UTF-8 error causes the whole file to be decoded again as Windows-1250.
    if (utf8.hasError()) text = fromCp1250(bytes);
    if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);
    // CR LF must become LF first; otherwise the two lines below would turn it into two breaks and
    // an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    QChar mark;                                // the file's decimal mark, once a number showed it
    QMap<double, std::pair<double, int>> seen; // φ -> σp and its line
    bool header = false;
    int pointLines = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n + 1);
        QString line = lines[n];
        // A '#' anywhere cuts the rest of the line, so a line holding only a comment is skipped as
        // empty.
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0) line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const auto refuse = [&](const QString& why) {
            return refusal(Refusal::Invalid, QStringLiteral("Řádek %1: %2").arg(lineNo).arg(why));
        };
        const QStringList fields = fieldsOf(line);
        // The decimal mark of this line, if its numbers show one.
        QChar lineMark;
        // lineMark ends up as the last ',' or '.' in the line.
        for (const QString& f : fields)
            for (QChar c : f)
                if (c == u',' || c == u'.') lineMark = c;
        if (!mark.isNull() && !lineMark.isNull() && lineMark != mark && (seen.size() > 0))
            return refuse(QStringLiteral("desetinná čárka i tečka v jednom souboru."));
        // The file's mark is used once known, otherwise the line's own, otherwise '.'. For
        // example, after "0,1;150" the file uses ',', so a later "0.2;160" is refused while
        // "1;170" is still read.
        const QChar use = !mark.isNull() ? mark : (lineMark.isNull() ? QChar(u'.') : lineMark);
        const std::optional<double> phi = fields.size() == 2 ? numberOf(fields[0], use) : std::nullopt;
        const std::optional<double> sigma = fields.size() == 2 ? numberOf(fields[1], use) : std::nullopt;
        if (!phi || !sigma) {
            // One line of names before the first point is a header.
            if (!header && seen.isEmpty() &&
                std::any_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); })) {
                header = true;
                continue;
            }
            return refuse(QStringLiteral("očekávána dvě čísla (φ a σp), je zde „%1“.").arg(line.left(60)));
        }
        // The mark becomes fixed only from a line that parsed as a point and showed a mark.
        if (!lineMark.isNull()) mark = use;
        if (*phi <= 0) return refuse(QStringLiteral("φ musí být větší než 0."));
        if (*sigma <= 0) return refuse(QStringLiteral("σp musí být větší než 0."));
        ++pointLines;
        // A repeat with the same σp is merged, and one with a different σp is refused naming the
        // earlier line. pointLines still counts repeats for the single-point message below.
        if (const auto it = seen.constFind(*phi); it != seen.cend()) {
            if (it->first != *sigma)
                return refuse(QStringLiteral("při φ = %1 je už jiné σp (řádek %2).")
                                  .arg(fields[0].trimmed())
                                  .arg(it->second));
            continue;
        }
        // The limit counts distinct φ only, so repeats do not use it up.
        if (seen.size() >= MaxPoints) return refuse(QStringLiteral("více než 100 000 bodů."));
        seen.insert(*phi, {*sigma, lineNo});
    }
    // QMap iterates in ascending key order, so the points come out sorted by φ.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        points.append({it.key(), it->first});
    if (points.isEmpty()) return refused(QStringLiteral("Soubor neobsahuje žádný bod."));
    // One distinct point is refused in either case; the message says whether the file had one line
    // or many identical lines.
    if (points.size() == 1)
        return refused(pointLines > 1
                           ? QStringLiteral("Všech %1 bodů je stejných (řádek %2); pro proložení jsou "
                                            "potřeba alespoň 2 body s různým φ.")
                                 .arg(pointLines)
                                 .arg(seen.first().second)
                           : QStringLiteral("Soubor obsahuje jen jeden bod (řádek %1); pro proložení "
                                            "jsou potřeba alespoň 2 body s různým φ.")
                                 .arg(seen.first().second));
    return points;
}

} // namespace prolis::fit
