/*
 * Edits the rows of a simple table, presses or tool materials, where each row is a name plus one
 * number per field. pressDialog and toolMaterialDialog supply the texts, the field columns and the
 * check a row must pass before it is saved, and TRowsDialog builds its form from them. The list
 * widget mirrors m_rows as read from the store. m_loaded is the row the form was opened from, or
 * empty for a new row, and m_shown holds the values as last shown, so isModified compares the form
 * against m_shown. Each button action runs inside guarded, and each change of row first goes
 * through keepOrDiscard.
 */
#include "U_Radky.h"

#include "PressStore.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "widgets/UiServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace prolis::edit {

// The type field is a combo of the two press types and stores the chosen index, 0 or 1; every
// other field is a number edit. The fields follow the order of the values in a row.
RowDialogTexts pressDialog() {
    RowDialogTexts s;
    s.objectName = QStringLiteral("Lisy");
    s.title = QStringLiteral("MatEdit – lisy");
    s.listName = QStringLiteral("SeznamLisu");
    s.fields = {{QStringLiteral("typ"), QStringLiteral("Typ"), {press::typeName(0), press::typeName(1)}},
                {QStringLiteral("sila"), QStringLiteral("Jmenovitá síla [kN]"), {}},
                {QStringLiteral("zdvih"), QStringLiteral("Zdvih [mm]"), {}},
                {QStringLiteral("jmenovita_draha"), QStringLiteral("Jmenovitá dráha nad DÚ [mm]"), {}},
                {QStringLiteral("ojnice"), QStringLiteral("Délka ojnice [mm] (0 neudána)"), {}},
                {QStringLiteral("energie"), QStringLiteral("Energie zdvihu [J] (0 neudána)"), {}}};
    s.note = QStringLiteral("Čísla s desetinnou čárkou. Jmenovitá dráha a ojnice platí pro klikový lis.");
    s.notSaved = QStringLiteral("Lis nebyl uložen");
    s.saved = QStringLiteral("Lis „%1“ byl uložen.");
    s.askDelete = QStringLiteral("Smazat lis „%1“?");
    s.unsaved = QStringLiteral("Změny lisu „%1“ nebyly uloženy. Zahodit je?");
    s.chooseToCopy = QStringLiteral("Vyberte lis, který se má zkopírovat.");
    s.copyFailed = QStringLiteral("Kopie lisu nebyla uložena.");
    s.deleteFailed = QStringLiteral("Lis nebyl smazán.");
    s.noTable = MsgNoPressTable;
    // The form's row is turned into a press and checked; SaveRow refuses the row when this check
    // fails.
    s.check = [](const TableRow& r) { return press::checkPress(pressOf(r)); };
    return s;
}

RowDialogTexts toolMaterialDialog() {
    RowDialogTexts s;
    s.objectName = QStringLiteral("NastrojoveMaterialy");
    s.title = QStringLiteral("MatEdit – nástrojové materiály");
    s.listName = QStringLiteral("SeznamMaterialu");
    // All three fields have no choices, so each becomes a line edit.
    s.fields = {{QStringLiteral("e_modul"), QStringLiteral("Modul pružnosti E [MPa]"), {}},
                {QStringLiteral("poisson"), QStringLiteral("Poissonovo číslo ν"), {}},
                {QStringLiteral("dovolene_napeti"), QStringLiteral("Dovolené napětí [MPa]"), {}}};
    s.note = QStringLiteral(
        "Čísla s desetinnou čárkou. Dovolené napětí je ekvivalentní napětí, které dílna pro tuto "
        "ocel při její tvrdosti připouští.");
    s.notSaved = QStringLiteral("Nástrojový materiál nebyl uložen");
    s.saved = QStringLiteral("Nástrojový materiál „%1“ byl uložen.");
    s.askDelete = QStringLiteral("Smazat nástrojový materiál „%1“?");
    s.unsaved = QStringLiteral("Změny nástrojového materiálu „%1“ nebyly uloženy. Zahodit je?");
    s.chooseToCopy = QStringLiteral("Vyberte materiál, který se má zkopírovat.");
    s.copyFailed = QStringLiteral("Kopie materiálu nebyla uložena.");
    s.deleteFailed = QStringLiteral("Nástrojový materiál nebyl smazán.");
    s.noTable = MsgNoToolMaterialTable;
    s.check = [](const TableRow& r) { return tools::checkToolMaterial(toolMaterialOf(r)); };
    return s;
}

