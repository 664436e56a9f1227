/*
 * The material editor's main window: a filterable, sortable list of materials, two scrolled forms
 * and two plots of the chosen temperature's curves. All material state lives in m_session. Each
 * action calls the session and then redraws the form, the temperature list, the fits or the plots
 * from it. m_showing suppresses the list's highlight handler while the code moves the highlight or
 * rebuilds the table. Every action that would drop the form first asks through keepOrDiscard. The
 * press and tool-material editors are callbacks set from outside, and their buttons stay hidden
 * until one is set.
 */
#include "U_MatEdit.h"

#include "MatEditView.h"
#include "MaterialFiles.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "domain/DataFields.h"
#include "widgets/Glyphs.h"
#include "widgets/UiServices.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace prolis::edit {

using namespace view;

// Clicks run the handler through guarded. The object name lets code find the button by name.
QPushButton* TMatEdit::button(const QString& text, const char* name, std::function<void()> handler) {
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
    return b;
}

TMatEdit::TMatEdit(MaterialRepository& store, QWidget* parent) : QMainWindow(parent), m_session(store) {
    setWindowTitle(QStringLiteral("MatEdit – materiálová databáze"));
    setWindowIcon(programIcon());
    auto* columns = new QSplitter(Qt::Horizontal);
    columns->setChildrenCollapsible(false);

    // The materials.
    auto* leftPanel = new QWidget;
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("Filtr"));
    m_filter->setPlaceholderText(QStringLiteral("Hledat materiál…"));
    // The name column carries the material id in Qt::UserRole. The highlight handler and
    // showListSelection find rows by it, because sorting makes row numbers meaningless.
    m_list = new QTableWidget(0, 5);
    m_list->setObjectName(QStringLiteral("Materialy"));
    m_list->setHorizontalHeaderLabels({"Název", "Rm", "Rp", "A5", "Z"});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(0, Qt::AscendingOrder);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 5; ++column)
        m_list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_list->setMinimumWidth(240);
    left->addWidget(m_filter);
    left->addWidget(m_list);
    auto* listButtons = new QGridLayout;
    listButtons->addWidget(button(QStringLiteral("&Nový"), "Novy", [this] { NewMaterial(); }), 0, 0);
    listButtons->addWidget(button(QStringLiteral("&Kopie"), "Kopie", [this] { CopyMaterial(); }), 0, 1);
    listButtons->addWidget(button(QStringLiteral("&Smazat"), "Smazat", [this] { DeleteMaterial(); }), 0, 2);
    listButtons->addWidget(button(QStringLiteral("&Uložit"), "Ulozit", [this] { SaveMaterial(); }), 1, 0);
    listButtons->addWidget(button(QStringLiteral("&Import…"), "Import", [this] { ImportMaterial(); }), 1, 1);
    listButtons->addWidget(button(QStringLiteral("&Export…"), "Export", [this] { ExportMaterial(); }), 1, 2);
    // Hidden until setPressEditor supplies a callback.
    m_pressButton = button(QStringLiteral("&Lisy…"), "Lisy", [this] { OpenPresses(); });
    m_pressButton->setVisible(false);
    listButtons->addWidget(m_pressButton, 2, 0);
    m_toolButton =
        button(QStringLiteral("Nástro&je…"), "NastrojoveMaterialy", [this] { OpenToolMaterials(); });
    m_toolButton->setVisible(false);
    listButtons->addWidget(m_toolButton, 2, 1);
    listButtons->addWidget(button(QStringLiteral("Uk&ončit"), "Ukoncit", [this] { close(); }), 2, 2);
    left->addLayout(listButtons);
    columns->addWidget(leftPanel);

    columns->addWidget(scrolled(buildMiddle(), 220));
    columns->addWidget(scrolled(buildConstants(), 200));

    // The curves, each shrinking with the window.
    auto* plots = new QSplitter(Qt::Vertical);
    plots->setChildrenCollapsible(false);
    m_flowPlot = makePlot(QStringLiteral("σp [MPa]"));
    m_flowPlot->setObjectName(QStringLiteral("GrafSigma"));
    m_workPlot = makePlot(QStringLiteral("Aj [J/mm^3]"));
    m_workPlot->setObjectName(QStringLiteral("GrafPrace"));
    plots->addWidget(m_flowPlot);
    plots->addWidget(m_workPlot);
    plots->setStretchFactor(0, 3); // σp has the legend of the equations and fits
    plots->setStretchFactor(1, 2);
    // A plot made narrower or wider lays its legend out again.
    for (QCustomPlot* p : {m_flowPlot, m_workPlot})
        connect(p, &QCustomPlot::beforeReplot, p, [p] { fitLegend(p); });
    columns->addWidget(plots);
    columns->setStretchFactor(0, 3);
    columns->setStretchFactor(1, 2);
    columns->setStretchFactor(2, 2);
    columns->setStretchFactor(3, 4);
    setCentralWidget(columns);
    // As large as it was laid out for, but never beyond the screen.
    QSize size(1500, 820);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(20, 40));
    resize(size);
    // The plots take what the lists and forms leave.
    const int w = size.width();
    // The shares add up to 100%. For w = 1500 the columns get 405, 345, 285 and 465 pixels.
    columns->setSizes({w * 27 / 100, w * 23 / 100, w * 19 / 100, w * 31 / 100});
    setButtonGlyphs(this);

    connect(m_filter, &QLineEdit::textChanged, this, [this] { guarded([this] { RefreshList(); }); });
    // The highlighted row is always the material on the form: moving the
    // highlight (mouse, arrows, Page Down) opens it, after the question
    // about unsaved changes; a "No" puts the highlight back.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Events raised while the code moves the highlight, clears it or fills rows that have no
        // item yet are ignored. So is the row of the material already open.
        if (m_showing || row < 0 || !m_list->item(row, 0)) return;
        const int id = m_list->item(row, 0)->data(Qt::UserRole).toInt();
        if (m_session.currentId() == id) return;
        guarded([&] { OpenMaterial(id); });
        // Queued, so the highlight is set to the session's current material only after the table
        // has finished its own change. After a "No" or a failed open, that puts it back.
        QMetaObject::invokeMethod(
            this, [this] { showListSelection(); }, Qt::QueuedConnection);
    });
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(refresh, &QShortcut::activated, this, [this] { guarded([this] { RefreshList(); }); });
    guarded([this] { RefreshList(); });
    showMaterial();
}

