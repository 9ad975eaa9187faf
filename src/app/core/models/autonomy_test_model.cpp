/*
 * Maps one autonomy test from a database row to typed fields, and from there to a map of display
 * values. The row uses snake_case names and the map camelCase ones; columns() pairs some of the
 * map's keys with headings, so a key renamed in toMap() must be renamed there too.
 */
#include "app/core/models/autonomy_test_model.h"

#include "app/core/data/utils/sql_value_text.h"

AutonomyTestModel AutonomyTestModel::fromSQLite(const SqlRow &row)
{
    AutonomyTestModel model;
    // A NULL id stays empty, since toInt() would turn it into 0, which reads like a real id.
    if (const QVariant id = row.value(QStringLiteral("id")); !id.isNull())
        model.id = id.toInt();
    if (const QVariant created = row.value(QStringLiteral("created_at")); !created.isNull())
        model.createdAt = SqlValueText::parseDateTime(created.toString());
    model.duration = row.value(QStringLiteral("duration")).toString();
    model.testPerformed = row.value(QStringLiteral("test_performed")).toString();
    return model;
}

AutonomyTestModel AutonomyTestModel::copyWith(std::optional<QDateTime> newCreatedAt, std::optional<int> newId) const
{
    AutonomyTestModel copy = *this;
    // An empty argument keeps the copied value, so this method cannot clear a field.
    if (newCreatedAt)
        copy.createdAt = newCreatedAt;
    if (newId)
        copy.id = newId;
    return copy;
}

QVariantMap AutonomyTestModel::toMap() const
{
    return {
        {QStringLiteral("id"), id ? QVariant(*id) : QVariant()},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("testPerformed"), testPerformed},
        {QStringLiteral("createdAt"),
         createdAt ? createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString()},
    };
}

const QList<QPair<QString, QString>> &AutonomyTestModel::columns()
{
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("createdAt"), QStringLiteral("Data & Hora")},
        {QStringLiteral("duration"), QStringLiteral("Tempo de autonomia")},
        {QStringLiteral("testPerformed"), QStringLiteral("Teste realizado")},
    };
    return list;
}