TRowsDialog::TRowsDialog(TableStore& store, RowDialogTexts texts, QWidget* parent)
    : QDialog(parent), m_store(store), m_texts(std::move(texts)) {
    setObjectName(m_texts.objectName);
    setWindowTitle(m_texts.title);
    resize(720, 420);
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget;
    m_list->setObjectName(m_texts.listName);
    m_list->setMinimumWidth(240);
    left->addWidget(m_list);
    auto* listButtons = new QGridLayout;
    // Each button runs its handler inside guarded, the same wrapper the constructor and the list
    // selection use.
    const auto button = [this](const QString& text, const char* name, std::function<void()> handler) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
        return b;
    };
    listButtons->addWidget(button(QStringLiteral("&Nový"), "Novy", [this] { NewRow(); }), 0, 0);
    listButtons->addWidget(button(QStringLiteral("&Kopie"), "Kopie", [this] { CopyRow(); }), 0, 1);
    listButtons->addWidget(button(QStringLiteral("&Smazat"), "Smazat", [this] { DeleteRow(); }), 0, 2);
    listButtons->addWidget(button(QStringLiteral("&Uložit"), "Ulozit", [this] { SaveRow(); }), 1, 0);
    listButtons->addWidget(button(QStringLiteral("&Zavřít"), "Zavrit", [this] { reject(); }), 1, 2);
    left->addLayout(listButtons);
    columns->addLayout(left, 1);

    auto* form = new QFormLayout;
    m_nazev = new QLineEdit;
    m_nazev->setObjectName(QStringLiteral("nazev"));
    m_nazev->setMaxLength(255);
    form->addRow(QStringLiteral("Název"), m_nazev);
    for (const RowField& f : m_texts.fields) {
        QWidget* w = nullptr;
        if (f.choices.isEmpty()) {
            w = new QLineEdit;
        } else {
            auto* box = new QComboBox;
            box->addItems(f.choices);
            w = box;
        }
        w->setObjectName(f.column);
        form->addRow(f.caption, w);
        m_fields << w;
    }
    auto* note = new QLabel(m_texts.note);
    note->setWordWrap(true);
    form->addRow(note);
    columns->addLayout(form, 1);

    // Row changes made by code set m_showing, and row −1 of a cleared list is ignored, so only the
    // user's choice opens a row.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing || row < 0) return;
        guarded([this, row] { OpenRow(row); });
    });
    guarded([this] {
        // Without the table a message is shown and every button but Zavřít is disabled. m_hasTable
        // false also makes isModified false, so closing does not ask about changes.
        m_hasTable = m_store.hasTable();
        if (!m_hasTable) {
            information(m_texts.noTable);
            for (QWidget* w : findChildren<QPushButton*>())
                w->setEnabled(w->objectName() == QLatin1String("Zavrit"));
            return;
        }
        // With the table, the first row is shown, or an empty new row when there are no rows.
        RefreshList();
        if (m_rows.isEmpty())
            NewRow();
        else
            selectNamed(m_rows.first().nazev);
    });
}

void TRowsDialog::RefreshList() {
    // m_rows is replaced by the store's list and the widget is rebuilt in the same order, so
    // widget row i is m_rows[i]; the selection is left to the caller.
    m_rows = m_store.list();
    m_showing = true;
    m_list->clear();
    for (const TableRow& r : m_rows)
        m_list->addItem(r.nazev);
    m_showing = false;
}

// Selects and loads the first row with that name; a name that is not found changes nothing,
// m_loaded included.
void TRowsDialog::selectNamed(const QString& name) {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].nazev == name) {
            m_showing = true;
            m_list->setCurrentRow(static_cast<int>(i));
            m_showing = false;
            m_loaded = m_rows[i];
            showRow(m_rows[i]);
            return;
        }
}

void TRowsDialog::showRow(const TableRow& r) {
    m_nazev->setText(r.nazev);
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // A missing value reads as 0. A combo takes the value truncated and clamped to its
        // choices, so 1,7 selects index 1 and 5 selects the last choice.
        const double v = r.values.value(i);
        if (auto* box = qobject_cast<QComboBox*>(m_fields[i]))
            box->setCurrentIndex(std::clamp(static_cast<int>(v), 0, box->count() - 1));
        else
            static_cast<QLineEdit*>(m_fields[i])->setText(formatGeneral(v));
    }
    m_shown = r;
    // m_shown is padded or cut to the field count, so that isModified compares lists of the same
    // length.
    m_shown.values.resize(m_fields.size());
}

// An empty number field counts as 0, and the first text that is not a number refuses the whole
// row, naming that field's caption. The id is the loaded row's, or 0 for a new row.
Outcome<TableRow> TRowsDialog::formRow() const {
    TableRow r;
    r.id = m_loaded ? m_loaded->id : 0;
    r.nazev = m_nazev->text();
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (auto* box = qobject_cast<QComboBox*>(m_fields[i])) {
            r.values << box->currentIndex();
            continue;
        }
        const QString text = static_cast<QLineEdit*>(m_fields[i])->text().trimmed();
        const Outcome<double> v = text.isEmpty() ? Outcome<double>(0.0) : numberFromText(text);
        if (!v)
            return refusal(Refusal::Invalid, QStringLiteral("%1: „%2“ není číslo (desetinná čárka: „1,5“).")
                                                 .arg(m_texts.fields[i].caption, text));
        r.values << *v;
    }
    return r;
}

