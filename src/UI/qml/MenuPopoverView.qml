import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What the status menu shows: the application in front with its rule, the
// master switch, and the way to the settings and out. It draws the model's
// snapshot and reports every choice to the model; it decides nothing.
Item {
    id: view
    required property var model
    readonly property var snap: model.snapshot
    readonly property bool hasRule: snap.rawRule !== null && snap.rawRule !== undefined && snap.rawRule !== ""
    implicitWidth: 300
    implicitHeight: column.implicitHeight

    PageBackground { anchors.fill: parent }

    ColumnLayout {
        id: column
        width: 300
        spacing: 0

        // Header
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 12
            Layout.bottomMargin: 9
            spacing: 7
            AppIcon { icon: "org.orvane.Orvane"; size: 16 }
            Text {
                text: qsTrId("Orvane")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: theme.primary
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "statusDot"
                width: 6
                height: 6
                radius: 3
                color: view.snap.enabled ? theme.green
                                         : Qt.rgba(theme.secondary.r, theme.secondary.g, theme.secondary.b, 0.45)
            }
            Text {
                objectName: "statusText"
                text: view.snap.enabled ? qsTrId("settings.status_on") : qsTrId("settings.status_off")
                font.pixelSize: 11
                color: theme.secondary
            }
        }

        // The application in front
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            implicitHeight: (view.snap.isIgnored ? ignoredRow.implicitHeight : appCard.implicitHeight) + 24
            radius: 14
            color: theme.card
            border.color: theme.cardBorder
            border.width: 1

            RowLayout {
                id: ignoredRow
                objectName: "ignoredCard"
                visible: view.snap.isIgnored
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 10
                AppIcon { icon: view.snap.appIcon }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("menu.app_ignored").arg(view.snap.appName)
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: theme.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            ColumnLayout {
                id: appCard
                objectName: "appCard"
                visible: !view.snap.isIgnored
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 10

                RowLayout {
                    spacing: 10
                    AppIcon { icon: view.snap.appIcon }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        RowLayout {
                            spacing: 6
                            Text {
                                objectName: "appName"
                                Layout.fillWidth: true
                                Layout.maximumWidth: implicitWidth
                                text: view.snap.appName
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: theme.primary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Badge {
                                objectName: "experimentalBadge"
                                visible: view.snap.isExperimental
                                text: qsTrId("menu.experimental_badge")
                                hint: qsTrId("menu.experimental_hint")
                            }
                            Item { Layout.fillWidth: true }
                        }
                        RowLayout {
                            spacing: 5
                            Symbol { name: "arrow.right"; size: 9; color: theme.secondary }
                            Text {
                                objectName: "ruleName"
                                Layout.fillWidth: true
                                text: view.snap.ruleName
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: view.hasRule ? theme.blue : theme.secondary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }
                }

                // English, native or no switching
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: segments.implicitHeight + 6
                    radius: 9
                    color: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.05)
                    RowLayout {
                        id: segments
                        anchors.fill: parent
                        anchors.margins: 3
                        spacing: 3
                        Repeater {
                            model: [
                                { key: "menu.role_english_plain", segment: "english", value: "english" },
                                { key: "menu.role_native_short", segment: "native", value: "native" },
                                { key: "menu.no_switch", segment: "", value: "" }
                            ]
                            SegmentButton {
                                required property var modelData
                                objectName: "segment_" + (modelData.value || "none")
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                text: qsTrId(modelData.key)
                                selected: view.model.selectedSegment === modelData.segment
                                onClicked: view.model.selectRule(modelData.value)
                            }
                        }
                    }
                }

                // One particular input source
                AbstractButton {
                    id: otherButton
                    objectName: "otherSources"
                    readonly property bool named: view.model.otherSourceName !== null
                                                  && view.model.otherSourceName !== undefined
                    Layout.fillWidth: true
                    hoverEnabled: true
                    padding: 0
                    implicitHeight: otherRow.implicitHeight + 10
                    text: named ? view.model.otherSourceName : qsTrId("menu.other_sources")
                    Accessible.role: Accessible.ButtonMenu
                    Accessible.name: text
                    Accessible.onPressAction: otherButton.clicked()
                    onClicked: sourcesMenu.popup(otherButton, 0, otherButton.height)
                    background: Rectangle {
                        radius: 6
                        color: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b,
                                       otherButton.hovered ? 0.08 : 0.04)
                    }
                    contentItem: Item {
                        RowLayout {
                            id: otherRow
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            anchors.rightMargin: 8
                            spacing: 6
                            Symbol { name: "keyboard"; size: 11; color: otherLabel.color }
                            Text {
                                id: otherLabel
                                Layout.fillWidth: true
                                text: otherButton.text
                                font.pixelSize: 11
                                font.weight: otherButton.named ? Font.Medium : Font.Normal
                                color: otherButton.named ? theme.blue : theme.secondary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Symbol { name: "chevron.up.chevron.down"; size: 9; color: otherLabel.color }
                        }
                    }

                    Menu {
                        id: sourcesMenu
                        objectName: "sourcesMenu"
                        Repeater {
                            model: view.model.sourceList
                            MenuItem {
                                required property string id
                                required property string name
                                objectName: "source_" + id
                                text: name
                                checkable: true
                                checked: view.snap.rawRule === id
                                Accessible.name: name
                                onTriggered: view.model.selectRule(id)
                            }
                        }
                    }
                }
            }
        }

        // Master switch
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: qsTrId("menu.enable")
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: theme.primary
                }
                Text {
                    objectName: "managedCount"
                    Layout.fillWidth: true
                    text: qsTrId("menu.managed_apps", view.snap.managedAppCount)
                    font.pixelSize: 11
                    color: theme.secondary
                    wrapMode: Text.Wrap
                }
            }
            PillSwitch {
                id: enableSwitch
                small: true
                objectName: "enableSwitch"
                checked: view.snap.enabled
                Accessible.name: qsTrId("menu.enable")
                // A screen reader's press flips `checked` without `toggled`.
                onCheckedChanged: if (checked !== view.snap.enabled) view.model.toggleEnabled(checked)
                Connections {
                    target: view.model
                    function onSnapshotChanged() { enableSwitch.checked = view.snap.enabled }
                }
            }
        }

        // Footer
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: theme.cardBorder
            opacity: 0.6
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 5
            Layout.bottomMargin: 5
            spacing: 4
            FooterButton {
                objectName: "settingsButton"
                text: qsTrId("menu.settings")
                symbol: "gearshape"
                shortcut: "Ctrl+,"
                onClicked: view.model.openSettings()
            }
            Item { Layout.fillWidth: true }
            FooterButton {
                objectName: "quitButton"
                text: qsTrId("menu.quit")
                symbol: "power"
                shortcut: "Ctrl+Q"
                onClicked: view.model.quit()
            }
        }
    }
}
