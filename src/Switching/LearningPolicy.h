#pragma once

#include "Platform/NonCopyable.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace orvane {

// Counts repeated manual choices: a source picked by hand `threshold` times
// in one application, each pick at most `window` seconds after the previous
// one, becomes that application's rule. Memory only; main thread only.
class LearningPolicy : NonCopyable {
public:
    LearningPolicy(int threshold, double window);

    // Records one manual choice; true when it completes the count (the
    // pending state of the application is then gone).
    bool observe(const QString& bundleID, const QString& sourceID, const QDateTime& at);
    void reset(const QString& bundleID);
    void resetAll();

    int threshold() const { return m_threshold; }
    double window() const { return m_window; }

private:
    struct State {
        QString sourceID;
        int count = 0;
        QDateTime lastAt;
    };

    QHash<QString, State> m_states;
    int m_threshold;
    double m_window;
};

} // namespace orvane