// Reloads from the database, then shows only the names that contain the trimmed filter text,
// ignoring case. An empty filter shows all.
void TMatEdit::RefreshList() {
    m_session.refreshList();
    m_showing = true;
    // With sorting on, an inserted row would be re-sorted while its cells were still being set,
    // and the items would land in the wrong rows.
    m_list->setSortingEnabled(false);
    m_list->setRowCount(0);
    const QString filter = m_filter->text().trimmed();
    for (const ListedMaterial& m : m_session.listed()) {
        if (!filter.isEmpty() && !m.nazev.contains(filter, Qt::CaseInsensitive)) continue;
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        auto* name = new QTableWidgetItem(m.nazev);
        name->setData(Qt::UserRole, m.id);
        m_list->setItem(row, 0, name);
        int column = 1;
        for (double v : {m.rm, m.rp, m.a5, m.z})
            m_list->setItem(row, column++, new NumberItem(v));
    }
    m_list->setSortingEnabled(true);
    m_showing = false;
    // If the open material is filtered out, no row is highlighted.
    showListSelection();
}

// Matches by id, not by row. With no current material, or no row of it, the highlight is cleared.
void TMatEdit::showListSelection() {
    // The row of the material on the form, or none.
    m_showing = true;
    const std::optional<int> id = m_session.currentId();
    int found = -1;
    for (int row = 0; id && row < m_list->rowCount(); ++row)
        if (m_list->item(row, 0) && m_list->item(row, 0)->data(Qt::UserRole).toInt() == *id) found = row;
    if (found >= 0) {
        m_list->setCurrentCell(found, 0);
    } else {
        m_list->clearSelection();
        m_list->setCurrentCell(-1, -1);
    }
    m_showing = false;
}

bool TMatEdit::keepOrDiscard() {
    return !isModified() || confirm(QStringLiteral("Materiál má neuložené změny. Zahodit je?"));
}

bool TMatEdit::OpenMaterial(int id) {
    if (!keepOrDiscard()) {
        showListSelection();
        return false;
    }
    // A material deleted by someone else since the list was loaded gives a warning and a fresh
    // list.
    if (!m_session.open(id)) {
        warning(QStringLiteral("Materiál v databázi už není."));
        RefreshList();
        return false;
    }
    showMaterial();
    return true;
}

void TMatEdit::NewMaterial() {
    if (!keepOrDiscard()) return;
    m_session.newMaterial();
    showMaterial();
}

