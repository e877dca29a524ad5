<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name></name>
    <message id="Orvane">
        <source>Orvane</source>
        <extracomment>Product name</extracomment>
        <translation>Orvane</translation>
    </message>
    <message id="banner.title">
        <source>Orvane needs attention</source>
        <translation>Orvane 需要你留意</translation>
    </message>
    <message id="banner.diagnostics">
        <source>Copy Diagnostics</source>
        <translation>复制诊断信息</translation>
    </message>
    <message id="banner.close">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="banner.untested_os_title">
        <source>Untested system version</source>
        <translation>未经测试的系统版本</translation>
    </message>
    <message id="banner.untested_os_detail">
        <source>Version %1 of your system has not been tested with Orvane yet.</source>
        <extracomment>%1: major version number</extracomment>
        <translation>你的系统版本 %1 尚未经过 Orvane 测试。</translation>
    </message>
    <message id="banner.sources_title">
        <source>Not enough input sources</source>
        <translation>输入源不足</translation>
    </message>
    <message id="banner.sources_detail">
        <source>Add a second keyboard input source in your keyboard settings.</source>
        <translation>请在键盘设置中添加第二个键盘输入源。</translation>
    </message>
    <message id="banner.english_title">
        <source>No English input source</source>
        <translation>没有英文输入源</translation>
    </message>
    <message id="banner.english_detail">
        <source>Orvane needs an English layout that types Latin letters.</source>
        <translation>Orvane 需要一个能输入拉丁字母的英文键盘布局。</translation>
    </message>
    <message id="banner.native_title">
        <source>No native input source</source>
        <translation>没有母语输入源</translation>
    </message>
    <message id="banner.native_detail">
        <source>No input source matches your system language.</source>
        <translation>没有与系统语言匹配的输入源。</translation>
    </message>
    <message id="banner.failure_title">
        <source>Recent switch failed</source>
        <translation>最近一次切换失败</translation>
    </message>
    <message id="banner.failure_detail">
        <source>The last automatic switch did not take effect.</source>
        <translation>上一次自动切换未生效。</translation>
    </message>
    <message id="banner.no_front_app_title">
        <source>Front application unknown</source>
        <translation>无法识别前台应用</translation>
    </message>
    <message id="banner.no_front_app_detail">
        <source>Orvane cannot tell which application is in front. It needs an X11 session with a standard window manager, sway, another wlroots compositor or KDE Plasma.</source>
        <translation>Orvane 无法判断哪个应用位于前台。它需要使用标准窗口管理器的 X11 会话、sway、其他 wlroots 合成器或 KDE Plasma。</translation>
    </message>
    <message id="banner.no_input_framework_title">
        <source>Input framework not reachable</source>
        <translation>无法连接输入法框架</translation>
    </message>
    <message id="banner.no_input_framework_detail">
        <source>Orvane cannot reach the input framework it is set to use.</source>
        <translation>Orvane 无法连接到设定使用的输入法框架。</translation>
    </message>
    <message id="banner.no_tray_title">
        <source>No system tray</source>
        <translation>没有系统托盘</translation>
    </message>
    <message id="banner.no_tray_detail">
        <source>Your desktop shows no tray icons, so Orvane opens its settings window at start. On GNOME, the AppIndicator extension adds a tray.</source>
        <translation>你的桌面不显示托盘图标，因此 Orvane 会在启动时打开设置窗口。在 GNOME 中，可以通过 AppIndicator 扩展添加托盘。</translation>
    </message>
    <message id="banner.xwayland_only_title">
        <source>Wayland windows not followed</source>
        <translation>无法跟随 Wayland 窗口</translation>
    </message>
    <message id="banner.xwayland_only_detail">
        <source>This Wayland desktop lets Orvane follow only applications that run through XWayland. It follows every application on sway, other wlroots compositors, KDE Plasma and X11 sessions.</source>
        <translation>在此 Wayland 桌面上，Orvane 只能跟随通过 XWayland 运行的应用。在 sway、其他 wlroots 合成器、KDE Plasma 和 X11 会话中，它可以跟随所有应用。</translation>
    </message>
    <message id="banner.gnome_extension_off_title">
        <source>Turn on Orvane's GNOME Shell extension</source>
        <translation>请开启 Orvane 的 GNOME Shell 扩展</translation>
    </message>
    <message id="banner.gnome_extension_off_detail">
        <source>Orvane follows GNOME through its own GNOME Shell extension, which is off. Turn it on with Enable GNOME Shell extension on the Advanced page of Orvane's settings, or in GNOME's Extensions application. If GNOME does not list it yet, log out and in again.</source>
        <translation>Orvane 通过自带的 GNOME Shell 扩展跟随 GNOME，但该扩展目前处于关闭状态。请在 Orvane 设置的“高级”页面中点击“启用 GNOME Shell 扩展”，或在 GNOME 的“扩展”应用中开启它。如果 GNOME 中还没有列出该扩展，请注销后重新登录。</translation>
    </message>
    <message id="banner.kde_per_window_title">
        <source>KDE keeps a layout per window</source>
        <translation>KDE 为每个窗口单独保留键盘布局</translation>
    </message>
    <message id="banner.kde_per_window_detail">
        <source>KDE Plasma brings back each window's own layout, undoing Orvane's switches. In System Settings, under Keyboard > Layouts, set the switching policy to Global.</source>
        <translation>KDE Plasma 会恢复每个窗口各自的键盘布局，使 Orvane 的切换失效。请在“系统设置”的“键盘 > 布局”中，将切换策略设为“全局”。</translation>
    </message>
    <message id="banner.gnome_per_window_title">
        <source>GNOME keeps a source per window</source>
        <translation>GNOME 为每个窗口单独保留输入源</translation>
    </message>
    <message id="banner.gnome_per_window_detail">
        <source>GNOME brings back each window's own input source, undoing Orvane's switches. In Settings, under Keyboard > Input Source Switching, choose Use the same source for all windows.</source>
        <translation>GNOME 会恢复每个窗口各自的输入源，使 Orvane 的切换失效。请在“设置”的“键盘 > 输入源切换”中，选择“所有窗口使用相同的输入源”。</translation>
    </message>
    <message id="banner.fcitx5_not_shared_title">
        <source>Fcitx5 keeps an input method per window</source>
        <translation>Fcitx5 为每个窗口单独保留输入法</translation>
    </message>
    <message id="banner.fcitx5_not_shared_detail">
        <source>Fcitx5 brings back each window's own input method, undoing Orvane's switches. In Fcitx5's configuration, under Global Options > Behavior, set Share Input State to All.</source>
        <translation>Fcitx5 会恢复每个窗口各自的输入法，使 Orvane 的切换失效。请在 Fcitx5 配置的“全局选项 > 行为”中，将“共享输入状态”设为“所有”。</translation>
    </message>
    <message id="banner.ibus_not_global_title">
        <source>IBus keeps an engine per window</source>
        <translation>IBus 为每个窗口单独保留输入引擎</translation>
    </message>
    <message id="banner.ibus_not_global_detail">
        <source>IBus brings back each window's own input method, undoing Orvane's switches. In IBus Preferences, on the Advanced tab, turn on Use the same input method for all applications.</source>
        <translation>IBus 会恢复每个窗口各自的输入法，使 Orvane 的切换失效。请在“IBus 首选项”的“高级”选项卡中，开启“在所有应用程序中共享同一个输入法”。</translation>
    </message>
    <message id="banner.other_switcher_title">
        <source>Another layout switcher is running</source>
        <translation>另一个键盘布局切换程序正在运行</translation>
    </message>
    <message id="banner.other_switcher_detail">
        <source>kbdd switches layouts for each window too, and each program undoes the other's switches. Quit kbdd and remove it from the programs started at login.</source>
        <translation>kbdd 也会为每个窗口切换键盘布局，两个程序会互相抵消对方的切换。请退出 kbdd，并将它从登录时启动的程序中移除。</translation>
    </message>
    <message id="settings.desktop_extension_action">
        <source>Enable GNOME Shell extension</source>
        <translation>启用 GNOME Shell 扩展</translation>
    </message>
    <message id="settings.desktop_extension_enabled">
        <source>Orvane's GNOME Shell extension is on.</source>
        <translation>Orvane 的 GNOME Shell 扩展已开启。</translation>
    </message>
    <message id="settings.desktop_extension_new_login">
        <source>GNOME finds Orvane's extension at your next login and turns it on then. Log out and in again.</source>
        <translation>GNOME 会在你下次登录时发现 Orvane 的扩展并将其开启。请注销后重新登录。</translation>
    </message>
    <message id="settings.desktop_extension_failed">
        <source>GNOME did not turn the extension on. Turn on Orvane in GNOME's Extensions application, and turn on extensions there if they are off.</source>
        <translation>GNOME 未能开启该扩展。请在 GNOME 的“扩展”应用中开启 Orvane；如果那里的扩展总开关处于关闭状态，也请一并开启。</translation>
    </message>
    <message id="banner.no_layout_switching_title">
        <source>Layouts cannot be switched</source>
        <translation>无法切换键盘布局</translation>
    </message>
    <message id="banner.no_layout_switching_detail">
        <source>This compositor offers no way to switch keyboard layouts. Run Fcitx5 or IBus and Orvane switches through it.</source>
        <translation>此合成器没有提供切换键盘布局的方法。请运行 Fcitx5 或 IBus，Orvane 会通过它进行切换。</translation>
    </message>
    <message id="banner.no_secure_input_title">
        <source>Password prompts not recognised</source>
        <translation>无法识别密码输入</translation>
    </message>
    <message id="banner.no_secure_input_detail">
        <source>This desktop does not let Orvane tell a password prompt from other windows, so it may switch while you type a password.</source>
        <translation>此桌面无法让 Orvane 区分密码提示和其他窗口，因此在你输入密码时可能会切换输入源。</translation>
    </message>
    <message id="banner.no_launcher_title">
        <source>Launcher not followed</source>
        <translation>无法跟随启动器</translation>
    </message>
    <message id="banner.no_launcher_detail">
        <source>This desktop does not let Orvane see your application launcher, so the launcher's rule is not applied.</source>
        <translation>此桌面不让 Orvane 识别你的应用启动器，因此启动器的规则不会生效。</translation>
    </message>
    <message id="menu.accessibility">
        <source>Orvane input source switcher</source>
        <translation>Orvane 输入源切换器</translation>
    </message>
    <message id="menu.app_ignored">
        <source>%1 needs no rule</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1 无需规则</translation>
    </message>
    <message id="menu.disable_rule">
        <source>No switching</source>
        <translation>不切换</translation>
    </message>
    <message id="menu.enable">
        <source>Switch automatically</source>
        <translation>自动切换</translation>
    </message>
    <message id="menu.experimental_badge">
        <source>Experimental</source>
        <translation>实验性</translation>
    </message>
    <message id="menu.experimental_hint">
        <source>Switching in this application may not always work.</source>
        <translation>在此应用中切换不一定总能生效。</translation>
    </message>
    <message id="menu.last_switch_failed">
        <source>The last switch in %1 failed</source>
        <extracomment>%1: application name</extracomment>
        <translation>上次在 %1 中切换失败</translation>
    </message>
    <message id="menu.managed_apps" numerus="yes">
        <source>%n applications with rules</source>
        <extracomment>%n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%n 个应用设有规则</numerusform>
        </translation>
    </message>
    <message id="menu.no_switch">
        <source>Don't switch</source>
        <translation>不切换</translation>
    </message>
    <message id="menu.none">
        <source>No rule</source>
        <translation>无规则</translation>
    </message>
    <message id="menu.other_sources">
        <source>Other input sources</source>
        <translation>其他输入源</translation>
    </message>
    <message id="menu.quit">
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message id="menu.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>英文：%1</translation>
    </message>
    <message id="menu.role_english_plain">
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message id="menu.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>母语：%1</translation>
    </message>
    <message id="menu.role_native_plain">
        <source>Native</source>
        <translation>母语</translation>
    </message>
    <message id="menu.role_native_short">
        <source>Native</source>
        <translation>母语</translation>
    </message>
    <message id="menu.settings">
        <source>Settings…</source>
        <translation>设置…</translation>
    </message>
    <message id="menu.source_unavailable">
        <source>Input source not available</source>
        <translation>输入源不可用</translation>
    </message>
    <message id="onboarding.title">
        <source>Welcome to Orvane</source>
        <translation>欢迎使用 Orvane</translation>
    </message>
    <message id="onboarding.subtitle">
        <source>Orvane selects the right input source whenever you switch applications.</source>
        <translation>每当你切换应用，Orvane 都会选择合适的输入源。</translation>
    </message>
    <message id="onboarding.recommended_config">
        <source>Recommended setup</source>
        <translation>推荐设置</translation>
    </message>
    <message id="onboarding.edit">
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message id="onboarding.done">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="onboarding.native_input">
        <source>Native</source>
        <translation>母语</translation>
    </message>
    <message id="onboarding.english_input">
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message id="onboarding.auto_detected">
        <source>detected</source>
        <translation>已自动检测</translation>
    </message>
    <message id="onboarding.rules_count" numerus="yes">
        <source>%n application rules</source>
        <extracomment>%n: number of proposed rules that are on</extracomment>
        <translation>
            <numerusform>%n 条应用规则</numerusform>
        </translation>
    </message>
    <message id="onboarding.try_button">
        <source>Try It</source>
        <translation>试一试</translation>
    </message>
    <message id="onboarding.try_running">
        <source>Testing…</source>
        <translation>正在测试…</translation>
    </message>
    <message id="onboarding.try_success">
        <source>It works: %1 got its input source.</source>
        <extracomment>%1: application name</extracomment>
        <translation>成功：%1 已切换到它的输入源。</translation>
    </message>
    <message id="onboarding.try_failure">
        <source>The test switch did not take effect. Check your input sources and try again.</source>
        <translation>测试切换未生效。请检查你的输入源，然后重试。</translation>
    </message>
    <message id="onboarding.try_hint">
        <source>Try a switch in %1 to see Orvane at work.</source>
        <extracomment>%1: application name</extracomment>
        <translation>在 %1 中试一次切换，看看 Orvane 如何工作。</translation>
    </message>
    <message id="onboarding.source_issue_title">
        <source>Add an input source for your language</source>
        <translation>请为你的语言添加输入源</translation>
    </message>
    <message id="onboarding.source_issue_body">
        <source>Orvane switches between an English layout and an input method for your own language. Add one in your keyboard settings, then come back here.</source>
        <translation>Orvane 会在英文键盘布局和你母语的输入法之间切换。请先在键盘设置中添加输入法，然后回到这里。</translation>
    </message>
    <message id="onboarding.open_keyboard_settings">
        <source>Open Keyboard Settings</source>
        <translation>打开键盘设置</translation>
    </message>
    <message id="onboarding.privacy">
        <source>Orvane works only on this computer and sends nothing anywhere.</source>
        <translation>Orvane 只在这台电脑上运行，不会向任何地方发送任何数据。</translation>
    </message>
    <message id="onboarding.start">
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message id="onboarding.later">
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message id="settings.title">
        <source>Orvane Settings</source>
        <translation>Orvane 设置</translation>
    </message>
    <message id="settings.section_general">
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message id="settings.nav_inputs_rules">
        <source>Inputs &amp; Rules</source>
        <translation>输入源与规则</translation>
    </message>
    <message id="settings.advanced">
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message id="settings.nav_about">
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message id="settings.about_version">
        <source>Version %1</source>
        <extracomment>%1: version text</extracomment>
        <translation>版本 %1</translation>
    </message>
    <message id="settings.status" numerus="yes">
        <source>%1 · %n applications with rules</source>
        <extracomment>%1: settings.status_on or settings.status_off; %n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%1 · %n 个应用设有规则</numerusform>
        </translation>
    </message>
    <message id="settings.status_on">
        <source>On</source>
        <translation>已开启</translation>
    </message>
    <message id="settings.status_off">
        <source>Off</source>
        <translation>已关闭</translation>
    </message>
    <message id="settings.launch_at_login">
        <source>Start at login</source>
        <translation>登录时启动</translation>
    </message>
    <message id="settings.learning">
        <source>Learn from manual changes</source>
        <translation>从手动切换中学习</translation>
    </message>
    <message id="settings.learning_hint">
        <source>Pick the same input source twice within two minutes in an application, and Orvane makes it that application's rule.</source>
        <translation>如果你在两分钟内在同一个应用中两次选择同一个输入源，Orvane 会把它设为该应用的规则。</translation>
    </message>
    <message id="settings.section_inputs">
        <source>Input sources</source>
        <translation>输入源</translation>
    </message>
    <message id="settings.native_input">
        <source>Native input source</source>
        <translation>母语输入源</translation>
    </message>
    <message id="settings.english_input">
        <source>English input source</source>
        <translation>英文输入源</translation>
    </message>
    <message id="settings.role_input_hint">
        <source>Rules set to English or Native use these input sources.</source>
        <translation>设为“英文”或“母语”的规则会使用这些输入源。</translation>
    </message>
    <message id="settings.section_rules">
        <source>Application rules</source>
        <translation>应用规则</translation>
    </message>
    <message id="settings.add_app_button">
        <source>Add Application</source>
        <translation>添加应用</translation>
    </message>
    <message id="settings.global_default">
        <source>Other applications</source>
        <translation>其他应用</translation>
    </message>
    <message id="settings.global_default_hint">
        <source>Applications without a rule get this input source.</source>
        <translation>没有规则的应用会使用此输入源。</translation>
    </message>
    <message id="settings.search_rules">
        <source>Search rules</source>
        <translation>搜索规则</translation>
    </message>
    <message id="settings.rule_empty">
        <source>No rules yet. Add an application to give it a rule.</source>
        <translation>还没有规则。添加一个应用，为它设置规则。</translation>
    </message>
    <message id="settings.no_match">
        <source>No rule matches your search.</source>
        <translation>没有符合搜索条件的规则。</translation>
    </message>
    <message id="settings.column_app">
        <source>Application</source>
        <translation>应用</translation>
    </message>
    <message id="settings.column_remember">
        <source>Remember</source>
        <translation>记住</translation>
    </message>
    <message id="settings.column_target">
        <source>Input source</source>
        <translation>输入源</translation>
    </message>
    <message id="settings.remember_last">
        <source>Remember last input source</source>
        <translation>记住上次的输入源</translation>
    </message>
    <message id="settings.remember_last_hint">
        <source>Use the input source you last picked in this application</source>
        <translation>使用你上次在此应用中选择的输入源</translation>
    </message>
    <message id="settings.exclude_rule">
        <source>Remove the rule and leave this application alone</source>
        <translation>删除规则，不再管理此应用</translation>
    </message>
    <message id="settings.delete_rule">
        <source>Remove the rule</source>
        <translation>删除规则</translation>
    </message>
    <message id="settings.experimental_badge">
        <source>Experimental</source>
        <translation>实验性</translation>
    </message>
    <message id="settings.excluded_badge">
        <source>Left alone</source>
        <translation>已排除</translation>
    </message>
    <message id="settings.source_unavailable">
        <source>Input source not available</source>
        <translation>输入源不可用</translation>
    </message>
    <message id="settings.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>英文：%1</translation>
    </message>
    <message id="settings.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>母语：%1</translation>
    </message>
    <message id="settings.role_english_na">
        <source>English (not available)</source>
        <translation>英文（不可用）</translation>
    </message>
    <message id="settings.role_native_na">
        <source>Native (not available)</source>
        <translation>母语（不可用）</translation>
    </message>
    <message id="settings.add_sheet_title">
        <source>Add Applications</source>
        <translation>添加应用</translation>
    </message>
    <message id="settings.done">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="settings.add_search">
        <source>Search applications</source>
        <translation>搜索应用</translation>
    </message>
    <message id="settings.scanning">
        <source>Looking for applications…</source>
        <translation>正在查找应用…</translation>
    </message>
    <message id="settings.add_empty">
        <source>No applications to add</source>
        <translation>没有可添加的应用</translation>
    </message>
    <message id="settings.add_hint">
        <source>Tick several applications to add them at once.</source>
        <translation>勾选多个应用，即可一次全部添加。</translation>
    </message>
    <message id="settings.add_selected" numerus="yes">
        <source>Add Selected (%n)</source>
        <extracomment>%n: number of ticked applications</extracomment>
        <translation>
            <numerusform>添加所选应用（%n）</numerusform>
        </translation>
    </message>
    <message id="settings.open_config">
        <source>Open Configuration</source>
        <translation>打开配置文件</translation>
    </message>
    <message id="settings.open_log">
        <source>Open Log</source>
        <translation>打开日志</translation>
    </message>
    <message id="settings.diagnose">
        <source>Diagnose</source>
        <translation>诊断</translation>
    </message>
    <message id="settings.copy_diagnostics">
        <source>Copy Diagnostics</source>
        <translation>复制诊断信息</translation>
    </message>
    <message id="settings.recent_switches">
        <source>Recent switches</source>
        <translation>最近的切换</translation>
    </message>
    <message id="settings.no_recent_switches">
        <source>No switches yet</source>
        <translation>暂无切换记录</translation>
    </message>
    <message id="settings.recent_item">
        <source>%1  %2 → %3</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3</translation>
    </message>
    <message id="settings.recent_failed_item">
        <source>%1  %2 → %3 (failed)</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3（失败）</translation>
    </message>
    <message id="settings.about_tagline">
        <source>The right input source in every application.</source>
        <translation>每个应用，都用对的输入源。</translation>
    </message>
    <message id="settings.about_links">
        <source>Links</source>
        <translation>链接</translation>
    </message>
    <message id="settings.about_website">
        <source>Website</source>
        <translation>网站</translation>
    </message>
    <message id="settings.about_faq">
        <source>Questions and Answers</source>
        <translation>常见问题</translation>
    </message>
    <message id="settings.about_privacy">
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message id="settings.about_contact">
        <source>Contact Support</source>
        <translation>联系支持</translation>
    </message>
    <message id="settings.about_copyright">
        <source>© The Orvane developers</source>
        <translation>© Orvane 开发者</translation>
    </message>
</context>
</TS>
