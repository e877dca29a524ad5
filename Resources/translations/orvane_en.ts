<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Orvane">
        <source>Orvane</source>
        <extracomment>Product name</extracomment>
        <translation>Orvane</translation>
    </message>
    <message id="banner.title">
        <source>Orvane needs attention</source>
        <translation>Orvane needs attention</translation>
    </message>
    <message id="banner.diagnostics">
        <source>Copy Diagnostics</source>
        <translation>Copy Diagnostics</translation>
    </message>
    <message id="banner.close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="banner.untested_os_title">
        <source>Untested system version</source>
        <translation>Untested system version</translation>
    </message>
    <message id="banner.untested_os_detail">
        <source>Version %1 of your system has not been tested with Orvane yet.</source>
        <extracomment>%1: major version number</extracomment>
        <translation>Version %1 of your system has not been tested with Orvane yet.</translation>
    </message>
    <message id="banner.sources_title">
        <source>Not enough input sources</source>
        <translation>Not enough input sources</translation>
    </message>
    <message id="banner.sources_detail">
        <source>Add a second keyboard input source in your keyboard settings.</source>
        <translation>Add a second keyboard input source in your keyboard settings.</translation>
    </message>
    <message id="banner.english_title">
        <source>No English input source</source>
        <translation>No English input source</translation>
    </message>
    <message id="banner.english_detail">
        <source>Orvane needs an English layout that types Latin letters.</source>
        <translation>Orvane needs an English layout that types Latin letters.</translation>
    </message>
    <message id="banner.native_title">
        <source>No native input source</source>
        <translation>No native input source</translation>
    </message>
    <message id="banner.native_detail">
        <source>No input source matches your system language.</source>
        <translation>No input source matches your system language.</translation>
    </message>
    <message id="banner.failure_title">
        <source>Recent switch failed</source>
        <translation>Recent switch failed</translation>
    </message>
    <message id="banner.failure_detail">
        <source>The last automatic switch did not take effect.</source>
        <translation>The last automatic switch did not take effect.</translation>
    </message>
    <message id="banner.no_front_app_title">
        <source>Front application unknown</source>
        <translation>Front application unknown</translation>
    </message>
    <message id="banner.no_front_app_detail">
        <source>Orvane cannot tell which application is in front. It needs an X11 session with a standard window manager, sway, another wlroots compositor or KDE Plasma.</source>
        <translation>Orvane cannot tell which application is in front. It needs an X11 session with a standard window manager, sway, another wlroots compositor or KDE Plasma.</translation>
    </message>
    <message id="banner.no_input_framework_title">
        <source>Input framework not reachable</source>
        <translation>Input framework not reachable</translation>
    </message>
    <message id="banner.no_input_framework_detail">
        <source>Orvane cannot reach the input framework it is set to use.</source>
        <translation>Orvane cannot reach the input framework it is set to use.</translation>
    </message>
    <message id="banner.no_tray_title">
        <source>No system tray</source>
        <translation>No system tray</translation>
    </message>
    <message id="banner.no_tray_detail">
        <source>Your desktop shows no tray icons, so Orvane opens its settings window at start. On GNOME, the AppIndicator extension adds a tray.</source>
        <translation>Your desktop shows no tray icons, so Orvane opens its settings window at start. On GNOME, the AppIndicator extension adds a tray.</translation>
    </message>
    <message id="banner.xwayland_only_title">
        <source>Wayland windows not followed</source>
        <translation>Wayland windows not followed</translation>
    </message>
    <message id="banner.xwayland_only_detail">
        <source>This Wayland desktop lets Orvane follow only applications that run through XWayland. It follows every application on sway, other wlroots compositors, KDE Plasma and X11 sessions.</source>
        <translation>This Wayland desktop lets Orvane follow only applications that run through XWayland. It follows every application on sway, other wlroots compositors, KDE Plasma and X11 sessions.</translation>
    </message>
    <message id="banner.no_layout_switching_title">
        <source>Layouts cannot be switched</source>
        <translation>Layouts cannot be switched</translation>
    </message>
    <message id="banner.no_layout_switching_detail">
        <source>This compositor offers no way to switch keyboard layouts. Run Fcitx5 or IBus and Orvane switches through it.</source>
        <translation>This compositor offers no way to switch keyboard layouts. Run Fcitx5 or IBus and Orvane switches through it.</translation>
    </message>
    <message id="banner.no_secure_input_title">
        <source>Password prompts not recognised</source>
        <translation>Password prompts not recognised</translation>
    </message>
    <message id="banner.no_secure_input_detail">
        <source>This desktop does not let Orvane tell a password prompt from other windows, so it may switch while you type a password.</source>
        <translation>This desktop does not let Orvane tell a password prompt from other windows, so it may switch while you type a password.</translation>
    </message>
    <message id="banner.no_launcher_title">
        <source>Launcher not followed</source>
        <translation>Launcher not followed</translation>
    </message>
    <message id="banner.no_launcher_detail">
        <source>This desktop does not let Orvane see your application launcher, so the launcher's rule is not applied.</source>
        <translation>This desktop does not let Orvane see your application launcher, so the launcher's rule is not applied.</translation>
    </message>
    <message id="menu.accessibility">
        <source>Orvane input source switcher</source>
        <translation>Orvane input source switcher</translation>
    </message>
    <message id="menu.app_ignored">
        <source>%1 needs no rule</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1 needs no rule</translation>
    </message>
    <message id="menu.disable_rule">
        <source>No switching</source>
        <translation>No switching</translation>
    </message>
    <message id="menu.enable">
        <source>Switch automatically</source>
        <translation>Switch automatically</translation>
    </message>
    <message id="menu.experimental_badge">
        <source>Experimental</source>
        <translation>Experimental</translation>
    </message>
    <message id="menu.experimental_hint">
        <source>Switching in this application may not always work.</source>
        <translation>Switching in this application may not always work.</translation>
    </message>
    <message id="menu.last_switch_failed">
        <source>The last switch in %1 failed</source>
        <extracomment>%1: application name</extracomment>
        <translation>The last switch in %1 failed</translation>
    </message>
    <message id="menu.managed_apps" numerus="yes">
        <source>%n applications with rules</source>
        <extracomment>%n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%n application with a rule</numerusform>
            <numerusform>%n applications with rules</numerusform>
        </translation>
    </message>
    <message id="menu.no_switch">
        <source>Don't switch</source>
        <translation>Don't switch</translation>
    </message>
    <message id="menu.none">
        <source>No rule</source>
        <translation>No rule</translation>
    </message>
    <message id="menu.other_sources">
        <source>Other input sources</source>
        <translation>Other input sources</translation>
    </message>
    <message id="menu.quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="menu.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>English: %1</translation>
    </message>
    <message id="menu.role_english_plain">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="menu.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>Native: %1</translation>
    </message>
    <message id="menu.role_native_plain">
        <source>Native</source>
        <translation>Native</translation>
    </message>
    <message id="menu.role_native_short">
        <source>Native</source>
        <translation>Native</translation>
    </message>
    <message id="menu.settings">
        <source>Settings…</source>
        <translation>Settings…</translation>
    </message>
    <message id="menu.source_unavailable">
        <source>Input source not available</source>
        <translation>Input source not available</translation>
    </message>
    <message id="onboarding.title">
        <source>Welcome to Orvane</source>
        <translation>Welcome to Orvane</translation>
    </message>
    <message id="onboarding.subtitle">
        <source>Orvane selects the right input source whenever you switch applications.</source>
        <translation>Orvane selects the right input source whenever you switch applications.</translation>
    </message>
    <message id="onboarding.recommended_config">
        <source>Recommended setup</source>
        <translation>Recommended setup</translation>
    </message>
    <message id="onboarding.edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="onboarding.done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="onboarding.native_input">
        <source>Native</source>
        <translation>Native</translation>
    </message>
    <message id="onboarding.english_input">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="onboarding.auto_detected">
        <source>detected</source>
        <translation>detected</translation>
    </message>
    <message id="onboarding.rules_count" numerus="yes">
        <source>%n application rules</source>
        <extracomment>%n: number of proposed rules that are on</extracomment>
        <translation>
            <numerusform>%n application rule</numerusform>
            <numerusform>%n application rules</numerusform>
        </translation>
    </message>
    <message id="onboarding.try_button">
        <source>Try It</source>
        <translation>Try It</translation>
    </message>
    <message id="onboarding.try_running">
        <source>Testing…</source>
        <translation>Testing…</translation>
    </message>
    <message id="onboarding.try_success">
        <source>It works: %1 got its input source.</source>
        <extracomment>%1: application name</extracomment>
        <translation>It works: %1 got its input source.</translation>
    </message>
    <message id="onboarding.try_failure">
        <source>The test switch did not take effect. Check your input sources and try again.</source>
        <translation>The test switch did not take effect. Check your input sources and try again.</translation>
    </message>
    <message id="onboarding.try_hint">
        <source>Try a switch in %1 to see Orvane at work.</source>
        <extracomment>%1: application name</extracomment>
        <translation>Try a switch in %1 to see Orvane at work.</translation>
    </message>
    <message id="onboarding.source_issue_title">
        <source>Add an input source for your language</source>
        <translation>Add an input source for your language</translation>
    </message>
    <message id="onboarding.source_issue_body">
        <source>Orvane switches between an English layout and an input method for your own language. Add one in your keyboard settings, then come back here.</source>
        <translation>Orvane switches between an English layout and an input method for your own language. Add one in your keyboard settings, then come back here.</translation>
    </message>
    <message id="onboarding.open_keyboard_settings">
        <source>Open Keyboard Settings</source>
        <translation>Open Keyboard Settings</translation>
    </message>
    <message id="onboarding.privacy">
        <source>Orvane works only on this computer and sends nothing anywhere.</source>
        <translation>Orvane works only on this computer and sends nothing anywhere.</translation>
    </message>
    <message id="onboarding.start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="onboarding.later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="settings.title">
        <source>Orvane Settings</source>
        <translation>Orvane Settings</translation>
    </message>
    <message id="settings.section_general">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="settings.nav_inputs_rules">
        <source>Inputs &amp; Rules</source>
        <translation>Inputs &amp; Rules</translation>
    </message>
    <message id="settings.advanced">
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message id="settings.nav_about">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="settings.about_version">
        <source>Version %1</source>
        <extracomment>%1: version text</extracomment>
        <translation>Version %1</translation>
    </message>
    <message id="settings.status" numerus="yes">
        <source>%1 · %n applications with rules</source>
        <extracomment>%1: settings.status_on or settings.status_off; %n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%1 · %n application with a rule</numerusform>
            <numerusform>%1 · %n applications with rules</numerusform>
        </translation>
    </message>
    <message id="settings.status_on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="settings.status_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="settings.launch_at_login">
        <source>Start at login</source>
        <translation>Start at login</translation>
    </message>
    <message id="settings.learning">
        <source>Learn from manual changes</source>
        <translation>Learn from manual changes</translation>
    </message>
    <message id="settings.learning_hint">
        <source>Pick the same input source twice within two minutes in an application, and Orvane makes it that application's rule.</source>
        <translation>Pick the same input source twice within two minutes in an application, and Orvane makes it that application's rule.</translation>
    </message>
    <message id="settings.section_inputs">
        <source>Input sources</source>
        <translation>Input sources</translation>
    </message>
    <message id="settings.native_input">
        <source>Native input source</source>
        <translation>Native input source</translation>
    </message>
    <message id="settings.english_input">
        <source>English input source</source>
        <translation>English input source</translation>
    </message>
    <message id="settings.role_input_hint">
        <source>Rules set to English or Native use these input sources.</source>
        <translation>Rules set to English or Native use these input sources.</translation>
    </message>
    <message id="settings.section_rules">
        <source>Application rules</source>
        <translation>Application rules</translation>
    </message>
    <message id="settings.add_app_button">
        <source>Add Application</source>
        <translation>Add Application</translation>
    </message>
    <message id="settings.global_default">
        <source>Other applications</source>
        <translation>Other applications</translation>
    </message>
    <message id="settings.global_default_hint">
        <source>Applications without a rule get this input source.</source>
        <translation>Applications without a rule get this input source.</translation>
    </message>
    <message id="settings.search_rules">
        <source>Search rules</source>
        <translation>Search rules</translation>
    </message>
    <message id="settings.rule_empty">
        <source>No rules yet. Add an application to give it a rule.</source>
        <translation>No rules yet. Add an application to give it a rule.</translation>
    </message>
    <message id="settings.no_match">
        <source>No rule matches your search.</source>
        <translation>No rule matches your search.</translation>
    </message>
    <message id="settings.column_app">
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message id="settings.column_remember">
        <source>Remember</source>
        <translation>Remember</translation>
    </message>
    <message id="settings.column_target">
        <source>Input source</source>
        <translation>Input source</translation>
    </message>
    <message id="settings.remember_last">
        <source>Remember last input source</source>
        <translation>Remember last input source</translation>
    </message>
    <message id="settings.remember_last_hint">
        <source>Use the input source you last picked in this application</source>
        <translation>Use the input source you last picked in this application</translation>
    </message>
    <message id="settings.exclude_rule">
        <source>Remove the rule and leave this application alone</source>
        <translation>Remove the rule and leave this application alone</translation>
    </message>
    <message id="settings.delete_rule">
        <source>Remove the rule</source>
        <translation>Remove the rule</translation>
    </message>
    <message id="settings.experimental_badge">
        <source>Experimental</source>
        <translation>Experimental</translation>
    </message>
    <message id="settings.excluded_badge">
        <source>Left alone</source>
        <translation>Left alone</translation>
    </message>
    <message id="settings.source_unavailable">
        <source>Input source not available</source>
        <translation>Input source not available</translation>
    </message>
    <message id="settings.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>English: %1</translation>
    </message>
    <message id="settings.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>Native: %1</translation>
    </message>
    <message id="settings.role_english_na">
        <source>English (not available)</source>
        <translation>English (not available)</translation>
    </message>
    <message id="settings.role_native_na">
        <source>Native (not available)</source>
        <translation>Native (not available)</translation>
    </message>
    <message id="settings.add_sheet_title">
        <source>Add Applications</source>
        <translation>Add Applications</translation>
    </message>
    <message id="settings.done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="settings.add_search">
        <source>Search applications</source>
        <translation>Search applications</translation>
    </message>
    <message id="settings.scanning">
        <source>Looking for applications…</source>
        <translation>Looking for applications…</translation>
    </message>
    <message id="settings.add_empty">
        <source>No applications to add</source>
        <translation>No applications to add</translation>
    </message>
    <message id="settings.add_hint">
        <source>Tick several applications to add them at once.</source>
        <translation>Tick several applications to add them at once.</translation>
    </message>
    <message id="settings.add_selected" numerus="yes">
        <source>Add Selected (%n)</source>
        <extracomment>%n: number of ticked applications</extracomment>
        <translation>
            <numerusform>Add Selected (%n)</numerusform>
            <numerusform>Add Selected (%n)</numerusform>
        </translation>
    </message>
    <message id="settings.open_config">
        <source>Open Configuration</source>
        <translation>Open Configuration</translation>
    </message>
    <message id="settings.open_log">
        <source>Open Log</source>
        <translation>Open Log</translation>
    </message>
    <message id="settings.diagnose">
        <source>Diagnose</source>
        <translation>Diagnose</translation>
    </message>
    <message id="settings.copy_diagnostics">
        <source>Copy Diagnostics</source>
        <translation>Copy Diagnostics</translation>
    </message>
    <message id="settings.recent_switches">
        <source>Recent switches</source>
        <translation>Recent switches</translation>
    </message>
    <message id="settings.no_recent_switches">
        <source>No switches yet</source>
        <translation>No switches yet</translation>
    </message>
    <message id="settings.recent_item">
        <source>%1  %2 → %3</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3</translation>
    </message>
    <message id="settings.recent_failed_item">
        <source>%1  %2 → %3 (failed)</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3 (failed)</translation>
    </message>
    <message id="settings.about_tagline">
        <source>The right input source in every application.</source>
        <translation>The right input source in every application.</translation>
    </message>
    <message id="settings.about_links">
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message id="settings.about_website">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="settings.about_faq">
        <source>Questions and Answers</source>
        <translation>Questions and Answers</translation>
    </message>
    <message id="settings.about_privacy">
        <source>Privacy</source>
        <translation>Privacy</translation>
    </message>
    <message id="settings.about_contact">
        <source>Contact Support</source>
        <translation>Contact Support</translation>
    </message>
    <message id="settings.about_copyright">
        <source>© The Orvane developers</source>
        <translation>© The Orvane developers</translation>
    </message>
</context>
</TS>
