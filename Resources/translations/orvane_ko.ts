<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name></name>
    <message id="Orvane">
        <source>Orvane</source>
        <extracomment>Product name</extracomment>
        <translation>Orvane</translation>
    </message>
    <message id="banner.title">
        <source>Orvane needs attention</source>
        <translation>Orvane 설정을 확인하세요</translation>
    </message>
    <message id="banner.diagnostics">
        <source>Copy Diagnostics</source>
        <translation>진단 정보 복사</translation>
    </message>
    <message id="banner.close">
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message id="banner.untested_os_title">
        <source>Untested system version</source>
        <translation>테스트되지 않은 시스템 버전</translation>
    </message>
    <message id="banner.untested_os_detail">
        <source>Version %1 of your system has not been tested with Orvane yet.</source>
        <extracomment>%1: major version number</extracomment>
        <translation>사용 중인 시스템 버전 %1은(는) 아직 Orvane에서 테스트되지 않았습니다.</translation>
    </message>
    <message id="banner.sources_title">
        <source>Not enough input sources</source>
        <translation>입력 소스가 부족합니다</translation>
    </message>
    <message id="banner.sources_detail">
        <source>Add a second keyboard input source in your keyboard settings.</source>
        <translation>키보드 설정에서 두 번째 키보드 입력 소스를 추가하세요.</translation>
    </message>
    <message id="banner.english_title">
        <source>No English input source</source>
        <translation>영어 입력 소스가 없습니다</translation>
    </message>
    <message id="banner.english_detail">
        <source>Orvane needs an English layout that types Latin letters.</source>
        <translation>Orvane을 사용하려면 라틴 문자를 입력하는 영어 자판이 필요합니다.</translation>
    </message>
    <message id="banner.native_title">
        <source>No native input source</source>
        <translation>모국어 입력 소스가 없습니다</translation>
    </message>
    <message id="banner.native_detail">
        <source>No input source matches your system language.</source>
        <translation>시스템 언어와 일치하는 입력 소스가 없습니다.</translation>
    </message>
    <message id="banner.failure_title">
        <source>Recent switch failed</source>
        <translation>최근 전환에 실패했습니다</translation>
    </message>
    <message id="banner.failure_detail">
        <source>The last automatic switch did not take effect.</source>
        <translation>마지막 자동 전환이 적용되지 않았습니다.</translation>
    </message>
    <message id="banner.no_front_app_title">
        <source>Front application unknown</source>
        <translation>앞에 있는 앱을 알 수 없습니다</translation>
    </message>
    <message id="banner.no_front_app_detail">
        <source>Orvane cannot tell which application is in front. It needs an X11 session with a standard window manager, sway, another wlroots compositor or KDE Plasma.</source>
        <translation>Orvane이 어떤 앱이 앞에 있는지 알 수 없습니다. 표준 창 관리자를 사용하는 X11 세션, sway, 기타 wlroots 컴포지터 또는 KDE Plasma가 필요합니다.</translation>
    </message>
    <message id="banner.no_input_framework_title">
        <source>Input framework not reachable</source>
        <translation>입력 프레임워크에 연결할 수 없습니다</translation>
    </message>
    <message id="banner.no_input_framework_detail">
        <source>Orvane cannot reach the input framework it is set to use.</source>
        <translation>Orvane이 사용하도록 설정된 입력 프레임워크에 연결할 수 없습니다.</translation>
    </message>
    <message id="banner.no_tray_title">
        <source>No system tray</source>
        <translation>시스템 트레이가 없습니다</translation>
    </message>
    <message id="banner.no_tray_detail">
        <source>Your desktop shows no tray icons, so Orvane opens its settings window at start. On GNOME, the AppIndicator extension adds a tray.</source>
        <translation>데스크톱에 트레이 아이콘이 표시되지 않으므로 Orvane이 시작할 때 설정 창을 엽니다. GNOME에서는 AppIndicator 확장 기능으로 트레이를 추가할 수 있습니다.</translation>
    </message>
    <message id="banner.xwayland_only_title">
        <source>Wayland windows not followed</source>
        <translation>Wayland 창을 따라갈 수 없습니다</translation>
    </message>
    <message id="banner.xwayland_only_detail">
        <source>This Wayland desktop lets Orvane follow only applications that run through XWayland. It follows every application on sway, other wlroots compositors, KDE Plasma and X11 sessions.</source>
        <translation>이 Wayland 데스크톱에서 Orvane은 XWayland로 실행되는 앱만 따라갈 수 있습니다. sway, 기타 wlroots 컴포지터, KDE Plasma, X11 세션에서는 모든 앱을 따라갑니다.</translation>
    </message>
    <message id="banner.gnome_extension_off_title">
        <source>Turn on Orvane's GNOME Shell extension</source>
        <translation>Orvane의 GNOME Shell 확장 기능을 켜세요</translation>
    </message>
    <message id="banner.gnome_extension_off_detail">
        <source>Orvane follows GNOME through its own GNOME Shell extension, which is off. Turn it on with Enable GNOME Shell extension on the Advanced page of Orvane's settings, or in GNOME's Extensions application. If GNOME does not list it yet, log out and in again.</source>
        <translation>Orvane은 자체 GNOME Shell 확장 기능을 통해 GNOME을 따라가는데, 이 확장 기능이 꺼져 있습니다. Orvane 설정의 '고급' 페이지에서 'GNOME Shell 확장 기능 켜기'를 누르거나 GNOME의 '확장' 앱에서 켜세요. GNOME 목록에 아직 나타나지 않으면 로그아웃했다가 다시 로그인하세요.</translation>
    </message>
    <message id="banner.kde_per_window_title">
        <source>KDE keeps a layout per window</source>
        <translation>KDE가 창마다 자판을 따로 기억합니다</translation>
    </message>
    <message id="banner.kde_per_window_detail">
        <source>KDE Plasma brings back each window's own layout, undoing Orvane's switches. In System Settings, under Keyboard > Layouts, set the switching policy to Global.</source>
        <translation>KDE Plasma가 각 창을 원래 자판으로 되돌리므로 Orvane의 전환이 취소됩니다. '시스템 설정'의 '키보드 > 레이아웃'에서 전환 정책을 '전역'으로 설정하세요.</translation>
    </message>
    <message id="banner.gnome_per_window_title">
        <source>GNOME keeps a source per window</source>
        <translation>GNOME이 창마다 입력 소스를 따로 기억합니다</translation>
    </message>
    <message id="banner.gnome_per_window_detail">
        <source>GNOME brings back each window's own input source, undoing Orvane's switches. In Settings, under Keyboard > Input Source Switching, choose Use the same source for all windows.</source>
        <translation>GNOME이 각 창을 원래 입력 소스로 되돌리므로 Orvane의 전환이 취소됩니다. '설정'의 '키보드 > 입력 소스 전환'에서 '모든 창에 같은 입력 소스 사용'을 선택하세요.</translation>
    </message>
    <message id="banner.fcitx5_not_shared_title">
        <source>Fcitx5 keeps an input method per window</source>
        <translation>Fcitx5가 창마다 입력기를 따로 기억합니다</translation>
    </message>
    <message id="banner.fcitx5_not_shared_detail">
        <source>Fcitx5 brings back each window's own input method, undoing Orvane's switches. In Fcitx5's configuration, under Global Options > Behavior, set Share Input State to All.</source>
        <translation>Fcitx5가 각 창을 원래 입력기로 되돌리므로 Orvane의 전환이 취소됩니다. Fcitx5 설정의 '전역 옵션 > 동작'에서 '입력 상태 공유'를 '모두'로 설정하세요.</translation>
    </message>
    <message id="banner.ibus_not_global_title">
        <source>IBus keeps an engine per window</source>
        <translation>IBus가 창마다 엔진을 따로 기억합니다</translation>
    </message>
    <message id="banner.ibus_not_global_detail">
        <source>IBus brings back each window's own input method, undoing Orvane's switches. In IBus Preferences, on the Advanced tab, turn on Use the same input method for all applications.</source>
        <translation>IBus가 각 창을 원래 입력기로 되돌리므로 Orvane의 전환이 취소됩니다. 'IBus 환경 설정'의 '고급' 탭에서 '모든 프로그램에서 같은 입력기 사용'을 켜세요.</translation>
    </message>
    <message id="banner.other_switcher_title">
        <source>Another layout switcher is running</source>
        <translation>다른 자판 전환 프로그램이 실행 중입니다</translation>
    </message>
    <message id="banner.other_switcher_detail">
        <source>kbdd switches layouts for each window too, and each program undoes the other's switches. Quit kbdd and remove it from the programs started at login.</source>
        <translation>kbdd도 창마다 자판을 전환하므로 두 프로그램이 서로의 전환을 취소합니다. kbdd를 종료하고 로그인 시 시작되는 프로그램에서 제거하세요.</translation>
    </message>
    <message id="settings.desktop_extension_action">
        <source>Enable GNOME Shell extension</source>
        <translation>GNOME Shell 확장 기능 켜기</translation>
    </message>
    <message id="settings.desktop_extension_enabled">
        <source>Orvane's GNOME Shell extension is on.</source>
        <translation>Orvane의 GNOME Shell 확장 기능이 켜져 있습니다.</translation>
    </message>
    <message id="settings.desktop_extension_new_login">
        <source>GNOME finds Orvane's extension at your next login and turns it on then. Log out and in again.</source>
        <translation>GNOME은 다음 로그인 때 Orvane의 확장 기능을 찾아 켭니다. 로그아웃했다가 다시 로그인하세요.</translation>
    </message>
    <message id="settings.desktop_extension_failed">
        <source>GNOME did not turn the extension on. Turn on Orvane in GNOME's Extensions application, and turn on extensions there if they are off.</source>
        <translation>GNOME이 확장 기능을 켜지 못했습니다. GNOME의 '확장' 앱에서 Orvane을 켜고, 그곳에서 확장 기능이 꺼져 있으면 함께 켜세요.</translation>
    </message>
    <message id="banner.no_layout_switching_title">
        <source>Layouts cannot be switched</source>
        <translation>자판을 전환할 수 없습니다</translation>
    </message>
    <message id="banner.no_layout_switching_detail">
        <source>This compositor offers no way to switch keyboard layouts. Run Fcitx5 or IBus and Orvane switches through it.</source>
        <translation>이 컴포지터에는 키보드 자판을 전환하는 방법이 없습니다. Fcitx5나 IBus를 실행하면 Orvane이 이를 통해 전환합니다.</translation>
    </message>
    <message id="banner.no_secure_input_title">
        <source>Password prompts not recognised</source>
        <translation>암호 입력을 인식할 수 없습니다</translation>
    </message>
    <message id="banner.no_secure_input_detail">
        <source>This desktop does not let Orvane tell a password prompt from other windows, so it may switch while you type a password.</source>
        <translation>이 데스크톱에서는 Orvane이 암호 입력 창과 다른 창을 구별할 수 없으므로, 암호를 입력하는 중에 입력 소스가 전환될 수 있습니다.</translation>
    </message>
    <message id="banner.no_launcher_title">
        <source>Launcher not followed</source>
        <translation>런처를 따라갈 수 없습니다</translation>
    </message>
    <message id="banner.no_launcher_detail">
        <source>This desktop does not let Orvane see your application launcher, so the launcher's rule is not applied.</source>
        <translation>이 데스크톱에서는 Orvane이 앱 런처를 인식할 수 없으므로 런처의 규칙이 적용되지 않습니다.</translation>
    </message>
    <message id="menu.accessibility">
        <source>Orvane input source switcher</source>
        <translation>Orvane 입력 소스 전환기</translation>
    </message>
    <message id="menu.app_ignored">
        <source>%1 needs no rule</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1에는 규칙이 필요 없습니다</translation>
    </message>
    <message id="menu.disable_rule">
        <source>No switching</source>
        <translation>전환 안 함</translation>
    </message>
    <message id="menu.enable">
        <source>Switch automatically</source>
        <translation>자동으로 전환</translation>
    </message>
    <message id="menu.experimental_badge">
        <source>Experimental</source>
        <translation>실험적</translation>
    </message>
    <message id="menu.experimental_hint">
        <source>Switching in this application may not always work.</source>
        <translation>이 앱에서는 전환이 제대로 작동하지 않을 수 있습니다.</translation>
    </message>
    <message id="menu.last_switch_failed">
        <source>The last switch in %1 failed</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1에서 마지막 전환에 실패했습니다</translation>
    </message>
    <message id="menu.managed_apps" numerus="yes">
        <source>%n applications with rules</source>
        <extracomment>%n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>규칙이 있는 앱 %n개</numerusform>
        </translation>
    </message>
    <message id="menu.no_switch">
        <source>Don't switch</source>
        <translation>전환 안 함</translation>
    </message>
    <message id="menu.none">
        <source>No rule</source>
        <translation>규칙 없음</translation>
    </message>
    <message id="menu.other_sources">
        <source>Other input sources</source>
        <translation>기타 입력 소스</translation>
    </message>
    <message id="menu.quit">
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message id="menu.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>영어: %1</translation>
    </message>
    <message id="menu.role_english_plain">
        <source>English</source>
        <translation>영어</translation>
    </message>
    <message id="menu.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>모국어: %1</translation>
    </message>
    <message id="menu.role_native_plain">
        <source>Native</source>
        <translation>모국어</translation>
    </message>
    <message id="menu.role_native_short">
        <source>Native</source>
        <translation>모국어</translation>
    </message>
    <message id="menu.settings">
        <source>Settings…</source>
        <translation>설정…</translation>
    </message>
    <message id="menu.source_unavailable">
        <source>Input source not available</source>
        <translation>입력 소스를 사용할 수 없음</translation>
    </message>
    <message id="onboarding.title">
        <source>Welcome to Orvane</source>
        <translation>Orvane에 오신 것을 환영합니다</translation>
    </message>
    <message id="onboarding.subtitle">
        <source>Orvane selects the right input source whenever you switch applications.</source>
        <translation>앱을 전환할 때마다 Orvane이 알맞은 입력 소스를 선택합니다.</translation>
    </message>
    <message id="onboarding.recommended_config">
        <source>Recommended setup</source>
        <translation>권장 설정</translation>
    </message>
    <message id="onboarding.edit">
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message id="onboarding.done">
        <source>Done</source>
        <translation>완료</translation>
    </message>
    <message id="onboarding.native_input">
        <source>Native</source>
        <translation>모국어</translation>
    </message>
    <message id="onboarding.english_input">
        <source>English</source>
        <translation>영어</translation>
    </message>
    <message id="onboarding.auto_detected">
        <source>detected</source>
        <translation>자동 감지됨</translation>
    </message>
    <message id="onboarding.rules_count" numerus="yes">
        <source>%n application rules</source>
        <extracomment>%n: number of proposed rules that are on</extracomment>
        <translation>
            <numerusform>앱 규칙 %n개</numerusform>
        </translation>
    </message>
    <message id="onboarding.try_button">
        <source>Try It</source>
        <translation>테스트하기</translation>
    </message>
    <message id="onboarding.try_running">
        <source>Testing…</source>
        <translation>테스트 중…</translation>
    </message>
    <message id="onboarding.try_success">
        <source>It works: %1 got its input source.</source>
        <extracomment>%1: application name</extracomment>
        <translation>성공: %1의 입력 소스가 전환되었습니다.</translation>
    </message>
    <message id="onboarding.try_failure">
        <source>The test switch did not take effect. Check your input sources and try again.</source>
        <translation>테스트 전환이 적용되지 않았습니다. 입력 소스를 확인한 후 다시 시도하세요.</translation>
    </message>
    <message id="onboarding.try_hint">
        <source>Try a switch in %1 to see Orvane at work.</source>
        <extracomment>%1: application name</extracomment>
        <translation>%1에서 전환을 테스트하여 Orvane이 작동하는 모습을 확인하세요.</translation>
    </message>
    <message id="onboarding.source_issue_title">
        <source>Add an input source for your language</source>
        <translation>사용하는 언어의 입력 소스를 추가하세요</translation>
    </message>
    <message id="onboarding.source_issue_body">
        <source>Orvane switches between an English layout and an input method for your own language. Add one in your keyboard settings, then come back here.</source>
        <translation>Orvane은 영어 자판과 사용하는 언어의 입력기 사이를 전환합니다. 키보드 설정에서 입력기를 추가한 다음 여기로 돌아오세요.</translation>
    </message>
    <message id="onboarding.open_keyboard_settings">
        <source>Open Keyboard Settings</source>
        <translation>키보드 설정 열기</translation>
    </message>
    <message id="onboarding.privacy">
        <source>Orvane works only on this computer and sends nothing anywhere.</source>
        <translation>Orvane은 이 컴퓨터에서만 작동하며 어떤 정보도 외부로 보내지 않습니다.</translation>
    </message>
    <message id="onboarding.start">
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message id="onboarding.later">
        <source>Later</source>
        <translation>나중에</translation>
    </message>
    <message id="settings.title">
        <source>Orvane Settings</source>
        <translation>Orvane 설정</translation>
    </message>
    <message id="settings.section_general">
        <source>General</source>
        <translation>일반</translation>
    </message>
    <message id="settings.nav_inputs_rules">
        <source>Inputs &amp; Rules</source>
        <translation>입력 및 규칙</translation>
    </message>
    <message id="settings.advanced">
        <source>Advanced</source>
        <translation>고급</translation>
    </message>
    <message id="settings.nav_about">
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message id="settings.about_version">
        <source>Version %1</source>
        <extracomment>%1: version text</extracomment>
        <translation>버전 %1</translation>
    </message>
    <message id="settings.status" numerus="yes">
        <source>%1 · %n applications with rules</source>
        <extracomment>%1: settings.status_on or settings.status_off; %n: number of applications with a rule</extracomment>
        <translation>
            <numerusform>%1 · 규칙이 있는 앱 %n개</numerusform>
        </translation>
    </message>
    <message id="settings.status_on">
        <source>On</source>
        <translation>켬</translation>
    </message>
    <message id="settings.status_off">
        <source>Off</source>
        <translation>끔</translation>
    </message>
    <message id="settings.launch_at_login">
        <source>Start at login</source>
        <translation>로그인 시 시작</translation>
    </message>
    <message id="settings.learning">
        <source>Learn from manual changes</source>
        <translation>수동 전환에서 학습</translation>
    </message>
    <message id="settings.learning_hint">
        <source>Pick the same input source twice within two minutes in an application, and Orvane makes it that application's rule.</source>
        <translation>한 앱에서 2분 안에 같은 입력 소스를 두 번 선택하면 Orvane이 이를 그 앱의 규칙으로 지정합니다.</translation>
    </message>
    <message id="settings.section_inputs">
        <source>Input sources</source>
        <translation>입력 소스</translation>
    </message>
    <message id="settings.native_input">
        <source>Native input source</source>
        <translation>모국어 입력 소스</translation>
    </message>
    <message id="settings.english_input">
        <source>English input source</source>
        <translation>영어 입력 소스</translation>
    </message>
    <message id="settings.role_input_hint">
        <source>Rules set to English or Native use these input sources.</source>
        <translation>'영어' 또는 '모국어'로 설정된 규칙은 이 입력 소스를 사용합니다.</translation>
    </message>
    <message id="settings.section_rules">
        <source>Application rules</source>
        <translation>앱 규칙</translation>
    </message>
    <message id="settings.add_app_button">
        <source>Add Application</source>
        <translation>앱 추가</translation>
    </message>
    <message id="settings.global_default">
        <source>Other applications</source>
        <translation>기타 앱</translation>
    </message>
    <message id="settings.global_default_hint">
        <source>Applications without a rule get this input source.</source>
        <translation>규칙이 없는 앱은 이 입력 소스를 사용합니다.</translation>
    </message>
    <message id="settings.search_rules">
        <source>Search rules</source>
        <translation>규칙 검색</translation>
    </message>
    <message id="settings.rule_empty">
        <source>No rules yet. Add an application to give it a rule.</source>
        <translation>아직 규칙이 없습니다. 앱을 추가하여 규칙을 지정하세요.</translation>
    </message>
    <message id="settings.no_match">
        <source>No rule matches your search.</source>
        <translation>검색과 일치하는 규칙이 없습니다.</translation>
    </message>
    <message id="settings.column_app">
        <source>Application</source>
        <translation>앱</translation>
    </message>
    <message id="settings.column_remember">
        <source>Remember</source>
        <translation>기억</translation>
    </message>
    <message id="settings.column_target">
        <source>Input source</source>
        <translation>입력 소스</translation>
    </message>
    <message id="settings.remember_last">
        <source>Remember last input source</source>
        <translation>마지막 입력 소스 기억</translation>
    </message>
    <message id="settings.remember_last_hint">
        <source>Use the input source you last picked in this application</source>
        <translation>이 앱에서 마지막으로 선택한 입력 소스를 사용합니다</translation>
    </message>
    <message id="settings.exclude_rule">
        <source>Remove the rule and leave this application alone</source>
        <translation>규칙을 삭제하고 이 앱은 관리하지 않음</translation>
    </message>
    <message id="settings.delete_rule">
        <source>Remove the rule</source>
        <translation>규칙 삭제</translation>
    </message>
    <message id="settings.experimental_badge">
        <source>Experimental</source>
        <translation>실험적</translation>
    </message>
    <message id="settings.excluded_badge">
        <source>Left alone</source>
        <translation>제외됨</translation>
    </message>
    <message id="settings.source_unavailable">
        <source>Input source not available</source>
        <translation>입력 소스를 사용할 수 없음</translation>
    </message>
    <message id="settings.role_english">
        <source>English: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>영어: %1</translation>
    </message>
    <message id="settings.role_native">
        <source>Native: %1</source>
        <extracomment>%1: input source name</extracomment>
        <translation>모국어: %1</translation>
    </message>
    <message id="settings.role_english_na">
        <source>English (not available)</source>
        <translation>영어(사용할 수 없음)</translation>
    </message>
    <message id="settings.role_native_na">
        <source>Native (not available)</source>
        <translation>모국어(사용할 수 없음)</translation>
    </message>
    <message id="settings.add_sheet_title">
        <source>Add Applications</source>
        <translation>앱 추가</translation>
    </message>
    <message id="settings.done">
        <source>Done</source>
        <translation>완료</translation>
    </message>
    <message id="settings.add_search">
        <source>Search applications</source>
        <translation>앱 검색</translation>
    </message>
    <message id="settings.scanning">
        <source>Looking for applications…</source>
        <translation>앱을 찾는 중…</translation>
    </message>
    <message id="settings.add_empty">
        <source>No applications to add</source>
        <translation>추가할 앱이 없습니다</translation>
    </message>
    <message id="settings.add_hint">
        <source>Tick several applications to add them at once.</source>
        <translation>여러 앱을 선택하면 한 번에 추가할 수 있습니다.</translation>
    </message>
    <message id="settings.add_selected" numerus="yes">
        <source>Add Selected (%n)</source>
        <extracomment>%n: number of ticked applications</extracomment>
        <translation>
            <numerusform>선택한 앱 추가(%n)</numerusform>
        </translation>
    </message>
    <message id="settings.open_config">
        <source>Open Configuration</source>
        <translation>설정 파일 열기</translation>
    </message>
    <message id="settings.open_log">
        <source>Open Log</source>
        <translation>로그 열기</translation>
    </message>
    <message id="settings.diagnose">
        <source>Diagnose</source>
        <translation>진단</translation>
    </message>
    <message id="settings.copy_diagnostics">
        <source>Copy Diagnostics</source>
        <translation>진단 정보 복사</translation>
    </message>
    <message id="settings.recent_switches">
        <source>Recent switches</source>
        <translation>최근 전환</translation>
    </message>
    <message id="settings.no_recent_switches">
        <source>No switches yet</source>
        <translation>아직 전환 기록이 없습니다</translation>
    </message>
    <message id="settings.recent_item">
        <source>%1  %2 → %3</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3</translation>
    </message>
    <message id="settings.recent_failed_item">
        <source>%1  %2 → %3 (failed)</source>
        <extracomment>%1: time (HH:mm); %2: application name; %3: input source name</extracomment>
        <translation>%1  %2 → %3 (실패)</translation>
    </message>
    <message id="settings.about_tagline">
        <source>The right input source in every application.</source>
        <translation>모든 앱에서 알맞은 입력 소스를.</translation>
    </message>
    <message id="settings.about_links">
        <source>Links</source>
        <translation>링크</translation>
    </message>
    <message id="settings.about_website">
        <source>Website</source>
        <translation>웹사이트</translation>
    </message>
    <message id="settings.about_faq">
        <source>Questions and Answers</source>
        <translation>자주 묻는 질문</translation>
    </message>
    <message id="settings.about_privacy">
        <source>Privacy</source>
        <translation>개인정보 보호</translation>
    </message>
    <message id="settings.about_contact">
        <source>Contact Support</source>
        <translation>지원팀에 문의</translation>
    </message>
    <message id="settings.about_copyright">
        <source>© The Orvane developers</source>
        <translation>© Orvane 개발자</translation>
    </message>
</context>
</TS>
