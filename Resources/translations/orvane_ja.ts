<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name></name>
    <message id="Orvane">
        <source>Orvane</source>
        <extracomment>Product name</extracomment>
        <translation>Orvane</translation>
    </message>
    <message id="banner.title">
        <source>Orvane needs attention</source>
        <translation>Orvane の設定を確認してください</translation>
    </message>
    <message id="banner.diagnostics">
        <source>Copy Diagnostics</source>
        <translation>診断情報をコピー</translation>
    </message>
    <message id="banner.close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="banner.untested_os_title">
        <source>Untested system version</source>
        <translation>未検証のシステムバージョン</translation>
    </message>
    <message id="banner.untested_os_detail">
        <source>Version %1 of your system has not been tested with Orvane yet.</source>
        <extracomment>%1: major version number</extracomment>
        <translation>お使いのシステムのバージョン %1 は、まだ Orvane で検証されていません。</translation>
    </message>
    <message id="banner.sources_title">
        <source>Not enough input sources</source>
        <translation>入力ソースが足りません</translation>
    </message>
    <message id="banner.sources_detail">
        <source>Add a second keyboard input source in your keyboard settings.</source>
        <translation>キーボード設定で、2 つ目のキーボード入力ソースを追加してください。</translation>
    </message>
    <message id="banner.english_title">
        <source>No English input source</source>
        <translation>英語の入力ソースがありません</translation>
    </message>
    <message id="banner.english_detail">
        <source>Orvane needs an English layout that types Latin letters.</source>
        <translation>Orvane には、ラテン文字を入力できる英語レイアウトが必要です。</translation>
    </message>
    <message id="banner.native_title">
        <source>No native input source</source>
        <translation>母語の入力ソースがありません</translation>
    </message>
    <message id="banner.native_detail">
        <source>No input source matches your system language.</source>
        <translation>システムの言語に合う入力ソースがありません。</translation>
    </message>
    <message id="banner.failure_title">
        <source>Recent switch failed</source>
        <translation>直近の切り替えに失敗しました</translation>
    </message>
    <message id="banner.failure_detail">
        <source>The last automatic switch did not take effect.</source>
        <translation>最後の自動切り替えが反映されませんでした。</translation>
    </message>
    <message id="banner.no_front_app_title">
        <source>Front application unknown</source>
        <translation>最前面のアプリを特定できません</translation>
    </message>
    <message id="banner.no_front_app_detail">
        <source>Orvane cannot tell which application is in front. It needs an X11 session with a standard window manager, sway, another wlroots compositor or KDE Plasma.</source>
        <translation>Orvane は最前面にあるアプリを判別できません。標準的なウインドウマネージャーを使う X11 セッション、sway、その他の wlroots コンポジター、または KDE Plasma が必要です。</translation>
    </message>
    <message id="banner.no_input_framework_title">
        <source>Input framework not reachable</source>
        <translation>入力フレームワークに接続できません</translation>
    </message>
    <message id="banner.no_input_framework_detail">
        <source>Orvane cannot reach the input framework it is set to use.</source>
        <translation>Orvane は、使用するよう設定された入力フレームワークに接続できません。</translation>
    </message>
    <message id="banner.no_tray_title">
        <source>No system tray</source>
        <translation>システムトレイがありません</translation>
    </message>
    <message id="banner.no_tray_detail">
        <source>Your desktop shows no tray icons, so Orvane opens its settings window at start. On GNOME, the AppIndicator extension adds a tray.</source>
        <translation>お使いのデスクトップにはトレイアイコンが表示されないため、Orvane は起動時に設定ウインドウを開きます。GNOME では、AppIndicator 拡張機能でトレイを追加できます。</translation>
    </message>
    <message id="banner.xwayland_only_title">
        <source>Wayland windows not followed</source>
        <translation>Wayland のウインドウを追跡できません</translation>
    </message>
    <message id="banner.xwayland_only_detail">
        <source>This Wayland desktop lets Orvane follow only applications that run through XWayland. It follows every application on sway, other wlroots compositors, KDE Plasma and X11 sessions.</source>
        <translation>この Wayland デスクトップでは、Orvane が追跡できるのは XWayland 経由で動くアプリだけです。sway、その他の wlroots コンポジター、KDE Plasma、X11 セッションでは、すべてのアプリを追跡できます。</translation>
    </message>
    <message id="banner.gnome_extension_off_title">
        <source>Turn on Orvane's GNOME Shell extension</source>
        <translation>Orvane の GNOME Shell 拡張機能をオンにしてください</translation>
    </message>
    <message id="banner.gnome_extension_off_detail">
        <source>Orvane follows GNOME through its own GNOME Shell extension, which is off. Turn it on with Enable GNOME Shell extension on the Advanced page of Orvane's settings, or in GNOME's Extensions application. If GNOME does not list it yet, log out and in again.</source>
        <translation>Orvane は専用の GNOME Shell 拡張機能を通じて GNOME を追跡しますが、この拡張機能がオフになっています。Orvane の設定の「詳細」ページにある「GNOME Shell 拡張機能を有効にする」を使うか、GNOME の「拡張機能」アプリでオンにしてください。GNOME の一覧にまだ表示されない場合は、いったんログアウトしてから再度ログインしてください。</translation>
    </message>
    <message id="banner.kde_per_window_title">
        <source>KDE keeps a layout per window</source>
        <translation>KDE がウインドウごとにレイアウトを保持しています</translation>
    </message>
    <message id="banner.kde_per_window_detail">
        <source>KDE Plasma brings back each window's own layout, undoing Orvane's switches. In System Settings, under Keyboard > Layouts, set the switching policy to Global.</source>
        <translation>KDE Plasma が各ウインドウのレイアウトを元に戻すため、Orvane の切り替えが打ち消されます。「システム設定」の「キーボード > レイアウト」で、切り替えポリシーを「グローバル」にしてください。</translation>
    </message>
    <message id="banner.gnome_per_window_title">
        <source>GNOME keeps a source per window</source>
        <translation>GNOME がウインドウごとに入力ソースを保持しています</translation>
    </message>
    <message id="banner.gnome_per_window_detail">
        <source>GNOME brings back each window's own input source, undoing Orvane's switches. In Settings, under Keyboard > Input Source Switching, choose Use the same source for all windows.</source>
        <translation>GNOME が各ウインドウの入力ソースを元に戻すため、Orvane の切り替えが打ち消されます。「設定」の「キーボード > 入力ソースの切り替え」で、「すべてのウインドウで同じソースを使用する」を選んでください。</translation>
    </message>
    <message id="banner.fcitx5_not_shared_title">
        <source>Fcitx5 keeps an input method per window</source>
        <translation>Fcitx5 がウインドウごとに入力メソッドを保持しています</translation>
    </message>
    <message id="banner.fcitx5_not_shared_detail">
        <source>Fcitx5 brings back each window's own input method, undoing Orvane's switches. In Fcitx5's configuration, under Global Options > Behavior, set Share Input State to All.</source>
        <translation>Fcitx5 が各ウインドウの入力メソッドを元に戻すため、Orvane の切り替えが打ち消されます。Fcitx5 の設定の「全体の設定 > 動作」で、「入力状態を共有」を「すべて」にしてください。</translation>
    </message>
    <message id="banner.ibus_not_global_title">
        <source>IBus keeps an engine per window</source>
        <translation>IBus がウインドウごとにエンジンを保持しています</translation>
    </message>
    <message id="banner.ibus_not_global_detail">
        <source>IBus brings back each window's own input method, undoing Orvane's switches. In IBus Preferences, on the Advanced tab, turn on Use the same input method for all applications.</source>
        <translation>IBus が各ウインドウの入力メソッドを元に戻すため、Orvane の切り替えが打ち消されます。「IBus の設定」の「詳細」タブで、「すべてのアプリケーションで同じ入力メソッドを共有する」をオンにしてください。</translation>
    </message>
    <message id="banner.other_switcher_title">
        <source>Another layout switcher is running</source>
        <translation>別のレイアウト切り替えツールが動作しています</translation>
    </message>
    <message id="banner.other_switcher_detail">
        <source>kbdd switches layouts for each window too, and each program undoes the other's switches. Quit kbdd and remove it from the programs started at login.</source>
        <translation>kbdd もウインドウごとにレイアウトを切り替えるため、Orvane と互いの切り替えを打ち消し合います。kbdd を終了し、ログイン時に起動するプログラムから削除してください。</translation>
    </message>
    <message id="settings.desktop_extension_action">
        <source>Enable GNOME Shell extension</source>
        <translation>GNOME Shell 拡張機能を有効にする</translation>
    </message>
    <message id="settings.desktop_extension_enabled">
        <source>Orvane's GNOME Shell extension is on.</source>
        <translation>Orvane の GNOME Shell 拡張機能はオンです。</translation>
    </message>
    <message id="settings.desktop_extension_new_login">
        <source>GNOME finds Orvane's extension at your next login and turns it on then. Log out and in again.</source>
        <translation>GNOME は次回のログイン時に Orvane の拡張機能を見つけて、オンにします。いったんログアウトしてから再度ログインしてください。</translation>
    </message>
    <message id="settings.desktop_extension_failed">
        <source>GNOME did not turn the extension on. Turn on Orvane in GNOME's Extensions application, and turn on extensions there if they are off.</source>
        <translation>GNOME で拡張機能をオンにできませんでした。GNOME の「拡張機能」アプリで Orvane をオンにしてください。拡張機能全体がオフになっている場合は、そちらもオンにしてください。</translation>
    </message>
    <message id="banner.no_layout_switching_title">
        <source>Layouts cannot be switched</source>
        <translation>レイアウトを切り替えられません</translation>
    </message>
    <message id="banner.no_layout_switching_detail">
        <source>This compositor offers no way to switch keyboard layouts. Run Fcitx5 or IBus and Orvane switches through it.</source>
        <translation>このコンポジターには、キーボードレイアウトを切り替える手段がありません。Fcitx5 または IBus を起動すると、Orvane はそれを通じて切り替えます。</translation>
    </message>
    <message id="banner.no_secure_input_title">
        <source>Password prompts not recognised</source>
        <translation>パスワード入力を識別できません</translation>
    </message>
    <message id="banner.no_secure_input_detail">
        <source>This desktop does not let Orvane tell a password prompt from other windows, so it may switch while you type a password.</source>
        <translation>このデスクトップでは Orvane がパスワードの入力画面を他のウインドウと区別できないため、パスワードの入力中に切り替わることがあります。</translation>
    </message>
    <message id="banner.no_launcher_title">
        <source>Launcher not followed</source>
        <translation>ランチャーを追跡できません</translation>
    </message>
    <message id="banner.no_launcher_detail">
        <source>This desktop does not let Orvane see your application launcher, so the launcher's rule is not applied.</source>
        <translation>このデスクトップでは Orvane がアプリケーションランチャーを認識できないため、ランチャーのルールは適用されません。</translation>
    </message>
    <message id="menu.accessibility">
        <source>Orvane input source switcher</source>
        <translation>Orvane 入力ソース切り替え</translation>
    </message>
    <message id="menu.app_ignored">
        <source>%1 needs no rule</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1 にはルールは不要です</translation>
    </message>
    <message id="menu.disable_rule">
        <source>No switching</source>
        <translation>切替なし</translation>
    </message>
    <message id="menu.enable">
        <source>Switch automatically</source>
        <translation>自動で切り替える</translation>
    </message>
    <message id="menu.experimental_badge">
        <source>Experimental</source>
        <translation>試験的</translation>
    </message>
    <message id="menu.experimental_hint">
        <source>Switching in this application may not always work.</source>
        <translation>このアプリでは、切り替えがうまく動かないことがあります。</translation>
    </message>
    <message id="menu.last_switch_failed">
        <source>The last switch in %1 failed</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1 での前回の切り替えに失敗しました</translation>
    </message>
    <message id="menu.managed_apps" numerus="yes">
        <source>%n applications with rules</source>
        <extracomment>%n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%n 個のアプリにルールを設定済み</numerusform>
        </translation>
    </message>
    <message id="menu.no_switch">
        <source>Don't switch</source>
        <translation>切り替えない</translation>
    </message>
    <message id="menu.none">
        <source>No rule</source>
        <translation>ルールなし</translation>
    </message>
    <message id="menu.other_sources">
        <source>Other input sources</source>
        <translation>その他の入力ソース</translation>
    </message>
    <message id="menu.quit">
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message id="menu.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>英語: %1</translation>
    </message>
    <message id="menu.role_english_plain">
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message id="menu.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>母語: %1</translation>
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
        <translation>入力ソースを利用できません</translation>
    </message>
    <message id="onboarding.title">
        <source>Welcome to Orvane</source>
        <translation>Orvane へようこそ</translation>
    </message>
    <message id="onboarding.subtitle">
        <source>Orvane selects the right input source whenever you switch applications.</source>
        <translation>アプリを切り替えるたびに、Orvane が適切な入力ソースを選びます。</translation>
    </message>
    <message id="onboarding.recommended_config">
        <source>Recommended setup</source>
        <translation>おすすめの設定</translation>
    </message>
    <message id="onboarding.edit">
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message id="onboarding.done">
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message id="onboarding.native_input">
        <source>Native</source>
        <translation>母語</translation>
    </message>
    <message id="onboarding.english_input">
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message id="onboarding.auto_detected">
        <source>detected</source>
        <translation>自動検出</translation>
    </message>
    <message id="onboarding.rules_count" numerus="yes">
        <source>%n application rules</source>
        <extracomment>%n: number of proposed rules that are on</extracomment>
        <translation>
            <numerusform>アプリのルール %n 件</numerusform>
        </translation>
    </message>
    <message id="onboarding.try_button">
        <source>Try It</source>
        <translation>試してみる</translation>
    </message>
    <message id="onboarding.try_running">
        <source>Testing…</source>
        <translation>テスト中…</translation>
    </message>
    <message id="onboarding.try_success">
        <source>It works: %1 got its input source.</source>
        <extracomment>%1: application name</extracomment>
        <translation>成功しました。%1 の入力ソースが切り替わりました。</translation>
    </message>
    <message id="onboarding.try_failure">
        <source>The test switch did not take effect. Check your input sources and try again.</source>
        <translation>テストの切り替えが反映されませんでした。入力ソースを確認して、もう一度お試しください。</translation>
    </message>
    <message id="onboarding.try_hint">
        <source>Try a switch in %1 to see Orvane at work.</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1 で切り替えを試して、Orvane の動作を確かめましょう。</translation>
    </message>
    <message id="onboarding.source_issue_title">
        <source>Add an input source for your language</source>
        <translation>お使いの言語の入力ソースを追加してください</translation>
    </message>
    <message id="onboarding.source_issue_body">
        <source>Orvane switches between an English layout and an input method for your own language. Add one in your keyboard settings, then come back here.</source>
        <translation>Orvane は、英語レイアウトとお使いの言語の入力メソッドを切り替えます。キーボード設定で入力メソッドを追加してから、ここに戻ってください。</translation>
    </message>
    <message id="onboarding.open_keyboard_settings">
        <source>Open Keyboard Settings</source>
        <translation>キーボード設定を開く</translation>
    </message>
    <message id="onboarding.privacy">
        <source>Orvane works only on this computer and sends nothing anywhere.</source>
        <translation>Orvane はこのコンピューターの中だけで動作し、外部には何も送信しません。</translation>
    </message>
    <message id="onboarding.start">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="onboarding.later">
        <source>Later</source>
        <translation>あとで</translation>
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
        <translation>入力とルール</translation>
    </message>
    <message id="settings.advanced">
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message id="settings.nav_about">
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message id="settings.about_version">
        <source>Version %1</source>
        <extracomment>%1: version text</extracomment>
        <translation>バージョン %1</translation>
    </message>
    <message id="settings.status" numerus="yes">
        <source>%1 · %n applications with rules</source>
        <extracomment>%1: settings.status_on or settings.status_off; %n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%1 · %n 個のアプリにルールを設定済み</numerusform>
        </translation>
    </message>
    <message id="settings.status_on">
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message id="settings.status_off">
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message id="settings.launch_at_login">
        <source>Start at login</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message id="settings.learning">
        <source>Learn from manual changes</source>
        <translation>手動の切り替えから学習</translation>
    </message>
    <message id="settings.learning_hint">
        <source>Pick the same input source twice within two minutes in an application, and Orvane makes it that application's rule.</source>
        <translation>あるアプリで 2 分以内に同じ入力ソースを 2 回選ぶと、Orvane はそれをそのアプリのルールにします。</translation>
    </message>
    <message id="settings.section_inputs">
        <source>Input sources</source>
        <translation>入力ソース</translation>
    </message>
    <message id="settings.native_input">
        <source>Native input source</source>
        <translation>母語の入力ソース</translation>
    </message>
    <message id="settings.english_input">
        <source>English input source</source>
        <translation>英語の入力ソース</translation>
    </message>
    <message id="settings.role_input_hint">
        <source>Rules set to English or Native use these input sources.</source>
        <translation>「英語」または「母語」に設定したルールでは、これらの入力ソースを使います。</translation>
    </message>
    <message id="settings.section_rules">
        <source>Application rules</source>
        <translation>アプリのルール</translation>
    </message>
    <message id="settings.add_app_button">
        <source>Add Application</source>
        <translation>アプリを追加</translation>
    </message>
    <message id="settings.global_default">
        <source>Other applications</source>
        <translation>その他のアプリ</translation>
    </message>
    <message id="settings.global_default_hint">
        <source>Applications without a rule get this input source.</source>
        <translation>ルールのないアプリでは、この入力ソースを使います。</translation>
    </message>
    <message id="settings.search_rules">
        <source>Search rules</source>
        <translation>ルールを検索</translation>
    </message>
    <message id="settings.rule_empty">
        <source>No rules yet. Add an application to give it a rule.</source>
        <translation>ルールはまだありません。アプリを追加してルールを設定しましょう。</translation>
    </message>
    <message id="settings.no_match">
        <source>No rule matches your search.</source>
        <translation>検索に一致するルールはありません。</translation>
    </message>
    <message id="settings.column_app">
        <source>Application</source>
        <translation>アプリ</translation>
    </message>
    <message id="settings.column_remember">
        <source>Remember</source>
        <translation>記憶</translation>
    </message>
    <message id="settings.column_target">
        <source>Input source</source>
        <translation>入力ソース</translation>
    </message>
    <message id="settings.remember_last">
        <source>Remember last input source</source>
        <translation>最後の入力ソースを記憶</translation>
    </message>
    <message id="settings.remember_last_hint">
        <source>Use the input source you last picked in this application</source>
        <translation>このアプリで最後に選んだ入力ソースを使います</translation>
    </message>
    <message id="settings.exclude_rule">
        <source>Remove the rule and leave this application alone</source>
        <translation>ルールを削除して、このアプリは対象外にする</translation>
    </message>
    <message id="settings.delete_rule">
        <source>Remove the rule</source>
        <translation>ルールを削除</translation>
    </message>
    <message id="settings.experimental_badge">
        <source>Experimental</source>
        <translation>試験的</translation>
    </message>
    <message id="settings.excluded_badge">
        <source>Left alone</source>
        <translation>対象外</translation>
    </message>
    <message id="settings.source_unavailable">
        <source>Input source not available</source>
        <translation>入力ソースを利用できません</translation>
    </message>
    <message id="settings.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>英語: %1</translation>
    </message>
    <message id="settings.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>母語: %1</translation>
    </message>
    <message id="settings.role_english_na">
        <source>English (not available)</source>
        <translation>英語（利用不可）</translation>
    </message>
    <message id="settings.role_native_na">
        <source>Native (not available)</source>
        <translation>母語（利用不可）</translation>
    </message>
    <message id="settings.add_sheet_title">
        <source>Add Applications</source>
        <translation>アプリを追加</translation>
    </message>
    <message id="settings.done">
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message id="settings.add_search">
        <source>Search applications</source>
        <translation>アプリを検索</translation>
    </message>
    <message id="settings.scanning">
        <source>Looking for applications…</source>
        <translation>アプリを探しています…</translation>
    </message>
    <message id="settings.add_empty">
        <source>No applications to add</source>
        <translation>追加できるアプリはありません</translation>
    </message>
    <message id="settings.add_hint">
        <source>Tick several applications to add them at once.</source>
        <translation>複数のアプリにチェックを入れると、まとめて追加できます。</translation>
    </message>
    <message id="settings.add_selected" numerus="yes">
        <source>Add Selected (%n)</source>
        <extracomment>%n: number of ticked applications</extracomment>
        <translation>
            <numerusform>選択したアプリを追加（%n）</numerusform>
        </translation>
    </message>
    <message id="settings.open_config">
        <source>Open Configuration</source>
        <translation>設定ファイルを開く</translation>
    </message>
    <message id="settings.open_log">
        <source>Open Log</source>
        <translation>ログを開く</translation>
    </message>
    <message id="settings.diagnose">
        <source>Diagnose</source>
        <translation>診断</translation>
    </message>
    <message id="settings.copy_diagnostics">
        <source>Copy Diagnostics</source>
        <translation>診断情報をコピー</translation>
    </message>
    <message id="settings.recent_switches">
        <source>Recent switches</source>
        <translation>最近の切り替え</translation>
    </message>
    <message id="settings.no_recent_switches">
        <source>No switches yet</source>
        <translation>まだ切り替えはありません</translation>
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
        <translation>どのアプリでも、ふさわしい入力ソースを。</translation>
    </message>
    <message id="settings.about_links">
        <source>Links</source>
        <translation>リンク</translation>
    </message>
    <message id="settings.about_website">
        <source>Website</source>
        <translation>Web サイト</translation>
    </message>
    <message id="settings.about_faq">
        <source>Questions and Answers</source>
        <translation>よくある質問</translation>
    </message>
    <message id="settings.about_privacy">
        <source>Privacy</source>
        <translation>プライバシー</translation>
    </message>
    <message id="settings.about_contact">
        <source>Contact Support</source>
        <translation>サポートに問い合わせる</translation>
    </message>
    <message id="settings.about_copyright">
        <source>© The Orvane developers</source>
        <translation>© Orvane 開発者</translation>
    </message>
</context>
</TS>