void TMatEdit::CopyMaterial() {
    // Only a material that has an id, meaning one already in the database, can be copied.
    if (!m_session.currentId()) {
        warning(QStringLiteral("Nejprve vyberte uložený materiál."));
        return;
    }
    if (!keepOrDiscard()) return;
    m_session.copyLoaded();
    RefreshList();
    showMaterial();
}

void TMatEdit::DeleteMaterial() {
    const std::optional<Material>& loaded = m_session.loaded();
    // A new, unsaved material has no id, so there is nothing to delete.
    if (!loaded || !loaded->id) return;
    const QString question = QStringLiteral("Smazat materiál „%1“ i s jeho teplotami (%2)?")
                                 .arg(loaded->nazev)
                                 .arg(loaded->temperatures.size());
    if (!confirm(question)) return;
    try {
        // Only SaveRefused is caught here. Any other error goes on to guarded.
        m_session.removeLoaded();
    } catch (const SaveRefused& e) {
        warning(e.message());
        return;
    }
    RefreshList();
    showMaterial();
}

void TMatEdit::ImportMaterial() {
    // Asked first, because an applied import replaces the form.
    if (!keepOrDiscard()) return;
    const QString path = ui().openFileName(QDir::currentPath(), QStringLiteral("Materiál JSON (*.json)"));
    if (path.isEmpty()) return;
    const Outcome<MaterialSession::Import> prepared = m_session.prepareImport(path);
    if (!prepared) {
        warning(prepared.text());
        return;
    }
    const MaterialSession::Import& import = *prepared;
    // Declining the replacement changes nothing on the form.
    if (import.replaces &&
        !confirm(QStringLiteral("Materiál „%1“ v databázi už je. Nahradit jeho hodnoty importovanými?")
                     .arg(import.material.nazev)))
        return;
    // Similar names only warn. The import goes on after each one.
    for (const QString& similar : import.similar)
        warning(
            QStringLiteral("V databázi je materiál „%1“, jehož název se od „%2“ liší jen velikostí písmen, "
                           "diakritikou nebo mezerami.")
                .arg(similar, import.material.nazev));
    m_session.applyImport(import);
    showMaterial();
}

void TMatEdit::ExportMaterial() {
    // What the form shows, as it would be saved.
    if (const Checked savable = m_session.savable(); !savable) {
        warning(QStringLiteral("Materiál nelze exportovat:\r") + savable.text());
        return;
    }
    const Material m = m_session.edited();
    if (const Checked refused = exportable(m); !refused) {
        warning(refused.text());
        return;
    }
    // The suggested file is the material's name with .json in the current directory.
    const QString path = ui().saveFileName(QDir::currentPath(), m.nazev + QStringLiteral(".json"),
                                           QStringLiteral("Materiál JSON (*.json)"));
    if (path.isEmpty()) return;
    if (const Checked written = writeWholeFile(path, materialJson(m)); !written)
        errorBox(QStringLiteral("Soubor nebyl uložen.\r") + path + QStringLiteral(": ") + written.text());
}

// An empty function hides the button again.
void TMatEdit::setPressEditor(std::function<void()> open) {
    m_openPresses = std::move(open);
    m_pressButton->setVisible(bool(m_openPresses));
}

void TMatEdit::OpenPresses() {
    if (m_openPresses) m_openPresses();
}

void TMatEdit::setToolMaterialEditor(std::function<void()> open) {
    m_openToolMaterials = std::move(open);
    m_toolButton->setVisible(bool(m_openToolMaterials));
}

void TMatEdit::OpenToolMaterials() {
    if (m_openToolMaterials) m_openToolMaterials();
}

bool TMatEdit::SaveMaterial() {
    if (const Checked savable = m_session.savable(); !savable) {
        warning(QStringLiteral("Materiál nebyl uložen:\r") + savable.text());
        return false;
    }
    // Every refusal before any question.
    if (const Checked free = m_session.nameFree(); !free) {
        warning(free.text());
        return false;
    }
    const QStringList warned = m_session.saveWarnings();
    if (!warned.isEmpty() && !confirm(warned.join(QLatin1Char('\r')) + QStringLiteral("\rUložit přesto?")))
        return false;
    try {
        m_session.save();
    } catch (const SaveRefused& e) {
        warning(e.message()); // the form keeps the user's values
        RefreshList();
        return false;
    } catch (const OutcomeUnknown& e) {
        // Whether the write happened is not known, so the message does not say it failed.
        errorBox(errorDisplayText(e.message())); // not "nebyl uložen": nobody knows
        return false;
    } catch (const DatabaseError& e) {
        errorBox(QStringLiteral("Materiál nebyl uložen.\r") + errorDisplayText(e.message()));
        return false;
    }
    RefreshList();
    showMaterial();
    QString saved = QStringLiteral("Materiál „%1“ byl uložen.").arg(m_session.edited().nazev);
    // A material with curves in a database that cannot keep them is still saved, and the user is
    // told the curves were left out.
    if (!m_session.edited().curves.isEmpty() && !m_session.keepsCurves())
        saved +=
            QStringLiteral("\rNaměřené křivky se neuložily: databáze nemá tabulku krivky (příkaz, který ji "
                           "přidá, je v README).");
    information(saved);
    return true;
}

