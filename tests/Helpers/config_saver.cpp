// Saves the configuration at argv[1] over and over, each time with the next
// value of a counter rule, and writes each counter value to standard output
// once its save has returned. The crash-safety test kills it at random
// moments and checks what is left on disk.
#include "Core/InstalledApps.h"
#include "Core/RuleStore.h"
#include "Platform/Sim/SimPlatform.h"

#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: config_saver CONFIG\n", stderr);
        return 2;
    }
    using namespace orvane;
    sim::SimPlatform sim;
    InputSourceCatalog catalog(sim, sim);
    Logger logger(sim.clock(), QStringLiteral("/dev/null"), nullptr);
    const AppPresets presets;
    AppNames names(sim, sim);
    RuleStore store(QString::fromLocal8Bit(argv[1]), catalog, logger, presets, names);
    const QString counter = QStringLiteral("counter");
    long long next = store.config().rules.value(counter).toLongLong() + 1;
    for (;; ++next) {
        store.setRule(counter, QString::number(next));
        const std::string line = std::to_string(next) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}
