#pragma once
// MatEdit's small tables of named rows (the presses, the tool steels): the
// list and the form of one row, with Nový, Kopie, Smazat and Uložit by the
// rules of the materials (one transaction, changed or deleted meanwhile
// refused, names exact).
#include "TableStore.h"

#include <QDialog>
#include <QList>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace prolis::edit {

struct RowField {
    QString column;      // the object name of its control
    QString caption;     // "Jmenovitá síla [kN]"
    QStringList choices; // a whole number chosen from these (0, 1, …); empty: a typed number
};

struct RowDialogTexts {
    QString objectName, title, listName; // "Lisy", "MatEdit – lisy", "SeznamLisu"
    QList<RowField> fields;              // in the order of the table's number columns
    QString note;
    QString notSaved;                 // "Lis nebyl uložen"
    QString saved;                    // "Lis „%1“ byl uložen."
    QString askDelete;                // "Smazat lis „%1“?"
    QString unsaved;                  // "Změny lisu „%1“ nebyly uloženy. Zahodit je?"
    QString chooseToCopy;             // "Vyberte lis, který se má zkopírovat."
    QString copyFailed, deleteFailed; // "Kopie lisu nebyla uložena.", "Lis nebyl smazán."
    QString noTable;
    std::function<Checked(const TableRow&)> check;
};
RowDialogTexts pressDialog();
RowDialogTexts toolMaterialDialog();

class TRowsDialog : public QDialog {
    Q_OBJECT
public:
    TRowsDialog(TableStore& store, RowDialogTexts texts, QWidget* parent = nullptr);

    void RefreshList();
    // Shows row `index` of the list (after asking about unsaved changes).
    bool OpenRow(int index);
    void NewRow();
    void CopyRow();
    void DeleteRow();
    // Saves the form; true when written.
    bool SaveRow();

    // The form as typed: refused naming the first field that is no number.
    Outcome<TableRow> formRow() const;
    bool isModified() const;
    const QList<TableRow>& rows() const { return m_rows; }

protected:
    void reject() override;

private:
    void showRow(const TableRow& r);
    bool keepOrDiscard();
    void selectNamed(const QString& name);

    TableStore& m_store;
    RowDialogTexts m_texts;
    QList<TableRow> m_rows;
    std::optional<TableRow> m_loaded; // none: a new row
    TableRow m_shown;                 // what the form showed when opened
    bool m_hasTable = false;
    bool m_showing = false;
    QListWidget* m_list;
    QLineEdit* m_nazev;
    QList<QWidget*> m_fields; // a QLineEdit or a QComboBox each
};

} // namespace prolis::edit
