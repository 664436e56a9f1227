/*
 * A dialog that lists the presses from PressStore on the left and edits one of them on the right.
 * m_loaded holds the press as it was loaded and is empty for a new one. m_shown holds what the
 * form showed when it was opened, and isModified compares the form against it. m_showing is raised
 * whenever the code moves the list's current row itself, so the row-change handler does not open a
 * press in response. Every button and the first load run inside guarded.
 */
#include "U_Lisy.h"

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

namespace {
// One number field of the form: its database column, which also names its line edit and its key in
// m_numbers, and its UTF-8 caption.
struct NumberField {
    const char* column;
    const char* caption;
};
// The order here is the order of the form's rows and of the checks in formPress, so the first bad
// field reported is the highest one on the form.
const QList<NumberField>& numberFields() {
    static const QList<NumberField> fields{{"sila", "Jmenovitá síla [kN]"},
                                           {"zdvih", "Zdvih [mm]"},
                                           {"jmenovita_draha", "Jmenovitá dráha nad DÚ [mm]"},
                                           {"ojnice", "Délka ojnice [mm] (0 neudána)"},
                                           {"energie", "Energie zdvihu [J] (0 neudána)"}};
    return fields;
}
// Maps a column to its Press member by reference. Any column not matched above falls through to
// energie, so a column added to numberFields must be added here too.
double& member(press::Press& p, const QString& column) {
    if (column == QLatin1String("sila")) return p.sila;
    if (column == QLatin1String("zdvih")) return p.zdvih;
    if (column == QLatin1String("jmenovita_draha")) return p.jmenovitaDraha;
    if (column == QLatin1String("ojnice")) return p.ojnice;
    return p.energie;
}
} // namespace

TLisy::TLisy(PressStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("Lisy"));
    setWindowTitle(QStringLiteral("MatEdit – lisy"));
    resize(720, 420);
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("SeznamLisu"));
    m_list->setMinimumWidth(240);
    left->addWidget(m_list);
    auto* listButtons = new QGridLayout;
    // Each click runs its handler through guarded.
    const auto button = [this](const QString& text, const char* name, std::function<void()> handler) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { guarded(handler); });
        return b;
    };
    listButtons->addWidget(button(QStringLiteral("&Nový"), "Novy", [this] { NewPress(); }), 0, 0);
    listButtons->addWidget(button(QStringLiteral("&Kopie"), "Kopie", [this] { CopyPress(); }), 0, 1);
    listButtons->addWidget(button(QStringLiteral("&Smazat"), "Smazat", [this] { DeletePress(); }), 0, 2);
    listButtons->addWidget(button(QStringLiteral("&Uložit"), "Ulozit", [this] { SavePress(); }), 1, 0);
    listButtons->addWidget(button(QStringLiteral("&Zavřít"), "Zavrit", [this] { reject(); }), 1, 2);
    left->addLayout(listButtons);
    columns->addLayout(left, 1);

    auto* form = new QFormLayout;
    m_nazev = new QLineEdit;
    m_nazev->setObjectName(QStringLiteral("nazev"));
    m_nazev->setMaxLength(255);
    form->addRow(QStringLiteral("Název"), m_nazev);
    m_typ = new QComboBox;
    m_typ->setObjectName(QStringLiteral("typ"));
    m_typ->addItems({press::typeName(0), press::typeName(1)});
    form->addRow(QStringLiteral("Typ"), m_typ);
    for (const NumberField& f : numberFields()) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(f.column));
        form->addRow(QString::fromUtf8(f.caption), e);
        m_numbers.insert(QLatin1String(f.column), e);
    }
    auto* note = new QLabel(
        QStringLiteral("Čísla s desetinnou čárkou. Jmenovitá dráha a ojnice platí pro klikový lis."));
    note->setWordWrap(true);
    form->addRow(note);
    columns->addLayout(form, 1);

    // A current row of -1 comes from clearing the list and is ignored, as are the row changes the
    // code makes itself while m_showing is set.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing || row < 0) return;
        guarded([this, row] { OpenPress(row); });
    });
    m_typ->setCurrentIndex(0);
    // Without the table, m_hasTable stays false, so isModified is always false and closing never
    // asks. Only Zavřít stays enabled.
    guarded([this] {
        m_hasTable = m_store.hasTable();
        if (!m_hasTable) {
            information(MsgNoPressTable);
            for (QWidget* w : findChildren<QPushButton*>())
                w->setEnabled(w->objectName() == QLatin1String("Zavrit"));
            return;
        }
        RefreshList();
        if (m_presses.isEmpty())
            NewPress();
        else
            selectNamed(m_presses.first().nazev);
    });
}