bool TRowsDialog::isModified() const {
    if (!m_hasTable) return false;
    const Outcome<TableRow> r = formRow();
    // A form that cannot be read as a row counts as modified, so the user is asked before it is
    // lost. The id is copied into the comparison so that only the name and the values decide.
    if (!r) return true;
    TableRow shown = m_shown;
    shown.id = r->id;
    return *r != shown;
}

bool TRowsDialog::keepOrDiscard() {
    if (!isModified()) return true;
    return confirm(m_texts.unsaved.arg(m_nazev->text()));
}

bool TRowsDialog::OpenRow(int index) {
    if (index < 0 || index >= m_rows.size()) return false;
    // Choosing the row already open, with no changes, does nothing more.
    if (m_loaded && m_loaded->id == m_rows[index].id && !isModified()) return true;
    if (!keepOrDiscard()) {
        // Back to the row on the form.
        m_showing = true;
        int current = -1;
        // The list goes back to the loaded row, or to −1 when that row is new or no longer listed,
        // with m_showing set so that OpenRow is not called again.
        for (qsizetype i = 0; m_loaded && i < m_rows.size(); ++i)
            if (m_rows[i].id == m_loaded->id) current = static_cast<int>(i);
        m_list->setCurrentRow(current);
        m_showing = false;
        return false;
    }
    m_loaded = m_rows[index];
    showRow(m_rows[index]);
    return true;
}

void TRowsDialog::NewRow() {
    if (!keepOrDiscard()) return;
    // Clearing m_loaded makes the next save an insert; the form then shows an empty name and
    // zeros.
    m_loaded.reset();
    m_showing = true;
    m_list->setCurrentRow(-1);
    m_showing = false;
    showRow(TableRow{0, QString(), QList<double>(m_fields.size(), 0.0)});
    m_nazev->setFocus();
}

void TRowsDialog::CopyRow() {
    if (!m_loaded) {
        warning(m_texts.chooseToCopy);
        return;
    }
    if (!keepOrDiscard()) return;
    int id = 0;
    try {
        // The copy is made from the row as loaded from the store, not from the form; any unsaved
        // changes were asked about just before.
        id = m_store.duplicate(*m_loaded);
    } catch (const SaveRefused& e) {
        warning(e.message());
        return;
    } catch (const DatabaseError& e) {
        errorBox(m_texts.copyFailed + QStringLiteral("\r") + errorDisplayText(e.message()));
        return;
    }
    RefreshList();
    // The id the store returned finds the copy in the refreshed list, and the copy is then
    // selected by its name.
    for (const TableRow& r : m_rows)
        if (r.id == id) selectNamed(r.nazev);
}

void TRowsDialog::DeleteRow() {
    if (!m_loaded) return;
    if (!confirm(m_texts.askDelete.arg(m_loaded->nazev))) return;
    try {
        m_store.remove(*m_loaded);
    } catch (const SaveRefused& e) {
        // A refused delete still reloads the list and leaves m_loaded as it was.
        warning(e.message());
        RefreshList();
        return;
    } catch (const DatabaseError& e) {
        errorBox(m_texts.deleteFailed + QStringLiteral("\r") + errorDisplayText(e.message()));
        return;
    }
    m_loaded.reset();
    RefreshList();
    // The first remaining row is shown, or an empty form when none remain; m_loaded is already
    // cleared, so that empty form saves as a new row.
    if (m_rows.isEmpty())
        showRow(TableRow{0, QString(), QList<double>(m_fields.size(), 0.0)});
    else
        selectNamed(m_rows.first().nazev);
}

bool TRowsDialog::SaveRow() {
    const Outcome<TableRow> r = formRow();
    // A row that cannot be read, or that fails the check, is refused with its reason before
    // anything is written. m_loaded tells the store whether to update a row or insert one.
    const Checked ok = r ? m_texts.check(*r) : Checked(r.refusal());
    if (!ok) {
        warning(m_texts.notSaved + QStringLiteral(":\r") + ok.text());
        return false;
    }
    try {
        m_store.save(m_loaded, *r);
    } catch (const DeletedMeanwhile& e) {
        warning(e.message());
        m_loaded.reset(); // saved again, it is inserted as new
        RefreshList();
        return false;
    } catch (const SaveRefused& e) {
        warning(e.message()); // the form keeps the user's values
        return false;
    } catch (const OutcomeUnknown& e) {
        // Only the error text is shown here, without the "not saved" line, and the form stays as
        // it is.
        errorBox(errorDisplayText(e.message()));
        return false;
    } catch (const DatabaseError& e) {
        errorBox(m_texts.notSaved + QStringLiteral(".\r") + errorDisplayText(e.message()));
        return false;
    }
    RefreshList();
    // Selecting by name sets m_loaded and m_shown to the stored row, so the form no longer counts
    // as modified.
    selectNamed(r->nazev);
    information(m_texts.saved.arg(r->nazev));
    return true;
}

void TRowsDialog::reject() {
    // Esc, the Zavřít button and closing the window all come through here; choosing to keep
    // unsaved changes keeps the dialog open.
    if (!keepOrDiscard()) return;
    QDialog::reject();
}

} // namespace prolis::edit
