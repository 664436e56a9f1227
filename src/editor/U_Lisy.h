#pragma once
// MatEdit's presses: the list of the shop's presses and the form of one,
// with Nový, Kopie, Smazat and Uložit by the rules of the materials (one
// transaction, changed or deleted meanwhile refused, names exact).
#include "domain/Press.h"

#include <QDialog>
#include <QMap>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace prolis::edit {

class PressStore;

class TLisy : public QDialog {
    Q_OBJECT
public:
    explicit TLisy(PressStore& store, QWidget* parent = nullptr);

    void RefreshList();
    // Shows press `row` of the list (after asking about unsaved changes).
    bool OpenPress(int row);
    void NewPress();
    void CopyPress();
    void DeletePress();
    // Saves the form; true when written.
    bool SavePress();

    // The form as typed: refused naming the first field that is no number.
    Outcome<press::Press> formPress() const;
    bool isModified() const;
    const QList<press::Press>& presses() const { return m_presses; }

protected:
    void reject() override;

private:
    void showPress(const press::Press& p);
    bool keepOrDiscard();
    void selectNamed(const QString& name);

    PressStore& m_store;
    QList<press::Press> m_presses;
    std::optional<press::Press> m_loaded; // none: a new press
    press::Press m_shown;                 // what the form showed when opened
    bool m_hasTable = false;
    bool m_showing = false;
    QListWidget* m_list;
    QLineEdit* m_nazev;
    QComboBox* m_typ;
    QMap<QString, QLineEdit*> m_numbers; // by column name
};

} // namespace prolis::edit
