/*
 * Turns an events_and_failures row into a model and the model into an export row. columns() picks
 * the keys of toMap that get a header and sets their order, so the keys in both must match; id and
 * isFailure are in the map without a header.
 */
#include "app/core/models/events_and_failures_model.h"

#include "app/core/data/utils/sql_value_text.h"

EventsAndFailuresModel EventsAndFailuresModel::fromSQLite(const SqlRow &row)
{
    EventsAndFailuresModel model;
    // A null id leaves the optional empty; toInt alone would turn it into 0, which looks like a
    // real id.
    if (const QVariant id = row.value(QStringLiteral("id")); !id.isNull())
        model.id = id.toInt();
    if (const QVariant created = row.value(QStringLiteral("created_at")); !created.isNull())
        model.createdAt = SqlValueText::parseDateTime(created.toString());
    model.eventDescription = row.value(QStringLiteral("event_description")).toString();
    model.alertDescription = row.value(QStringLiteral("alert_description")).toString();
    const QVariant failure = row.value(QStringLiteral("is_failure"));
    // The type is tested first because a QVariant holding the boolean true also converts to the
    // text "true", and that must not count as a failure here.
    model.isFailure = failure.typeId() == QMetaType::QString && failure.toString() == QLatin1String("true");
    return model;
}

QVariantMap EventsAndFailuresModel::toMap() const
{
    // An absent id is exported as a null value, an absent time as an empty text.
    return {
        {QStringLiteral("id"), id ? QVariant(*id) : QVariant()},
        {QStringLiteral("createdAt"),
         createdAt ? createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString()},
        {QStringLiteral("eventDescription"), eventDescription},
        {QStringLiteral("alertDescription"), alertDescription},
        {QStringLiteral("isFailure"), isFailure},
    };
}

const QList<QPair<QString, QString>> &EventsAndFailuresModel::columns()
{
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("createdAt"), QStringLiteral("Data & Hora")},
        {QStringLiteral("eventDescription"), QStringLiteral("Evento")},
        {QStringLiteral("alertDescription"), QStringLiteral("Alerta")},
    };
    return list;
}
