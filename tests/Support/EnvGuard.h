/*
 * Records each variable's previous state before changing it, then replays the records when the
 * guard is destroyed.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace orvane::test {

// Sets environment variables for the life of a test and puts the old values
// back afterwards.
class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard()
    {
        // Newest first, so the oldest record wins: a variable at A, set to B and then C, goes back
        // to B, then A.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }

    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }

private:
    void remember(const char* name)
    {
        // nullopt marks a variable that did not exist, as distinct from one set to an empty value.
        m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

} // namespace orvane::test