bool TMatEdit::LoadCurve() {
    if (!m_session.chosen()) {
        warning(QStringLiteral("Nejprve vyberte teplotu."));
        return false;
    }
    const QString path = ui().openFileName(
        QDir::currentPath(), QStringLiteral("Naměřené body (*.txt *.csv *.dat);;Všechny soubory (*)"));
    if (path.isEmpty()) return false;
    // The file is read only up to the size limit for point files. The file name then goes with the
    // curve as its source.
    const Outcome<QByteArray> file = readFile(path, fit::MaxPointsFileSize);
    if (!file) {
        warning(file.text());
        return false;
    }
    return takeCurve(*file, QFileInfo(path).fileName());
}

bool TMatEdit::PasteCurve(const QString& text) {
    if (!m_session.chosen()) {
        warning(QStringLiteral("Nejprve vyberte teplotu."));
        return false;
    }
    // Pasted text is parsed as UTF-8 bytes, the same as a file, with the clipboard as its source.
    return takeCurve(text.toUtf8(), ClipboardSource);
}

bool TMatEdit::takeCurve(const QByteArray& bytes, const QString& source) {
    // If parsing fails, the session's curve is left as it was.
    const Outcome<QList<fit::Point>> read = fit::readPoints(bytes);
    if (!read) {
        warning(read.text());
        return false;
    }
    m_session.setCurve(*read, source);
    showFits();
    replot();
    return true;
}

void TMatEdit::FitCurve() {
    // The fits and plots are redrawn even when the fit is refused.
    if (const Checked fitted = m_session.fitCurve(); !fitted) warning(fitted.text());
    showFits();
    replot();
}

void TMatEdit::tickFit(int row, bool ticked) {
    // A row outside the list does nothing.
    if (QListWidgetItem* item = m_fits->item(row)) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TMatEdit::TakeFits() {
    m_session.takeTickedFits();
    showTemperature();
}

void TMatEdit::AddTemperature(int temperature, bool copyChosen) {
    // A refused temperature changes nothing on screen.
    if (const Checked added = m_session.addTemperature(temperature, copyChosen); !added) {
        warning(added.text());
        return;
    }
    showTemperatures();
    showTemperature();
}

void TMatEdit::DeleteTemperature() {
    const Data* d = m_session.chosen();
    // Without a chosen temperature there is nothing to delete.
    if (!d) return;
    if (!confirm(QStringLiteral("Smazat teplotu %1 °C?").arg(d->teplo))) return;
    m_session.removeChosenTemperature();
    showTemperatures();
    showTemperature();
}

void TMatEdit::SelectTemperature(int row) {
    m_session.choose(row);
    showTemperature();
}

void TMatEdit::TypeField(const QString& field, const QString& text) {
    // An unknown field name does nothing. Otherwise the text is put in the edit and applied as the
    // form's own change would be.
    QLineEdit* e = m_fields.value(field);
    if (!e) return;
    e->setText(text);
    applyField(field, text, e);
}

void TMatEdit::applyField(const QString& field, const QString& text, QLineEdit* edit) {
    // The edit is marked when the session finds the field invalid. Only fields that are not
    // material fields change the curves, so only those replot.
    m_session.setField(field, text);
    markInvalid(edit, !m_session.fieldValid(field));
    if (field == u"teplo") showTemperatures(); // its caption, and its place in the order
    if (!isMaterialField(field)) replot();
}

void TMatEdit::closeEvent(QCloseEvent* e) {
    // Closing asks only when there are unsaved changes. A "No" keeps the window open.
    if (isModified() && !confirm(QStringLiteral("Materiál má neuložené změny. Zavřít bez uložení?")))
        e->ignore();
    else
        e->accept();
}

} // namespace prolis::edit
