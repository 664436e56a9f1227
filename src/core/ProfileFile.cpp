/*
 * Reads and rewrites profile files kept as a list of raw byte lines, each with its own terminator,
 * so that a write changes or adds one line and gives back every other byte unchanged. load reads
 * the file, notes a UTF-8 byte-order mark and splits the rest into lines. findSection and findKey
 * then locate the first matching header and the first matching key below it by comparing decoded,
 * trimmed names without regard to case. Each call loads the file anew; nothing is kept between
 * calls.
 */
#include "ProfileFile.h"

#include "Encoding.h"
#include "Errors.h"
#include "FileIo.h"
#include "NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace prolis::profile {

namespace {

// Keeping each line's terminator lets a write rejoin text and terminator and return untouched
// lines byte for byte, whatever mix of line endings the file has.
struct Line {
    QByteArray text;       // without its terminator
    QByteArray terminator; // "\r\n", "\n", "\r" or empty for the last line
};

// CR followed by LF counts as one terminator, and a lone CR or LF also ends a line. "a\r\nb" gives
// {"a","\r\n"} and {"b",""}; "a\n" gives one line with no empty line after it; empty data gives no
// lines.
QList<Line> splitLines(const QByteArray& data) {
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            Line l{data.mid(start, i - start), {}};
            if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') {
                l.terminator = "\r\n";
                ++i;
            } else {
                l.terminator = QByteArray(1, data[i]);
            }
            lines.append(l);
            start = i + 1;
        }
    }
    if (start < n) lines.append(Line{data.mid(start), {}});
    return lines;
}

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// The file's text: Windows-1250, or UTF-8 when it starts with the UTF-8
// byte-order mark (as editors on other systems write it).
struct Codec {
    bool utf8 = false;
    QString decode(const QByteArray& b) const { return utf8 ? QString::fromUtf8(b) : fromCp1250(b); }
    QByteArray encode(const QString& s) const { return utf8 ? s.toUtf8() : toCp1250(s); }
};

// The section name of a "[name]" line, or a null string.
QString sectionName(const QByteArray& line, const Codec& c) {
    // Trimming first allows blanks before "["; anything after "]" is ignored. "  [ Database ] x"
    // gives "Database", and a line with "[" but no "]" is no header.
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return {};
    const qsizetype close = t.indexOf(']');
    if (close < 0) return {};
    return c.decode(t.mid(1, close - 1)).trimmed();
}

bool keyOfLine(const QByteArray& line, QString& key, QString& value, const Codec& c) {
    // The first "=" splits the line, so a value may itself hold "=". Lines starting with ";" or
    // "[" are never entries, even when they hold "=". "Port = 5432" gives "Port" and "5432".
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return false;
    const QByteArray t = line.trimmed();
    if (t.startsWith(';') || t.startsWith('[')) return false;
    key = c.decode(line.left(eq)).trimmed();
    value = c.decode(line.mid(eq + 1)).trimmed();
    return true;
}

