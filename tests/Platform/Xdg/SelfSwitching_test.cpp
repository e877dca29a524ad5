/*
 * Checks the detection of desktops and input methods that switch keyboard layouts per window by
 * themselves. A fixture stands in for the machine with a temporary config folder, a made-up
 * process folder and a map of GSettings values, and hands them over as a probe. Each test changes
 * one of these sources or a flag saying what runs, and calls findSelfSwitching again on the same
 * probe. The last test leaves the probe aside and reads real GSettings through a key file.
 */
#include "Platform/Xdg/SelfSwitching.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace orvane;
using namespace orvane::xdg;

namespace {

void write(const QString& path, const QByteArray& text)
{
    // Sections 0 to -2 are the path without its last part, so the parent folder is made before the
    // file is opened.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A desktop's settings as files and GSettings values, and what runs.
struct Fixture {
    QTemporaryDir dir;
    // Keyed by schema and key joined with one space. A missing entry reads as nullopt, which
    // stands for a schema that is not installed.
    std::map<std::string, bool> gsettings;
    SelfSwitchingProbe probe()
    {
        SelfSwitchingProbe p;
        p.configHome = dir.path() + QStringLiteral("/config");
        p.procRoot = dir.path() + QStringLiteral("/proc");
        // An empty process folder exists from the start, so a test sees only the processes it
        // writes itself.
        QDir().mkpath(p.procRoot);
        // The lambda looks into this fixture's map at each call, so values changed after probe()
        // still count. The fixture has to outlive the probe and stay where it is.
        p.readBool = [this](const char* schema, const char* key) -> std::optional<bool> {
            const auto found = gsettings.find(std::string(schema) + ' ' + key);
            return found == gsettings.end() ? std::nullopt : std::optional<bool>(found->second);
        };
        return p;
    }
};

} // namespace

TEST(SelfSwitching, KdeSwitchingPolicyFromKxkbrc)
{
    // A finding needs SwitchMode in the Layout group with a value other than Global. The last case
    // has blanks around key and value, which must be trimmed before comparing.
    const struct {
        const char* kxkbrc; // nullptr: no file
        bool found;
    } cases[] = {
        {nullptr, false},
        {"[Layout]\nLayoutList=us,de\nUse=true\n", false}, // Global is the default
        {"[Layout]\nSwitchMode=Global\n", false},
        {"[Layout]\nSwitchMode=Window\n", true},
        {"[Layout]\nSwitchMode=WinClass\n", true},
        {"[Layout]\nSwitchMode=Desktop\n", true},
        {"[Other]\nSwitchMode=Window\n[Layout]\nUse=true\n", false}, // another group's key
        {"[Layout]\n  SwitchMode = Window  \n", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        SelfSwitchingProbe probe = f.probe();
        probe.kde = true;
        if (c.kxkbrc)
            write(probe.configHome + QStringLiteral("/kxkbrc"), c.kxkbrc);
        const bool found = findSelfSwitching(probe).contains(SelfSwitching::KdePerWindowLayouts);
        EXPECT_EQ(found, c.found) << (c.kxkbrc ? c.kxkbrc : "(none)");
        // Off KDE a kxkbrc left behind is no finding.
        probe.kde = false;
        EXPECT_FALSE(findSelfSwitching(probe).contains(SelfSwitching::KdePerWindowLayouts));
    }
}

TEST(SelfSwitching, Fcitx5SharedInputStateFromItsConfig)
{
    // Only ShareInputState=All under Behavior clears the finding. In the last case that line sits
    // under Hotkey, so it is ignored and the default applies.
    const struct {
        const char* config;
        bool found;
    } cases[] = {
        {nullptr, true}, // Fcitx5's default: no sharing
        {"[Behavior]\nShareInputState=No\n", true},
        {"[Behavior]\nShareInputState=Program\n", true},
        {"[Behavior]\nActiveByDefault=False\nShareInputState=All\n", false},
        {"[Hotkey]\nShareInputState=All\n", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        SelfSwitchingProbe probe = f.probe();
        probe.fcitx5 = true;
        if (c.config)
            write(probe.configHome + QStringLiteral("/fcitx5/config"), c.config);
        EXPECT_EQ(findSelfSwitching(probe).contains(SelfSwitching::Fcitx5StateNotShared), c.found)
            << (c.config ? c.config : "(none)");
        probe.fcitx5 = false;
        EXPECT_FALSE(findSelfSwitching(probe).contains(SelfSwitching::Fcitx5StateNotShared)) << "only when it types";
    }
}

TEST(SelfSwitching, GnomeAndIBusFromTheirSettingsAndKbddFromTheProcesses)
{
    Fixture f;
    SelfSwitchingProbe probe = f.probe();
    probe.gnome = true;
    probe.ibus = true;
    EXPECT_TRUE(findSelfSwitching(probe).isEmpty()) << "schemas not installed: nothing to say";
    f.gsettings["org.gnome.desktop.input-sources per-window"] = false;
    f.gsettings["org.freedesktop.ibus.general use-global-engine"] = true;
    EXPECT_TRUE(findSelfSwitching(probe).isEmpty()) << "the defaults";
    f.gsettings["org.gnome.desktop.input-sources per-window"] = true;
    f.gsettings["org.freedesktop.ibus.general use-global-engine"] = false;
    // Just this one of the three processes counts. The name must equal "kbdd" once the newline is
    // off, which rules out "kbddx", and the folder must be a process number, which rules out
    // "self".
    write(probe.procRoot + QStringLiteral("/4242/comm"), "kbdd\n");
    write(probe.procRoot + QStringLiteral("/17/comm"), "kbddx\n");
    write(probe.procRoot + QStringLiteral("/self/comm"), "kbdd\n");
    // Compared as a list, so the order of the findings matters too.
    EXPECT_EQ(findSelfSwitching(probe), (QList<SelfSwitching>{SelfSwitching::GnomePerWindowSources,
                                                              SelfSwitching::IBusEngineNotGlobal,
                                                              SelfSwitching::PerWindowSwitcherRunning}));
    probe.gnome = false;
    probe.ibus = false;
    EXPECT_EQ(findSelfSwitching(probe), QList<SelfSwitching>{SelfSwitching::PerWindowSwitcherRunning})
        << "kbdd counts wherever it runs";
    // An empty result now also proves that neither 17 nor self was behind the earlier finding.
    QFile::remove(probe.procRoot + QStringLiteral("/4242/comm"));
    EXPECT_TRUE(findSelfSwitching(probe).isEmpty());
}

TEST(SelfSwitching, GSettingsAreReadAsTheDesktopWritesThem)
{
    // A key file stands in for dconf; set before GSettings is first used.
    QTemporaryDir home;
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // The groups are the schemas' paths, not their IDs: org.freedesktop.ibus.general is stored
    // under desktop/ibus/general.
    write(home.path() + QStringLiteral("/glib-2.0/settings/keyfile"),
          "[org/gnome/desktop/input-sources]\nper-window=true\n\n[desktop/ibus/general]\nuse-global-engine=false\n");
    EXPECT_EQ(gsettingsBool("org.gnome.desktop.input-sources", "per-window"), true);
    EXPECT_EQ(gsettingsBool("org.freedesktop.ibus.general", "use-global-engine"), false);
    // GLib aborts the process when asked for an unknown key or schema, so gsettingsBool has to
    // look both up before it reads.
    EXPECT_EQ(gsettingsBool("org.gnome.desktop.input-sources", "no-such-key"), std::nullopt);
    EXPECT_EQ(gsettingsBool("org.orvane.no-such-schema", "per-window"), std::nullopt);
}