// The list is rebuilt under m_showing so that clearing and refilling it opens nothing. m_loaded
// and the form are left as they were.
void TLisy::RefreshList() {
    m_presses = m_store.list();
    m_showing = true;
    m_list->clear();
    for (const press::Press& p : m_presses)
        m_list->addItem(p.nazev);
    m_showing = false;
}

// Picks the first exact match and makes it both loaded and shown. A name not in the list changes
// nothing.
void TLisy::selectNamed(const QString& name) {
    for (qsizetype i = 0; i < m_presses.size(); ++i)
        if (m_presses[i].nazev == name) {
            m_showing = true;
            m_list->setCurrentRow(static_cast<int>(i));
            m_showing = false;
            m_loaded = m_presses[i];
            showPress(m_presses[i]);
            return;
        }
}

void TLisy::showPress(const press::Press& p) {
    m_nazev->setText(p.nazev);
    m_typ->setCurrentIndex(p.typ == 1 ? 1 : 0);
    for (const NumberField& f : numberFields()) {
        // A copy, because member needs a non-const Press.
        press::Press copy = p;
        m_numbers[QLatin1String(f.column)]->setText(formatGeneral(member(copy, QLatin1String(f.column))));
    }
    // This is the baseline for isModified, so a freshly shown press is unmodified.
    m_shown = p;
}

// The id comes from m_loaded, or 0 for a new press. An empty field counts as 0. The first text
// that does not parse refuses the whole form, and the message carries that field's caption and
// text.
Outcome<press::Press> TLisy::formPress() const {
    press::Press p;
    p.id = m_loaded ? m_loaded->id : 0;
    p.nazev = m_nazev->text();
    p.typ = m_typ->currentIndex();
    for (const NumberField& f : numberFields()) {
        const QString text = m_numbers[QLatin1String(f.column)]->text().trimmed();
        const Outcome<double> v = text.isEmpty() ? Outcome<double>(0.0) : numberFromText(text);
        if (!v)
            return refusal(Refusal::Invalid, QStringLiteral("%1: „%2“ není číslo (desetinná čárka: „1,5“).")
                                                 .arg(QString::fromUtf8(f.caption), text));
        member(p, QLatin1String(f.column)) = *v;
    }
    return p;
}

bool TLisy::isModified() const {
    if (!m_hasTable) return false;
    const Outcome<press::Press> p = formPress();
    // Text that is not a number counts as a change, so the user is asked before it is thrown away.
    if (!p) return true;
    press::Press shown = m_shown;
    // The id is aligned so that only the edited fields are compared.
    shown.id = p->id;
    return *p != shown;
}

bool TLisy::keepOrDiscard() {
    if (!isModified()) return true;
    return confirm(QStringLiteral("Změny lisu „%1“ nebyly uloženy. Zahodit je?").arg(m_nazev->text()));
}

bool TLisy::OpenPress(int row) {
    if (row < 0 || row >= m_presses.size()) return false;
    // Clicking the press that is already open, with no changes, does nothing.
    if (m_loaded && m_loaded->id == m_presses[row].id && !isModified()) return true;
    if (!keepOrDiscard()) {
        // Back to the press on the form.
        m_showing = true;
        // When the user keeps the changes, the highlight goes back to the loaded press's row, or
        // to no row for a new press.
        int current = -1;
        for (qsizetype i = 0; m_loaded && i < m_presses.size(); ++i)
            if (m_presses[i].id == m_loaded->id) current = static_cast<int>(i);
        m_list->setCurrentRow(current);
        m_showing = false;
        return false;
    }
    m_loaded = m_presses[row];
    showPress(m_presses[row]);
    return true;
}

