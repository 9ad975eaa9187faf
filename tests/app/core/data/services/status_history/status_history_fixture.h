/*
 * Gives tests a status_history table they fill row by row and read back through the load service,
 * as a page of models or a bare list of ids. Rows go in by plain SQL on the same temporary
 * database the service works on, so the ids `add` returns can be compared directly with those
 * `ids` takes from a response.
 */
#pragma once

#include "app/core/data/services/status_history/load_status_history_service.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

#include <QSet>

// A status_history table filled row by row with chosen readings and times.
class StatusHistoryFixture : public ::testing::Test
{
protected:
    struct Row {
        double inputVoltage = 220;
        int power = 40;
        double frequency = 60;
        double batteryCharge = 100;
        double temperature = 40;
        int status = 0;
        QString createdAt = QStringLiteral("2024-05-01 10:00:00");
    };

    int add(const Row &row)
    {
        // Seven values bind in placeholder order; output and battery voltage are fixed at 220 and
        // 27.2.
        return static_cast<int>(db.insert(
            QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
                           "battery_voltage, temperature, status, created_at) VALUES (?, 220, ?, ?, ?, 27.2, ?, ?, ?)"),
            {row.inputVoltage, row.power, row.frequency, row.batteryCharge, row.temperature, row.status, row.createdAt}));
    }

    ListResponseModel<StatusModel> load(const QList<FilterQuery> &filters, int rowsPerPage = 100, int page = 1,
                                        bool isAsc = false, std::optional<QString> orderBy = std::nullopt)
    {
        return waitForTask(service.call(filters, rowsPerPage, page, isAsc, orderBy));
    }

    static QList<int> ids(const ListResponseModel<StatusModel> &response)
    {
        QList<int> list;
        // A model without an id shows up as -1 instead of shortening the list.
        for (const StatusModel &model : response.items)
            list.append(model.id.value_or(-1));
        return list;
    }

    TemporaryDatabase db;
    LoadStatusHistoryService service{*db.service};
};
