/*
 * Stands in for the desktop when there is no display by writing to the log. Both window factories
 * log a line and return null, so callers must handle a missing window; the banner factory returns
 * an object that logs its text on show().
 */
#include "App/Shell.h"

#include "Core/Logger.h"

namespace orvane {

namespace {

// Keeps its own copies of the texts but only a reference to the logger, which must outlive it.
class LoggedBanner final : public ShellWindow {
public:
    LoggedBanner(Logger& logger, QString title, QString detail)
        : m_logger(logger)
        , m_title(std::move(title))
        , m_detail(std::move(detail))
    {
    }
    void show() override { HeadlessShell::logBanner(m_logger, m_title, m_detail); }
    void close() override {}

private:
    Logger& m_logger;
    QString m_title;
    QString m_detail;
};

} // namespace

void HeadlessShell::logBanner(Logger& logger, const QString& title, const QString& detail)
{
    // A detail of several findings has one line each; the log keeps it on one.
    logger.log(QStringLiteral("banner title: ") + title);
    // replace() edits in place, hence the copy of the const detail.
    logger.log(QStringLiteral("banner detail: ") + QString(detail).replace(QLatin1Char('\n'), QLatin1String("\\n")));
}

std::unique_ptr<ShellWindow> HeadlessShell::makeOnboardingWindow()
{
    m_logger.log(QStringLiteral("onboarding not shown: no display (headless); it opens on the next start with one"));
    return nullptr;
}

std::unique_ptr<ShellWindow> HeadlessShell::makeSettingsWindow()
{
    m_logger.log(QStringLiteral("settings not shown: no display (headless)"));
    return nullptr;
}

// The callback is dropped, since a logged banner has no button.
std::unique_ptr<ShellWindow> HeadlessShell::makeBanner(const QString& title, const QString& detail,
                                                       std::function<void()>)
{
    return std::make_unique<LoggedBanner>(m_logger, title, detail);
}

} // namespace orvane
