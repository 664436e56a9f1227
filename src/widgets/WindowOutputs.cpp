/*
 * Implements the window outputs on the free helpers saveTextFile and handOverDocument. Each
 * calculation or summary output looks up its process's outputs, builds the text, the pages, a Word
 * document or the chart, and passes it to the save dialog, the print preview or the desktop
 * through m_ui. A process without outputs, or without a summary, raises an Error before any
 * dialog. m_dialog remembers the last chosen file, so the next save proposes its name.
 */
#include "WindowOutputs.h"

#include "UiServices.h"
#include "core/Errors.h"
#include "core/FileIo.h"
#include "output/ChartWorkbook.h"
#include "output/ProcessOutputs.h"
#include "print/ReportPainter.h"

#include <QFileInfo>

namespace prolis {

OutputResult saveTextFile(UiServices& ui, out::SaveDialogState& dialog, const QByteArray& bytes) {
    // Only the file name of the last choice is proposed; the folder comes from saveDialogFolder,
    // and the name is empty on the first save.
    const QString proposed = QFileInfo(dialog.lastChoice).fileName();
    const QString chosen = ui.saveFileName(out::saveDialogFolder(), proposed, out::TextFilter);
    if (chosen.isEmpty()) return OutputResult::Cancelled;
    // Remembered before the write, so a failed write still proposes this name the next time.
    dialog.lastChoice = chosen;
    // The .txt rule is applied after the choice, and an error names the absolute path.
    const QString path = QFileInfo(out::withTxtExtension(chosen)).absoluteFilePath();
    if (const Checked written = writeWholeFile(path, bytes); !written) {
        ui.message(MsgKind::Error, QStringLiteral("Error"),
                   QStringLiteral("Protokol nebyl uložen.\r") + path + QStringLiteral(": ") + written.text(),
                   Buttons::Ok);
        return OutputResult::Failed;
    }
    return OutputResult::Done;
}

OutputResult handOverDocument(UiServices& ui, const QString& mimeType, const QString& missing,
                              const QString& stem, const QString& extension,
                              const std::function<QByteArray()>& build) {
    // Checked first, so build does not run and no file is made when the type has no application;
    // with QtUiServices this call also marks the type that the following openDocument uses.
    if (!ui.hasApplicationFor(mimeType)) {
        ui.message(MsgKind::Plain, AppTitle, missing, Buttons::Ok);
        return OutputResult::Unavailable;
    }
    // The result of build is written to a new document named from stem and extension.
    const QString path = out::writeNewDocument(stem, extension, build());
    if (const Checked opened = ui.openDocument(path); !opened)
        throw Error(QStringLiteral("Dokument %1 nelze otevřít: %2").arg(path, opened.text()));
    return OutputResult::Done;
}

// The modal print preview of report pages; done when it closes, printed or not.
OutputResult WindowOutputs::preview(const QList<out::Page>& pages) {
    // pages is captured by reference; it stays valid because the modal printPreview returns only
    // after the preview closes.
    m_ui.printPreview([&](QPagedPaintDevice* device) { paintReport(device, pages); });
    return OutputResult::Done;
}

OutputResult WindowOutputs::word(const QString& stem, const std::function<out::WordDocument()>& document) {
    // The Word document is built only inside the build step, after the application check.
    return handOverDocument(m_ui, out::WordMimeType, out::MsgNoWord, stem, QStringLiteral("docx"),
                            [&] { return out::docxBytes(document()); });
}

namespace {
const out::CalculationOutputs& outputsOf(const proc::Calculation& c) {
    const out::ProcessOutputs* p = out::outputsOf(c.process);
    // c.process names the process whose outputs are looked up; when none are registered, an Error
    // naming it is raised.
    if (!p) throw Error(QStringLiteral("Výpočet procesu „%1“ nemá výstupy.").arg(c.process));
    return p->one;
}

const out::SummaryOutputs& summaryOf(const QString& process) {
    const out::ProcessOutputs* p = out::outputsOf(process);
    // A missing process and one without a summary raise the same Error.
    if (!p || !p->summary) throw Error(QStringLiteral("Proces „%1“ nemá souhrn.").arg(process));
    return *p->summary;
}
} // namespace

OutputResult WindowOutputs::WriteTextProtocol(const proc::Calculation& c) {
    return saveTextFile(m_ui, m_dialog, outputsOf(c).text(c));
}

OutputResult WindowOutputs::WriteWordDocument(const proc::Calculation& c) {
    const out::CalculationOutputs& o = outputsOf(c);
    return word(o.documentStem, [&] { return o.document(c); });
}

OutputResult WindowOutputs::PrintReport(const proc::Calculation& c) {
    return preview(outputsOf(c).report(c));
}

OutputResult WindowOutputs::WriteSummaryText(const QString& process, const QList<proc::Calculation>& all) {
    return saveTextFile(m_ui, m_dialog, summaryOf(process).text(all));
}

OutputResult WindowOutputs::WriteSummaryWord(const QString& process, const QList<proc::Calculation>& all) {
    const out::SummaryOutputs& s = summaryOf(process);
    return word(s.documentStem, [&] { return s.document(all); });
}

OutputResult WindowOutputs::PrintSummaryReport(const QString& process, const QList<proc::Calculation>& all) {
    return preview(summaryOf(process).report(all));
}

OutputResult WindowOutputs::DrawChart(const QString& process, const QList<proc::Calculation>& all) {
    const out::SummaryOutputs& s = summaryOf(process);
    // The spreadsheet first, as the system asks for it; then the rows.
    if (!m_ui.hasApplicationFor(out::SpreadsheetMimeType)) {
        m_ui.message(MsgKind::Plain, AppTitle, out::MsgNoExcel, Buttons::Ok);
        return OutputResult::Unavailable;
    }
    // The rows are checked after the application, so when both are missing the message about the
    // missing application is the one shown.
    if (all.isEmpty()) {
        m_ui.message(MsgKind::Plain, AppTitle, out::MsgNoSummaryRows, Buttons::Ok);
        return OutputResult::Unavailable;
    }
    // hasApplicationFor is asked again inside, which is the call that comes just before its
    // openDocument; the stem is computed from all the rows first.
    return handOverDocument(m_ui, out::SpreadsheetMimeType, out::MsgNoExcel, s.chartStem(all),
                            QStringLiteral("xlsx"), [&] { return s.chart(all); });
}

} // namespace prolis
