// MatEdit's question for the account that may write the database.
#include "AccountDialog.h"

#include "widgets/UiServices.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace prolis::edit {

// Fields, layout and buttons are parented to the dialog on the stack, which deletes them on
// return; their texts are read before that.
Outcome<Account> askAccount(QWidget* parent, const QString& user) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("MatEdit – přihlášení"));
    auto* form = new QFormLayout(&dialog);
    auto* userEdit = new QLineEdit(user);
    userEdit->setObjectName(QStringLiteral("Uzivatel"));
    auto* passwordEdit = new QLineEdit;
    passwordEdit->setObjectName(QStringLiteral("Heslo"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Uživatel s právem zápisu"), userEdit);
    form->addRow(QStringLiteral("Heslo"), passwordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (user.isEmpty() ? userEdit : passwordEdit)->setFocus();
    // Any result other than Accepted, such as closing the window, counts as cancelling.
    if (ui().execModal(&dialog) != QDialog::Accepted)
        return refusal(Refusal::Cancelled, QStringLiteral("Přihlášení zrušeno."));
    return Account{userEdit->text(), passwordEdit->text()};
}

} // namespace prolis::edit
