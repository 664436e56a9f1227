/*
 * Holds the one installed UiServices and the message captions, and builds the named message boxes
 * on them. Until setUi installs another, a console fallback prints every message to stderr and
 * declines everything else, so confirmations answer No. The helpers read the captions anew on each
 * call, so setMessageCaptions takes effect from the next box on.
 */
#include "UiServices.h"

#include "core/Errors.h"

#include <cstdio>

namespace prolis {

namespace {

// Used until an implementation is installed: prints to stderr, answers No.
class ConsoleUi final : public UiServices {
public:
    // Answers No, so confirm and warningYesNo return false when no UI is installed.
    Answer message(MsgKind, const QString& caption, const QString& text, Buttons) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption),
                     qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        return Answer::No;
    }
    void beep() override {}
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    void printPreview(const std::function<void(QPagedPaintDevice*)>&) override {}
    bool hasApplicationFor(const QString&) override { return false; }
    Checked openDocument(const QString&) override {
        return refusal(Refusal::Unavailable, QStringLiteral("no desktop"));
    }
    // 2 is the "file not found" code among the startProgram results.
    int startProgram(const QString&) override { return 2; }
    int execModal(QObject*) override { return 0; }
};

ConsoleUi g_console;
UiServices* g_ui = &g_console;

} // namespace

MessageCaptions prolisCaptions() {
    return {AppTitle,
            QStringLiteral("Confirm"),
            QStringLiteral("Warning"),
            QStringLiteral("Information"),
            QStringLiteral("Error"),
            QStringLiteral("&Yes"),
            QStringLiteral("&No")};
}

MessageCaptions matEditCaptions() {
    return {QStringLiteral("MatEdit"),   QStringLiteral("Potvrzení"), QStringLiteral("Upozornění"),
            QStringLiteral("Informace"), QStringLiteral("Chyba"),     QStringLiteral("&Ano"),
            QStringLiteral("&Ne")};
}

namespace {
// Made from prolisCaptions on first use; setMessageCaptions overwrites this one copy.
MessageCaptions& captions() {
    static MessageCaptions c = prolisCaptions();
    return c;
}
} // namespace

void setMessageCaptions(const MessageCaptions& c) {
    captions() = c;
}

const MessageCaptions& messageCaptions() {
    return captions();
}

UiServices& ui() {
    return *g_ui;
}

UiServices* setUi(UiServices* services) {
    UiServices* previous = g_ui;
    // A null pointer puts the console back, so ui() never dereferences null; the previous one is
    // returned even when it is the console.
    g_ui = services ? services : &g_console;
    return previous;
}

void showMessage(const QString& text) {
    ui().message(MsgKind::Plain, captions().program, text, Buttons::Ok);
}

bool confirm(const QString& text) {
    return ui().message(MsgKind::Confirmation, captions().confirm, text, Buttons::YesNo) == Answer::Yes;
}

void warning(const QString& text) {
    ui().message(MsgKind::Warning, captions().warning, text, Buttons::Ok);
}

bool warningYesNo(const QString& text) {
    return ui().message(MsgKind::Warning, captions().warning, text, Buttons::YesNo) == Answer::Yes;
}

void information(const QString& text) {
    ui().message(MsgKind::Information, captions().information, text, Buttons::Ok);
}

void errorBox(const QString& text) {
    ui().message(MsgKind::Error, captions().error, text, Buttons::Ok);
}

void reportError(const QString& message) {
    // Uses the Stop kind with the program's name as caption; the text passes through
    // errorDisplayText first.
    ui().message(MsgKind::Stop, captions().program, errorDisplayText(message), Buttons::Ok);
}

void reportException(const std::exception& e) {
    // An Error gives its own message; any other exception gives its what() read as UTF-8.
    if (auto* err = dynamic_cast<const Error*>(&e))
        reportError(err->message());
    else
        reportError(QString::fromUtf8(e.what()));
}

} // namespace prolis
