/*
 * Replaces the UI services for as long as it lives: setUi installs it on construction and the
 * destructor puts back the services it replaced, so instances must end in reverse order of
 * creation. Each call is appended as one line to log, and message calls are also kept whole in
 * messages. Answers come from the front of the public queues; once a queue is empty, fixed
 * defaults are used. Hooks let a test answer modal dialogs and receive what a preview would paint.
 */
#pragma once
// A test double of the UI services: records every call in order and plays
// scripted answers (Yes unless told otherwise).
#include "widgets/UiServices.h"

#include <QObject>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace prolis::test {

// One message call's arguments as passed, so tests can check kind and text separately.
struct MessageCall {
    MsgKind kind;
    QString caption;
    QString text;
    Buttons buttons;
};

class RecordingUi final : public UiServices {
public:
    RecordingUi() { m_previous = setUi(this); }
    ~RecordingUi() override { setUi(m_previous); }

    Answer message(MsgKind kind, const QString& caption, const QString& text, Buttons buttons) override {
        messages.append({kind, caption, text, buttons});
        log.append(QStringLiteral("message:") + text);
        // An Ok-only message takes no scripted answer. With answers = {No}, an Ok message and then
        // a question, the question gets No.
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (!answers.isEmpty()) return answers.takeFirst();
        return defaultAnswer;
    }
    void beep() override {
        ++beeps;
        log.append(QStringLiteral("beep"));
    }
    QString openFileName(const QString& folder, const QString& filter) override {
        // Logged as "open file:folder|filter"; an empty name is returned once openAnswers is used
        // up.
        log.append(QStringLiteral("open file:") + folder + QLatin1Char('|') + filter);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFileName(const QString& folder, const QString& proposed, const QString& filter) override {
        log.append(QStringLiteral("save:") + folder + QLatin1Char('|') + proposed + QLatin1Char('|') +
                   filter);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void printPreview(const std::function<void(QPagedPaintDevice*)>& paint) override {
        log.append(QStringLiteral("preview"));
        // The paint function runs only if onPreview is set and calls it.
        if (onPreview) onPreview(paint);
    }
    bool hasApplicationFor(const QString& mimeType) override { return registeredTypes.contains(mimeType); }
    Checked openDocument(const QString& target) override {
        log.append(QStringLiteral("open:") + target);
        // Opening fails with Unavailable and openFailure's text only when that text is not empty.
        if (openFailure.isEmpty()) return Done{};
        return refusal(Refusal::Unavailable, openFailure);
    }
    int startProgram(const QString& commandLine) override {
        log.append(QStringLiteral("start:") + commandLine);
        // Scripted results are used in order, then 33 for every later call.
        return startResults.isEmpty() ? 33 : startResults.takeFirst();
    }
    int execModal(QObject* dialog) override {
        log.append(QStringLiteral("modal:") + dialog->objectName());
        // Without onModal, every dialog gets 0.
        if (onModal) return onModal(dialog);
        return 0;
    }

    QStringList texts() const {
        QStringList t;
        for (const auto& m : messages)
            t.append(m.text);
        return t;
    }
    // Scripted answers, queues and hooks stay as they are; only the record of calls is reset.
    void clear() {
        messages.clear();
        log.clear();
        beeps = 0;
    }

    QList<MessageCall> messages;
    QStringList log;
    QList<Answer> answers;
    Answer defaultAnswer = Answer::Yes;
    QStringList saveAnswers;
    QStringList openAnswers; // paths the open-file dialog answers, in order
    QList<int> startResults;
    int beeps = 0;
    std::function<int(QObject*)> onModal;
    QStringList registeredTypes; // MIME types with an application
    QString openFailure;         // the reason opening fails, empty: it opens
    // Called with what the preview would paint (a test may paint it somewhere).
    std::function<void(const std::function<void(QPagedPaintDevice*)>&)> onPreview;

private:
    UiServices* m_previous = nullptr;
};

} // namespace prolis::test
