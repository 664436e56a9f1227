/*
 * Asks GIO in-process for the desktop's default application for a MIME type and starts it on a
 * file, or starts the default handler of a URI. Each GIO object taken here is released, as are the
 * type string, the file list and the GError. A GError is turned into the refusal's text, with a
 * fixed text used when GIO gives none.
 */
#include "DesktopApps.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace prolis {

namespace {
// Takes ownership of the error: its message is copied and the error freed.
QString takeMessage(GError* error, const QString& fallback) {
    if (!error) return fallback;
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}
} // namespace

QString defaultApplicationFor(const QString& mimeType) {
    gchar* type = g_content_type_from_mime_type(mimeType.toUtf8().constData());
    GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
    g_free(type);
    if (!app) return {};
    const QString name =
        QString::fromUtf8(g_app_info_get_id(app) ? g_app_info_get_id(app) : g_app_info_get_name(app));
    g_object_unref(app);
    return name;
}

Checked openWithDefaultApplication(const QString& target, const QString& mimeType) {
    const auto failed = [](const QString& why) { return refusal(Refusal::Unavailable, why); };
    GError* error = nullptr;
    // A relative path resolves against the current directory, while a web address stays a remote
    // URL.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    // Without a local file or a MIME type, GIO picks the handler from the URI itself.
    if (!url.isLocalFile() || mimeType.isEmpty()) {
        if (g_app_info_launch_default_for_uri(url.toEncoded().constData(), nullptr, &error)) return Done{};
        return failed(takeMessage(error, QStringLiteral("no application")));
    }
    // The application the question about the type named: asked once.
    gchar* type = g_content_type_from_mime_type(mimeType.toUtf8().constData());
    GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
    g_free(type);
    if (!app) return failed(QStringLiteral("no application for %1").arg(mimeType));
    GFile* file =
        g_file_new_for_path(QFile::encodeName(QFileInfo(url.toLocalFile()).absoluteFilePath()).constData());
    GList* files = g_list_append(nullptr, file);
    const gboolean started = g_app_info_launch(app, files, nullptr, &error);
    // Frees only the list; the file is unreferenced separately.
    g_list_free(files);
    g_object_unref(file);
    g_object_unref(app);
    if (!started) return failed(takeMessage(error, QStringLiteral("the application did not start")));
    return Done{};
}

} // namespace prolis
