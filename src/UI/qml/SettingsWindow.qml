import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The settings window: four pages behind a sidebar. Built once; closing it
// only hides it, and the page shown survives.
Window {
    id: window
    required property var model
    required property string version
    // The about page's addresses: website, faq, privacy, contact.
    property var links: ({})
    property string page: "general"
    // The rules list waits until the window has been on screen a moment,
    // so that it opens without first building every row. Stays true.
    property bool rulesReady: false

    objectName: "settings"
    title: qsTrId("settings.title")
    width: 900
    height: 700
    minimumWidth: 880
    minimumHeight: 640
    color: theme.page
    palette.window: theme.page
    palette.windowText: theme.primary
    palette.base: theme.card
    palette.alternateBase: theme.page
    palette.text: theme.primary
    palette.button: theme.card
    palette.buttonText: theme.primary
    palette.highlight: theme.blue
    palette.highlightedText: "white"
    palette.placeholderText: theme.secondary
    palette.light: theme.dark ? Qt.lighter(theme.card, 1.4) : "white"
    palette.midlight: theme.dark ? Qt.lighter(theme.card, 1.2) : theme.page
    palette.mid: theme.cardBorder
    palette.dark: theme.dark ? Qt.darker(theme.card, 1.5) : Qt.darker(theme.cardBorder, 1.3)
    palette.shadow: theme.dark ? "black" : Qt.darker(theme.cardBorder, 2)

    readonly property var pages: [
        { page: "general", key: "settings.section_general", symbol: "gearshape" },
        { page: "inputsRules", key: "settings.nav_inputs_rules", symbol: "keyboard" },
        { page: "advanced", key: "settings.advanced", symbol: "wrench.and.screwdriver" },
        { page: "about", key: "settings.nav_about", symbol: "info.circle" }
    ]

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // Sidebar
        Rectangle {
            objectName: "sidebar"
            Layout.fillHeight: true
            Layout.preferredWidth: 176
            color: theme.card
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.bottomMargin: 12
                    Layout.leftMargin: 4
                    spacing: 10
                    AppIcon { icon: "org.orvane.Orvane"; size: 28 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            text: qsTrId("Orvane")
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: theme.primary
                        }
                        Text {
                            objectName: "versionLine"
                            Layout.fillWidth: true
                            text: qsTrId("settings.about_version").arg(window.version)
                            font.pixelSize: 10
                            color: theme.secondary
                            elide: Text.ElideRight
                        }
                    }
                }
                Repeater {
                    model: window.pages
                    SidebarItem {
                        required property var modelData
                        objectName: "nav_" + modelData.page
                        text: qsTrId(modelData.key)
                        symbol: modelData.symbol
                        selected: window.page === modelData.page
                        onClicked: window.page = modelData.page
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: theme.cardBorder
        }

        // The page
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            PageBackground { anchors.fill: parent }
            ScrollView {
                id: scroller
                objectName: "pageScroller"
                anchors.fill: parent
                contentWidth: availableWidth
                contentHeight: pageLoader.height + 48
                ScrollBar.vertical.policy: ScrollBar.AsNeeded
                Loader {
                    id: pageLoader
                    objectName: "pageLoader"
                    x: 24
                    y: 24
                    width: scroller.availableWidth - 48
                    sourceComponent: window.page === "inputsRules" ? inputsRulesPage
                                   : window.page === "advanced" ? advancedPage
                                   : window.page === "about" ? aboutPage : generalPage
                }
            }
        }
    }

    Component {
        id: generalPage
        GeneralPage { model: window.model }
    }
    Component {
        id: inputsRulesPage
        InputsRulesPage {
            model: window.model
            rulesReady: window.rulesReady
            listViewport: Math.max(240, scroller.height - 120)
        }
    }
    Component {
        id: advancedPage
        AdvancedPage { model: window.model }
    }
    Component {
        id: aboutPage
        AboutPage { model: window.model; version: window.version; links: window.links }
    }

    AddAppSheet {
        id: sheet
        settings: window.model
    }
    Connections {
        target: window.model
        function onShowAddSheetChanged() {
            if (window.model.showAddSheet)
                sheet.open()
            else
                sheet.close()
        }
    }

    Timer {
        id: rulesDeferral
        interval: 50
        onTriggered: window.rulesReady = true
    }
    onVisibleChanged: {
        if (visible && !rulesReady && !rulesDeferral.running)
            rulesDeferral.start()
    }

    // Ctrl+F: the search field of what is in front.
    Shortcut {
        sequence: StandardKey.Find
        onActivated: {
            if (sheet.opened)
                sheet.searchField.forceActiveFocus()
            else if (window.page === "inputsRules" && pageLoader.item)
                pageLoader.item.searchField.forceActiveFocus()
        }
    }
}
