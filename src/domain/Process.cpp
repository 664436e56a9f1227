/*
 * Builds the field rules of a record from its field names and the exceptions, copies a unit's
 * whole history into one list, and finds a part's text by the name of its field.
 */
#include "Process.h"

namespace prolis::proc {

PartTable partTable(const char* key, const QList<const char*>& fields, const QList<FieldRule>& rules) {
    PartTable t{key, {}};
    for (const char* name : fields) {
        FieldRule rule{name};
        for (const FieldRule& r : rules)
            if (QLatin1String(r.name) == QLatin1String(name)) rule = r;
        t.fields.append(rule);
    }
    return t;
}

QList<Calculation> Unit::all() const {
    QList<Calculation> list;
    list.reserve(size());
    for (int i = 0; i < size(); ++i)
        list << at(i);
    return list;
}

QString Calculation::text(int part, const char* field, const QList<PartTable>& tables) const {
    if (part < 0 || part >= parts.size() || part >= tables.size()) return {};
    const QList<FieldRule>& fields = tables[part].fields;
    for (qsizetype i = 0; i < fields.size() && i < parts[part].size(); ++i)
        if (QLatin1String(fields[i].name) == QLatin1String(field)) return parts[part][i];
    return {};
}

} // namespace prolis::proc
