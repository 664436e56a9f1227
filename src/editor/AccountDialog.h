#pragma once
// MatEdit's question for the account that may write the database.
#include "core/Outcome.h"

#include <QString>

class QWidget;

namespace prolis::edit {

// The writing account and its password, asked for (the user prefilled from
// the settings); refused (Cancelled) when the user cancels.
struct Account {
    QString user, password;
};
Outcome<Account> askAccount(QWidget* parent, const QString& user);

} // namespace prolis::edit
