#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A WHERE condition under construction: clauses that must all hold and the
// values bound to their placeholders, in order.
struct SqlCondition {
    QStringList clauses;
    QVariantList args;

    void add(const QString &clause, const QVariantList &values = {})
    {
        clauses.append(clause);
        args.append(values);
    }
    bool isEmpty() const { return clauses.isEmpty(); }
    // "" without clauses, otherwise " WHERE (a) AND (b) ...".
    QString whereClause() const
    {
        if (clauses.isEmpty())
            return {};
        return QStringLiteral(" WHERE (") + clauses.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    }
};

// A statement and its bound values.
struct SqlStatement {
    QString sql;
    QVariantList args;
};
