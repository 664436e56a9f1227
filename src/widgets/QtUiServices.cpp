/*
 * Carries out the UiServices calls with Qt widgets and the desktop: message boxes, file dialogs, a
 * print preview with an added PDF button, and opening documents or programs. The only state is
 * m_lastType, which links a hasApplicationFor call to the next openDocument call, so those two
 * must come in that order for a file to open with the type's application. Dialogs take the active
 * modal widget or the active window as parent, so they appear over whatever the user is working
 * in.
 */
#include "QtUiServices.h"

#include "DesktopApps.h"
#include "Pictures.h"

#include "ProgramLauncher.h"

#include "core/FileIo.h"
#include "print/ReportPainter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

namespace prolis {

Answer QtUiServices::message(MsgKind kind, const QString& caption, const QString& text, Buttons buttons) {
    // The parent is the active modal widget when one is open, else the active window, which is
    // null when none is active and then gives a box without a parent.
    QMessageBox box(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                      : QApplication::activeWindow());
    box.setWindowTitle(caption);
    // Texts break lines with a carriage return, which the box shows only as a newline, so "a\rb"
    // appears on two lines.
    box.setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (kind) {
    case MsgKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    // Error and Stop share the critical icon; they differ only in the caption their callers pass
    // (the error caption or the program's name).
    case MsgKind::Error:
    case MsgKind::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    QPushButton* yes = nullptr;
    if (buttons == Buttons::YesNo) {
        yes = box.addButton(messageCaptions().yes, QMessageBox::YesRole);
        QPushButton* no = box.addButton(messageCaptions().no, QMessageBox::NoRole);
        // Enter answers Yes and Escape answers No; the button texts come from the captions set by
        // setMessageCaptions.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    // Any way of closing other than the Yes button counts as No; an OK box always answers Ok, and
    // Cancel is never returned here.
    if (buttons == Buttons::YesNo) return box.clickedButton() == yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

void QtUiServices::beep() {
    QApplication::beep();
}

QString QtUiServices::saveFileName(const QString& folder, const QString& proposed, const QString& filter) {
    // There is no parent when no modal window is open. The start path is the folder joined with
    // the proposed name, and DontConfirmOverwrite means choosing an existing file asks nothing.
    return QFileDialog::getSaveFileName(QApplication::activeModalWidget(), QString(),
                                        QDir(folder).filePath(proposed), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtUiServices::openFileName(const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), folder, filter);
}

namespace {
// Writes the pages that `paint` draws as a PDF file chosen by the user.
void savePdf(QWidget* parent, const std::function<void(QPagedPaintDevice*)>& paint) {
    // The dialog starts in the Data folder under the current directory.
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Uložit jako PDF"),
                                                QDir::currentPath() + QStringLiteral("/Data"),
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    // The extension is added only when missing, compared in any case: "report" becomes
    // "report.pdf", while "A.PDF" stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    // A failed write shows the absolute path and the reason; the preview is not told and stays
    // open.
    if (const Checked written = writeWholeFile(path, pdfDocument(paint)); !written)
        errorBox(QStringLiteral("PDF nebyl uložen.\r") + QFileInfo(path).absoluteFilePath() +
                 QStringLiteral(": ") + written.text());
}
} // namespace

void QtUiServices::printPreview(const std::function<void(QPagedPaintDevice*)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // With full page on, the coordinates of paint start at the paper's edge, not at the printer's
    // margins.
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, QApplication::activeModalWidget());
    // The preview calls paint each time it renders again; paint is captured by reference, which
    // holds because exec below keeps this frame alive.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { paint(p); });
    // Besides printing (where "Print to File (PDF)" is one of the printers),
    // the preview saves the pages as a PDF directly.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* pdf = bar->addAction(QStringLiteral("Uložit PDF"));
        pdf->setToolTip(QStringLiteral("Uložit jako PDF"));
        // Run through guarded, so an exception from writing the PDF is reported and the preview
        // stays open.
        QObject::connect(pdf, &QAction::triggered, &dialog,
                         [&] { guarded([&] { savePdf(&dialog, paint); }); });
    }
    // Large enough to read the page and to show the whole tool bar.
    // (within the screen's available area, frame included).
    fitIntoScreen(&dialog, QSize(1000, 1100));
    dialog.exec();
}

bool QtUiServices::hasApplicationFor(const QString& mimeType) {
    // What the desktop would open the type with: its default application.
    m_lastType = mimeType;
    // True when the desktop names a default application; the type is kept even when it has none.
    return !defaultApplicationFor(mimeType).isEmpty();
}

Checked QtUiServices::openDocument(const QString& target) {
    // A document written for the type just asked about goes to that type's
    // application; anything else (a web address) to the desktop's handler.
    const QString type = QFileInfo(target).isFile() ? m_lastType : QString();
    // Cleared on every call, so one hasApplicationFor serves one openDocument; a second open
    // without a new question goes without a type.
    m_lastType.clear();
    return openWithDefaultApplication(target, type);
}

int QtUiServices::startProgram(const QString& commandLine) {
    // Programs are looked for in folders built from the application's own folder and PATH; the
    // result follows the codes documented for startProgram.
    return launchDetached(commandLine, programSearchFolders(QCoreApplication::applicationDirPath(),
                                                            qEnvironmentVariable("PATH")));
}

int QtUiServices::execModal(QObject* dialog) {
    // Anything that is not a QDialog is not shown and gives 0.
    if (auto* d = qobject_cast<QDialog*>(dialog)) return d->exec();
    return 0;
}

} // namespace prolis