// Index of the section header line, -1 when missing.
qsizetype findSection(const QList<Line>& lines, const QString& section, const Codec& c) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i].text, c);
        // The first header of that name wins; a later section with the same name is neither read
        // nor written.
        if (!name.isNull() && name.compare(section.trimmed(), Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// End of the section body (index of the next header or of the end).
qsizetype sectionEnd(const QList<Line>& lines, qsizetype header, const Codec& c) {
    qsizetype i = header + 1;
    while (i < lines.size() && sectionName(lines[i].text, c).isNull())
        ++i;
    return i;
}

qsizetype findKey(const QList<Line>& lines, qsizetype header, const QString& key, QString* value,
                  const Codec& c) {
    const qsizetype end = sectionEnd(lines, header, c);
    // Only the first matching key of the section is found, so a duplicate further down is neither
    // read nor replaced.
    for (qsizetype i = header + 1; i < end; ++i) {
        QString k, v;
        if (keyOfLine(lines[i].text, k, v, c) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            if (value) *value = v;
            return i;
        }
    }
    return -1;
}

struct ProfileText {
    bool exists = false;
    Codec codec;
    QList<Line> lines;
};

ProfileText load(const QString& path) {
    ProfileText t;
    t.exists = QFileInfo::exists(path);
    // A missing file is no error: no lines, the Windows-1250 codec and exists false, which
    // readString turns into its fallback and writeString into a new file.
    if (!t.exists) return t;
    // Only a regular file of a settings file's size: a pipe would block the
    // program, a link to a device would be read without end.
    Outcome<QByteArray> file = readFile(QFileInfo(path).absoluteFilePath(), MaxFileSize);
    if (!file) throw SettingsError(file.text());
    QByteArray data = std::move(file).value();
    // The mark is removed before splitting so it is not part of the first line's text; writeString
    // puts it back when codec.utf8 is set.
    if (data.startsWith(Utf8Bom)) {
        t.codec.utf8 = true;
        data.remove(0, Utf8Bom.size());
    }
    t.lines = splitLines(data);
    return t;
}

QString unquote(const QString& v) {
    // Only matching quotes at both ends are removed: "\"abc\"" gives abc, while "'abc\"" and a
    // lone quote stay as they are.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString readString(const QString& path, const QString& section, const QString& key, const QString& fallback) {
    const ProfileText file = load(path);
    if (!file.exists) return fallback;
    const qsizetype header = findSection(file.lines, section, file.codec);
    if (header < 0) return fallback;
    QString value;
    if (findKey(file.lines, header, key, &value, file.codec) < 0) return fallback;
    return unquote(value).left(MaxValueLength);
}

int readInteger(const QString& path, const QString& section, const QString& key, int fallback) {
    QString text = readString(path, section, key, QString());
    // "0x1F" becomes "$1F" before integerFromText. A missing key reaches it as empty text, and
    // anything it refuses gives fallback. A SettingsError from readString passes through.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) text = QLatin1Char('$') + text.mid(2);
    return integerFromText(text).valueOr(fallback);
}

void writeString(const QString& path, const QString& section, const QString& key, const QString& value) {
    const QString full = QFileInfo(path).absoluteFilePath();
    const auto fail = [&] { throw SettingsError(QStringLiteral("Unable to write to %1").arg(full)); };
    ProfileText file;
    try {
        file = load(path);
    } catch (const SettingsError&) {
        fail();
    }
    QList<Line>& lines = file.lines;
    const Codec& c = file.codec;
    // The key is written as the caller spells it, replacing the old spelling on that line, and the
    // value is written without added quotes.
    const QByteArray entry = c.encode(key + QLatin1Char('=') + value);
    qsizetype header = findSection(lines, section, c);
    if (header < 0) {
        // A last line without a terminator gets CR LF so that the new header starts a line of its
        // own.
        if (!lines.isEmpty() && lines.back().terminator.isEmpty()) lines.back().terminator = "\r\n";
        lines.append(Line{"[" + c.encode(section) + "]", "\r\n"});
        lines.append(Line{entry, "\r\n"});
    } else {
        const qsizetype at = findKey(lines, header, key, nullptr, c);
        if (at >= 0) {
            lines[at].text = entry;
        } else {
            // After the last non-blank line of the section.
            qsizetype pos = sectionEnd(lines, header, c);
            // Example: a header, "A=1", a blank line, then the next header. sectionEnd gives 3 and
            // pos steps back to 2, so the entry follows "A=1" and the blank line still separates
            // the sections. In an empty section, pos stays just after the header.
            while (pos - 1 > header && lines[pos - 1].text.trimmed().isEmpty())
                --pos;
            if (lines[pos - 1].terminator.isEmpty()) lines[pos - 1].terminator = "\r\n";
            lines.insert(pos, Line{entry, "\r\n"});
        }
    }
    QByteArray out = c.utf8 ? Utf8Bom : QByteArray();
    for (const Line& l : lines)
        out += l.text + l.terminator;
    // Written whole or not at all: a failure leaves the old file as it was.
    if (!writeWholeFile(path, out)) fail();
}

void writeInteger(const QString& path, const QString& section, const QString& key, int value) {
    writeString(path, section, key, QString::number(value));
}

} // namespace prolis::profile
