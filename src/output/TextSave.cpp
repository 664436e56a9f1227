/*
 * Resolves the Data folder under the working directory, where save dialogs start, and the ".txt"
 * rule.
 */
#include "TextSave.h"

#include <QDir>
#include <QFileInfo>

namespace prolis::out {

QString dataFolder() {
    return QDir::currentPath() + QStringLiteral("/Data");
}

QString saveDialogFolder() {
    const QString data = dataFolder();
    return QFileInfo(data).isDir() ? data : QDir::currentPath();
}

QString withTxtExtension(const QString& path) {
    // "a.txt.bak" stays as it is.
    return path.contains(QLatin1String(".txt")) ? path : path + QStringLiteral(".txt");
}

} // namespace prolis::out
