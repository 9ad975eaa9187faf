#pragma once

#include <QString>

#include <optional>

// The Oberix settings as the screen edits them. The port is shown only: the
// link always speaks to port 80, so it is never edited or stored.
struct OberixModel
{
    static constexpr int kPort = 80;

    bool isEnabled = false;
    QString domain;
    int port = kPort;
    QString accessKey;
    QString secretKey;
    QString trigger;
    QString source;

    static OberixModel empty() { return OberixModel(); }

    OberixModel copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<QString> domain = std::nullopt,
                         std::optional<QString> accessKey = std::nullopt,
                         std::optional<QString> secretKey = std::nullopt,
                         std::optional<QString> trigger = std::nullopt,
                         std::optional<QString> source = std::nullopt) const
    {
        OberixModel next = *this;
        next.isEnabled = isEnabled.value_or(this->isEnabled);
        next.domain = domain.value_or(this->domain);
        next.accessKey = accessKey.value_or(this->accessKey);
        next.secretKey = secretKey.value_or(this->secretKey);
        next.trigger = trigger.value_or(this->trigger);
        next.source = source.value_or(this->source);
        next.port = kPort;
        return next;
    }

    // The address and both keys are there: what signing in needs.
    bool hasConnection() const { return !domain.isEmpty() && !accessKey.isEmpty() && !secretKey.isEmpty(); }

    // For diagnostics: every field but the secret key's value.
    QString toString() const
    {
        return QStringLiteral("OberixModel(isEnabled: %1, domain: %2, port: %3, accessKey: %4, secretKey: %5, "
                              "trigger: %6, source: %7)")
            .arg(isEnabled ? QStringLiteral("true") : QStringLiteral("false"), domain, QString::number(port),
                 accessKey, secretKey.isEmpty() ? QStringLiteral("<empty>") : QStringLiteral("<hidden>"), trigger,
                 source);
    }

    bool operator==(const OberixModel &) const = default;
};
