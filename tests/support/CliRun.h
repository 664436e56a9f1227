#pragma once
// prolis-calc run in the test's process, in a folder of its own that holds
// the settings of the test database (when there is one) and the files a
// test writes.
#include "cli/CalcCli.h"
#include "print/ReportPainter.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace prolis::test {

struct CliResult {
    int code;
    QString out;
    QString err;
    const QJsonObject object() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

class CliFolder {
public:
    CliFolder() {
        if (haveTestDb()) write(QStringLiteral("prolis.ini"), testDbIni());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& text) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly)) f.write(text);
        return path(name);
    }
    CliResult run(const QStringList& args) const {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString err;
        QTextStream e(&err);
        cli::Environment env{m_dir.path(), [] { return QStringLiteral("prolis"); }, reportPdf, {}};
        const int code = cli::run(args, out, e, env);
        return {code, QString::fromUtf8(out.data()), err};
    }

private:
    QTemporaryDir m_dir;
};

} // namespace prolis::test
