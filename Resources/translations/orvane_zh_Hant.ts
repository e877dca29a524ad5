<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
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
        <translation>複製診斷資訊</translation>
    </message>
    <message id="banner.close">
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message id="banner.untested_os_title">
        <source>Untested system version</source>
        <translation>未經測試的系統版本</translation>
    </message>
    <message id="banner.untested_os_detail">
        <source>Version %1 of your system has not been tested with Orvane yet.</source>
        <extracomment>%1: major version number</extracomment>
        <translation>你的系統版本 %1 尚未經過 Orvane 測試。</translation>
    </message>
    <message id="banner.sources_title">
        <source>Not enough input sources</source>
        <translation>輸入來源不足</translation>
    </message>
    <message id="banner.sources_detail">
        <source>Add a second keyboard input source in your keyboard settings.</source>
        <translation>請在鍵盤設定中加入第二個鍵盤輸入來源。</translation>
    </message>
    <message id="banner.english_title">
        <source>No English input source</source>
        <translation>沒有英文輸入來源</translation>
    </message>
    <message id="banner.english_detail">
        <source>Orvane needs an English layout that types Latin letters.</source>
        <translation>Orvane 需要一個能輸入拉丁字母的英文鍵盤配置。</translation>
    </message>
    <message id="banner.native_title">
        <source>No native input source</source>
        <translation>沒有母語輸入來源</translation>
    </message>
    <message id="banner.native_detail">
        <source>No input source matches your system language.</source>
        <translation>沒有符合系統語言的輸入來源。</translation>
    </message>
    <message id="banner.failure_title">
        <source>Recent switch failed</source>
        <translation>最近一次切換失敗</translation>
    </message>
    <message id="banner.failure_detail">
        <source>The last automatic switch did not take effect.</source>
        <translation>上一次自動切換沒有生效。</translation>
    </message>
    <message id="banner.no_front_app_title">
        <source>Front application unknown</source>
        <translation>無法辨識前景應用程式</translation>
    </message>
    <message id="banner.no_front_app_detail">
        <source>Orvane cannot tell which application is in front. It needs an X11 session with a standard window manager, sway, another wlroots compositor or KDE Plasma.</source>
        <translation>Orvane 無法判斷哪個應用程式位於前景。它需要使用標準視窗管理員的 X11 工作階段、sway、其他 wlroots 合成器或 KDE Plasma。</translation>
    </message>
    <message id="banner.no_input_framework_title">
        <source>Input framework not reachable</source>
        <translation>無法連線至輸入法框架</translation>
    </message>
    <message id="banner.no_input_framework_detail">
        <source>Orvane cannot reach the input framework it is set to use.</source>
        <translation>Orvane 無法連線至設定使用的輸入法框架。</translation>
    </message>
    <message id="banner.no_tray_title">
        <source>No system tray</source>
        <translation>沒有系統匣</translation>
    </message>
    <message id="banner.no_tray_detail">
        <source>Your desktop shows no tray icons, so Orvane opens its settings window at start. On GNOME, the AppIndicator extension adds a tray.</source>
        <translation>你的桌面不會顯示系統匣圖示，因此 Orvane 會在啟動時開啟設定視窗。在 GNOME 中，可以透過 AppIndicator 擴充功能加入系統匣。</translation>
    </message>
    <message id="banner.xwayland_only_title">
        <source>Wayland windows not followed</source>
        <translation>無法追蹤 Wayland 視窗</translation>
    </message>
    <message id="banner.xwayland_only_detail">
        <source>This Wayland desktop lets Orvane follow only applications that run through XWayland. It follows every application on sway, other wlroots compositors, KDE Plasma and X11 sessions.</source>
        <translation>在這個 Wayland 桌面上，Orvane 只能追蹤透過 XWayland 執行的應用程式。在 sway、其他 wlroots 合成器、KDE Plasma 和 X11 工作階段中，它能追蹤所有應用程式。</translation>
    </message>
    <message id="banner.gnome_extension_off_title">
        <source>Turn on Orvane's GNOME Shell extension</source>
        <translation>請開啟 Orvane 的 GNOME Shell 擴充功能</translation>
    </message>
    <message id="banner.gnome_extension_off_detail">
        <source>Orvane follows GNOME through its own GNOME Shell extension, which is off. Turn it on with Enable GNOME Shell extension on the Advanced page of Orvane's settings, or in GNOME's Extensions application. If GNOME does not list it yet, log out and in again.</source>
        <translation>Orvane 透過自己的 GNOME Shell 擴充功能追蹤 GNOME，但這個擴充功能目前已關閉。請在 Orvane 設定的「進階」頁面中點選「啟用 GNOME Shell 擴充功能」，或在 GNOME 的「擴充功能」應用程式中開啟它。如果 GNOME 尚未列出這個擴充功能，請登出後再重新登入。</translation>
    </message>
    <message id="banner.kde_per_window_title">
        <source>KDE keeps a layout per window</source>
        <translation>KDE 會為每個視窗保留各自的鍵盤配置</translation>
    </message>
    <message id="banner.kde_per_window_detail">
        <source>KDE Plasma brings back each window's own layout, undoing Orvane's switches. In System Settings, under Keyboard > Layouts, set the switching policy to Global.</source>
        <translation>KDE Plasma 會還原每個視窗各自的鍵盤配置，使 Orvane 的切換失效。請在「系統設定」的「鍵盤 > 配置」中，將切換策略設為「全域」。</translation>
    </message>
    <message id="banner.gnome_per_window_title">
        <source>GNOME keeps a source per window</source>
        <translation>GNOME 會為每個視窗保留各自的輸入來源</translation>
    </message>
    <message id="banner.gnome_per_window_detail">
        <source>GNOME brings back each window's own input source, undoing Orvane's switches. In Settings, under Keyboard > Input Source Switching, choose Use the same source for all windows.</source>
        <translation>GNOME 會還原每個視窗各自的輸入來源，使 Orvane 的切換失效。請在「設定」的「鍵盤 > 輸入來源切換」中，選擇「所有視窗使用相同的輸入來源」。</translation>
    </message>
    <message id="banner.fcitx5_not_shared_title">
        <source>Fcitx5 keeps an input method per window</source>
        <translation>Fcitx5 會為每個視窗保留各自的輸入法</translation>
    </message>
    <message id="banner.fcitx5_not_shared_detail">
        <source>Fcitx5 brings back each window's own input method, undoing Orvane's switches. In Fcitx5's configuration, under Global Options > Behavior, set Share Input State to All.</source>
        <translation>Fcitx5 會還原每個視窗各自的輸入法，使 Orvane 的切換失效。請在 Fcitx5 設定的「全域選項 > 行為」中，將「共享輸入狀態」設為「全部」。</translation>
    </message>
    <message id="banner.ibus_not_global_title">
        <source>IBus keeps an engine per window</source>
        <translation>IBus 會為每個視窗保留各自的輸入引擎</translation>
    </message>
    <message id="banner.ibus_not_global_detail">
        <source>IBus brings back each window's own input method, undoing Orvane's switches. In IBus Preferences, on the Advanced tab, turn on Use the same input method for all applications.</source>
        <translation>IBus 會還原每個視窗各自的輸入法，使 Orvane 的切換失效。請在「IBus 偏好設定」的「進階」分頁中，開啟「在所有應用程式中共用同一個輸入法」。</translation>
    </message>
    <message id="banner.other_switcher_title">
        <source>Another layout switcher is running</source>
        <translation>另一個鍵盤配置切換程式正在執行</translation>
    </message>
    <message id="banner.other_switcher_detail">
        <source>kbdd switches layouts for each window too, and each program undoes the other's switches. Quit kbdd and remove it from the programs started at login.</source>
        <translation>kbdd 也會為每個視窗切換鍵盤配置，兩個程式會互相抵銷對方的切換。請結束 kbdd，並將它從登入時啟動的程式中移除。</translation>
    </message>
    <message id="settings.desktop_extension_action">
        <source>Enable GNOME Shell extension</source>
        <translation>啟用 GNOME Shell 擴充功能</translation>
    </message>
    <message id="settings.desktop_extension_enabled">
        <source>Orvane's GNOME Shell extension is on.</source>
        <translation>Orvane 的 GNOME Shell 擴充功能已開啟。</translation>
    </message>
    <message id="settings.desktop_extension_new_login">
        <source>GNOME finds Orvane's extension at your next login and turns it on then. Log out and in again.</source>
        <translation>GNOME 會在你下次登入時找到 Orvane 的擴充功能並將它開啟。請登出後再重新登入。</translation>
    </message>
    <message id="settings.desktop_extension_failed">
        <source>GNOME did not turn the extension on. Turn on Orvane in GNOME's Extensions application, and turn on extensions there if they are off.</source>
        <translation>GNOME 未能開啟這個擴充功能。請在 GNOME 的「擴充功能」應用程式中開啟 Orvane；如果那裡的擴充功能總開關已關閉，也請一併開啟。</translation>
    </message>
    <message id="banner.no_layout_switching_title">
        <source>Layouts cannot be switched</source>
        <translation>無法切換鍵盤配置</translation>
    </message>
    <message id="banner.no_layout_switching_detail">
        <source>This compositor offers no way to switch keyboard layouts. Run Fcitx5 or IBus and Orvane switches through it.</source>
        <translation>這個合成器沒有提供切換鍵盤配置的方式。請執行 Fcitx5 或 IBus，Orvane 會透過它來切換。</translation>
    </message>
    <message id="banner.no_secure_input_title">
        <source>Password prompts not recognised</source>
        <translation>無法辨識密碼輸入</translation>
    </message>
    <message id="banner.no_secure_input_detail">
        <source>This desktop does not let Orvane tell a password prompt from other windows, so it may switch while you type a password.</source>
        <translation>這個桌面無法讓 Orvane 區分密碼提示與其他視窗，因此你輸入密碼時可能會切換輸入來源。</translation>
    </message>
    <message id="banner.no_launcher_title">
        <source>Launcher not followed</source>
        <translation>無法追蹤啟動器</translation>
    </message>
    <message id="banner.no_launcher_detail">
        <source>This desktop does not let Orvane see your application launcher, so the launcher's rule is not applied.</source>
        <translation>這個桌面不讓 Orvane 辨識你的應用程式啟動器，因此啟動器的規則不會套用。</translation>
    </message>
    <message id="menu.accessibility">
        <source>Orvane input source switcher</source>
        <translation>Orvane 輸入來源切換器</translation>
    </message>
    <message id="menu.app_ignored">
        <source>%1 needs no rule</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1 不需要規則</translation>
    </message>
    <message id="menu.disable_rule">
        <source>No switching</source>
        <translation>不切換</translation>
    </message>
    <message id="menu.enable">
        <source>Switch automatically</source>
        <translation>自動切換</translation>
    </message>
    <message id="menu.experimental_badge">
        <source>Experimental</source>
        <translation>實驗性</translation>
    </message>
    <message id="menu.experimental_hint">
        <source>Switching in this application may not always work.</source>
        <translation>在這個應用程式中切換不一定每次都有效。</translation>
    </message>
    <message id="menu.last_switch_failed">
        <source>The last switch in %1 failed</source>
        <extracomment>%1: application name</extracomment>
        <translation>上次在 %1 中切換失敗</translation>
    </message>
    <message id="menu.managed_apps" numerus="yes">
        <source>%n applications with rules</source>
        <extracomment>%n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%n 個應用程式設有規則</numerusform>
        </translation>
    </message>
    <message id="menu.no_switch">
        <source>Don't switch</source>
        <translation>不切換</translation>
    </message>
    <message id="menu.none">
        <source>No rule</source>
        <translation>沒有規則</translation>
    </message>
    <message id="menu.other_sources">
        <source>Other input sources</source>
        <translation>其他輸入來源</translation>
    </message>
    <message id="menu.quit">
        <source>Quit</source>
        <translation>結束</translation>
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
        <translation>母語：%1</translation>
    </message>
    <message id="menu.role_native_plain">
        <source>Native</source>
        <translation>母語</translation>
    </message>
    <message id="menu.role_native_short">
        <source>Native</source>
        <translation>母語</translation>
    </message>
    <message id="menu.settings">
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message id="menu.source_unavailable">
        <source>Input source not available</source>
        <translation>無法使用輸入來源</translation>
    </message>
    <message id="onboarding.title">
        <source>Welcome to Orvane</source>
        <translation>歡迎使用 Orvane</translation>
    </message>
    <message id="onboarding.subtitle">
        <source>Orvane selects the right input source whenever you switch applications.</source>
        <translation>每當你切換應用程式，Orvane 都會選擇合適的輸入來源。</translation>
    </message>
    <message id="onboarding.recommended_config">
        <source>Recommended setup</source>
        <translation>建議設定</translation>
    </message>
    <message id="onboarding.edit">
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message id="onboarding.done">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="onboarding.native_input">
        <source>Native</source>
        <translation>母語</translation>
    </message>
    <message id="onboarding.english_input">
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message id="onboarding.auto_detected">
        <source>detected</source>
        <translation>已自動偵測</translation>
    </message>
    <message id="onboarding.rules_count" numerus="yes">
        <source>%n application rules</source>
        <extracomment>%n: number of proposed rules that are on</extracomment>
        <translation>
            <numerusform>%n 條應用程式規則</numerusform>
        </translation>
    </message>
    <message id="onboarding.try_button">
        <source>Try It</source>
        <translation>試試看</translation>
    </message>
    <message id="onboarding.try_running">
        <source>Testing…</source>
        <translation>正在測試…</translation>
    </message>
    <message id="onboarding.try_success">
        <source>It works: %1 got its input source.</source>
        <extracomment>%1: application name</extracomment>
        <translation>成功：%1 已切換到它的輸入來源。</translation>
    </message>
    <message id="onboarding.try_failure">
        <source>The test switch did not take effect. Check your input sources and try again.</source>
        <translation>測試切換沒有生效。請檢查你的輸入來源，然後再試一次。</translation>
    </message>
    <message id="onboarding.try_hint">
        <source>Try a switch in %1 to see Orvane at work.</source>
        <extracomment>%1: application name</extracomment>
        <translation>在 %1 中試一次切換，看看 Orvane 如何運作。</translation>
    </message>
    <message id="onboarding.source_issue_title">
        <source>Add an input source for your language</source>
        <translation>請為你的語言加入輸入來源</translation>
    </message>
    <message id="onboarding.source_issue_body">
        <source>Orvane switches between an English layout and an input method for your own language. Add one in your keyboard settings, then come back here.</source>
        <translation>Orvane 會在英文鍵盤配置和你母語的輸入法之間切換。請先在鍵盤設定中加入輸入法，然後回到這裡。</translation>
    </message>
    <message id="onboarding.open_keyboard_settings">
        <source>Open Keyboard Settings</source>
        <translation>開啟鍵盤設定</translation>
    </message>
    <message id="onboarding.privacy">
        <source>Orvane works only on this computer and sends nothing anywhere.</source>
        <translation>Orvane 只在這台電腦上運作，不會將任何資料傳送到其他地方。</translation>
    </message>
    <message id="onboarding.start">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="onboarding.later">
        <source>Later</source>
        <translation>稍後</translation>
    </message>
    <message id="settings.title">
        <source>Orvane Settings</source>
        <translation>Orvane 設定</translation>
    </message>
    <message id="settings.section_general">
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message id="settings.nav_inputs_rules">
        <source>Inputs &amp; Rules</source>
        <translation>輸入來源與規則</translation>
    </message>
    <message id="settings.advanced">
        <source>Advanced</source>
        <translation>進階</translation>
    </message>
    <message id="settings.nav_about">
        <source>About</source>
        <translation>關於</translation>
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
            <numerusform>%1 · %n 個應用程式設有規則</numerusform>
        </translation>
    </message>
    <message id="settings.status_on">
        <source>On</source>
        <translation>已開啟</translation>
    </message>
    <message id="settings.status_off">
        <source>Off</source>
        <translation>已關閉</translation>
    </message>
    <message id="settings.launch_at_login">
        <source>Start at login</source>
        <translation>登入時啟動</translation>
    </message>
    <message id="settings.learning">
        <source>Learn from manual changes</source>
        <translation>從手動切換中學習</translation>
    </message>
    <message id="settings.learning_hint">
        <source>Pick the same input source twice within two minutes in an application, and Orvane makes it that application's rule.</source>
        <translation>如果你在兩分鐘內於同一個應用程式中兩次選擇同一個輸入來源，Orvane 就會將它設為該應用程式的規則。</translation>
    </message>
    <message id="settings.section_inputs">
        <source>Input sources</source>
        <translation>輸入來源</translation>
    </message>
    <message id="settings.native_input">
        <source>Native input source</source>
        <translation>母語輸入來源</translation>
    </message>
    <message id="settings.english_input">
        <source>English input source</source>
        <translation>英文輸入來源</translation>
    </message>
    <message id="settings.role_input_hint">
        <source>Rules set to English or Native use these input sources.</source>
        <translation>設為「英文」或「母語」的規則會使用這些輸入來源。</translation>
    </message>
    <message id="settings.section_rules">
        <source>Application rules</source>
        <translation>應用程式規則</translation>
    </message>
    <message id="settings.add_app_button">
        <source>Add Application</source>
        <translation>加入應用程式</translation>
    </message>
    <message id="settings.global_default">
        <source>Other applications</source>
        <translation>其他應用程式</translation>
    </message>
    <message id="settings.global_default_hint">
        <source>Applications without a rule get this input source.</source>
        <translation>沒有規則的應用程式會使用這個輸入來源。</translation>
    </message>
    <message id="settings.search_rules">
        <source>Search rules</source>
        <translation>搜尋規則</translation>
    </message>
    <message id="settings.rule_empty">
        <source>No rules yet. Add an application to give it a rule.</source>
        <translation>尚無規則。加入應用程式，為它設定規則。</translation>
    </message>
    <message id="settings.no_match">
        <source>No rule matches your search.</source>
        <translation>沒有符合搜尋條件的規則。</translation>
    </message>
    <message id="settings.column_app">
        <source>Application</source>
        <translation>應用程式</translation>
    </message>
    <message id="settings.column_remember">
        <source>Remember</source>
        <translation>記住</translation>
    </message>
    <message id="settings.column_target">
        <source>Input source</source>
        <translation>輸入來源</translation>
    </message>
    <message id="settings.remember_last">
        <source>Remember last input source</source>
        <translation>記住上次的輸入來源</translation>
    </message>
    <message id="settings.remember_last_hint">
        <source>Use the input source you last picked in this application</source>
        <translation>使用你上次在這個應用程式中選擇的輸入來源</translation>
    </message>
    <message id="settings.exclude_rule">
        <source>Remove the rule and leave this application alone</source>
        <translation>移除規則，不再管理這個應用程式</translation>
    </message>
    <message id="settings.delete_rule">
        <source>Remove the rule</source>
        <translation>移除規則</translation>
    </message>
    <message id="settings.experimental_badge">
        <source>Experimental</source>
        <translation>實驗性</translation>
    </message>
    <message id="settings.excluded_badge">
        <source>Left alone</source>
        <translation>已排除</translation>
    </message>
    <message id="settings.source_unavailable">
        <source>Input source not available</source>
        <translation>無法使用輸入來源</translation>
    </message>
    <message id="settings.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>英文：%1</translation>
    </message>
    <message id="settings.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>母語：%1</translation>
    </message>
    <message id="settings.role_english_na">
        <source>English (not available)</source>
        <translation>英文（無法使用）</translation>
    </message>
    <message id="settings.role_native_na">
        <source>Native (not available)</source>
        <translation>母語（無法使用）</translation>
    </message>
    <message id="settings.add_sheet_title">
        <source>Add Applications</source>
        <translation>加入應用程式</translation>
    </message>
    <message id="settings.done">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="settings.add_search">
        <source>Search applications</source>
        <translation>搜尋應用程式</translation>
    </message>
    <message id="settings.scanning">
        <source>Looking for applications…</source>
        <translation>正在尋找應用程式…</translation>
    </message>
    <message id="settings.add_empty">
        <source>No applications to add</source>
        <translation>沒有可加入的應用程式</translation>
    </message>
    <message id="settings.add_hint">
        <source>Tick several applications to add them at once.</source>
        <translation>勾選多個應用程式，即可一次全部加入。</translation>
    </message>
    <message id="settings.add_selected" numerus="yes">
        <source>Add Selected (%n)</source>
        <extracomment>%n: number of ticked applications</extracomment>
        <translation>
            <numerusform>加入所選應用程式（%n）</numerusform>
        </translation>
    </message>
    <message id="settings.open_config">
        <source>Open Configuration</source>
        <translation>開啟設定檔</translation>
    </message>
    <message id="settings.open_log">
        <source>Open Log</source>
        <translation>開啟記錄檔</translation>
    </message>
    <message id="settings.diagnose">
        <source>Diagnose</source>
        <translation>診斷</translation>
    </message>
    <message id="settings.copy_diagnostics">
        <source>Copy Diagnostics</source>
        <translation>複製診斷資訊</translation>
    </message>
    <message id="settings.recent_switches">
        <source>Recent switches</source>
        <translation>最近的切換</translation>
    </message>
    <message id="settings.no_recent_switches">
        <source>No switches yet</source>
        <translation>尚無切換記錄</translation>
    </message>
    <message id="settings.recent_item">
        <source>%1  %2 → %3</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3</translation>
    </message>
    <message id="settings.recent_failed_item">
        <source>%1  %2 → %3 (failed)</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3（失敗）</translation>
    </message>
    <message id="settings.about_tagline">
        <source>The right input source in every application.</source>
        <translation>每個應用程式，都用對的輸入來源。</translation>
    </message>
    <message id="settings.about_links">
        <source>Links</source>
        <translation>連結</translation>
    </message>
    <message id="settings.about_website">
        <source>Website</source>
        <translation>網站</translation>
    </message>
    <message id="settings.about_faq">
        <source>Questions and Answers</source>
        <translation>常見問題</translation>
    </message>
    <message id="settings.about_privacy">
        <source>Privacy</source>
        <translation>隱私權</translation>
    </message>
    <message id="settings.about_contact">
        <source>Contact Support</source>
        <translation>聯絡支援團隊</translation>
    </message>
    <message id="settings.about_copyright">
        <source>© The Orvane developers</source>
        <translation>© Orvane 開發者</translation>
    </message>
</context>
</TS>
