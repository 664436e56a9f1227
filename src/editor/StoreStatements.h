#pragma once
// The statements of the material store on the editor's connection: the
// tables' columns and values as the record fills them, one statement after
// another bounded in time, and the failures told in the user's words (with
// the server's own after them), those that trying again may mend apart.
#include "core/Errors.h"
#include "db/MaterialDb.h"
#include "domain/Data.h"
#include "domain/DataFields.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace prolis::edit::statements {

// Every combination of a material (its temperatures with their constants),
// lowest temperature first.
extern const QString Combinations;

// The columns of a table the record fills, and their values.
QStringList columnsOf(DataTable t);
QList<QVariant> valuesOf(DataTable t, const Data& d);
QString insertInto(DataTable t);
// The material row's columns as the listing and the loading read them.
const QString& materialColumns();
// A material row read strictly (a value that is no number is refused).
Data materialRowOf(const QSqlRecord& r);

// A write that met another one (a deadlock or a cluster's certification
// failure, a lock wait given up, a key taken meanwhile): the whole
// transaction may succeed when tried again.
class WriteConflict : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A connection that was found cut before a transaction sent anything (a
// node's connections can be cut when the cluster's membership changes).
class CutBeforeStart : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// COMMIT was sent and its answer never came: the server may have committed
// or not (a server that stalled at that moment commits when it goes on).
class CommitLost : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// What a failed statement means for the user, in Czech, the server's own
// words after it: no right to write, the connection cut, another writer,
// a key taken, or refused.
QString failureText(const QSqlError& e);
// Whether a server error code says the connection is gone.
bool connectionCut(const QString& code);
// Whether trying the whole transaction again may help.
bool conflict(const QSqlError& e);
// Raises the failure of a statement: WriteConflict when trying again may
// help, else DatabaseError.
[[noreturn]] void raiseFailure(const QSqlError& e);

// One statement on the editor's connection, bounded in time; a failure
// raises DatabaseError saying why (WriteConflict when trying again may help).
QSqlQuery run(MaterialConnection& c, const QString& sql, const QList<QVariant>& params = {});

} // namespace prolis::edit::statements