void TLisy::NewPress() {
    if (!keepOrDiscard()) return;
    m_loaded.reset();
    m_showing = true;
    m_list->setCurrentRow(-1);
    m_showing = false;
    // A default Press is also the new baseline, so an untouched new form is not modified.
    press::Press p;
    showPress(p);
    m_nazev->setFocus();
}

void TLisy::CopyPress() {
    if (!m_loaded) {
        warning(QStringLiteral("Vyberte lis, který se má zkopírovat."));
        return;
    }
    if (!keepOrDiscard()) return;
    try {
        // Duplicates the stored row of the loaded press, not the form. Any edits were discarded
        // just above.
        m_store.duplicate(*m_loaded);
    } catch (const SaveRefused& e) {
        warning(e.message());
        return;
    } catch (const DatabaseError& e) {
        errorBox(QStringLiteral("Kopie lisu nebyla uložena.\r") + errorDisplayText(e.message()));
        return;
    }
    const QString name = m_loaded->nazev;
    RefreshList();
    // Opens the first listed press that starts with "Kopie", ends with the original name and has a
    // larger id than the original. If none matches, the original stays on the form.
    for (const press::Press& p : m_presses)
        if (p.nazev.endsWith(name) && p.nazev.startsWith(QStringLiteral("Kopie")) && p.id > m_loaded->id) {
            selectNamed(p.nazev);
            break;
        }
}

void TLisy::DeletePress() {
    if (!m_loaded) return;
    if (!confirm(QStringLiteral("Smazat lis „%1“?").arg(m_loaded->nazev))) return;
    try {
        m_store.remove(*m_loaded);
    } catch (const SaveRefused& e) {
        warning(e.message());
        // The list is reloaded, but m_loaded stays as it was.
        RefreshList();
        return;
    } catch (const DatabaseError& e) {
        errorBox(QStringLiteral("Lis nebyl smazán.\r") + errorDisplayText(e.message()));
        return;
    }
    m_loaded.reset();
    RefreshList();
    // With no press left, the form is emptied while m_loaded is already reset, so a later save
    // inserts a new press.
    if (m_presses.isEmpty()) {
        showPress(press::Press{});
    } else {
        m_loaded = m_presses.first();
        selectNamed(m_presses.first().nazev);
    }
}

bool TLisy::SavePress() {
    const Outcome<press::Press> p = formPress();
    if (!p) {
        warning(QStringLiteral("Lis nebyl uložen:\r") + p.text());
        return false;
    }
    // Parsing comes first and the domain check second, so the check only ever sees numbers.
    if (const Checked ok = press::checkPress(*p); !ok) {
        warning(QStringLiteral("Lis nebyl uložen:\r") + ok.text());
        return false;
    }
    try {
        // An empty m_loaded makes this an insert. Otherwise the loaded row is what the store
        // compares against.
        m_store.save(m_loaded, *p);
    } catch (const DeletedMeanwhile& e) {
        warning(e.message());
        m_loaded.reset(); // saved again, it is inserted as new
        RefreshList();
        return false;
    } catch (const SaveRefused& e) {
        warning(e.message()); // the form keeps the user's values
        return false;
    } catch (const OutcomeUnknown& e) {
        errorBox(errorDisplayText(e.message()));
        return false;
    } catch (const DatabaseError& e) {
        errorBox(QStringLiteral("Lis nebyl uložen.\r") + errorDisplayText(e.message()));
        return false;
    }
    RefreshList();
    // Reloads m_loaded and m_shown from the fresh list by the saved name, so the form no longer
    // counts as modified.
    selectNamed(p->nazev);
    information(QStringLiteral("Lis „%1“ byl uložen.").arg(p->nazev));
    return true;
}

void TLisy::reject() {
    // Both Zavřít and Esc come here, so unsaved changes are asked about before the dialog closes.
    if (!keepOrDiscard()) return;
    QDialog::reject();
}

} // namespace prolis::edit
