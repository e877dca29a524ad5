import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sheet that adds applications: search, tick, add. It scans the
// installed applications when it opens and stays open after adding; however
// it goes away, the ticks go with it.
Popup {
    id: sheet
    required property var settings
    readonly property alias searchField: search
    objectName: "addSheet"
    width: 460
    height: 420
    anchors.centerIn: Overlay.overlay
    modal: true
    focus: true
    padding: 18
    closePolicy: Popup.CloseOnEscape

    readonly property int selectedCount: settings.selectedApps.length

    onOpened: {
        search.forceActiveFocus()
        settings.scanInstalledApps()
    }
    onClosed: {
        settings.selectedApps = []
        settings.showAddSheet = false
    }

    function addSelected() {
        if (selectedCount === 0)
            return
        settings.addApps(settings.selectedApps)
        settings.selectedApps = []
    }

    // Done is the sheet's default button.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened
        onActivated: sheet.close()
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, theme.dark ? 0.45 : 0.25) }
    background: Rectangle {
        radius: 14
        color: theme.card
        border.color: theme.cardBorder
        border.width: 1
    }

    contentItem: ColumnLayout {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTrId("settings.add_sheet_title")

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTrId("settings.add_sheet_title")
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: theme.primary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            PushButton {
                objectName: "addSheetDone"
                accent: true
                text: qsTrId("settings.done")
                onClicked: sheet.close()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SearchField {
                id: search
                objectName: "addSearch"
                Layout.fillWidth: true
                placeholderText: qsTrId("settings.add_search")
                text: sheet.settings.addQuery
                onTextEdited: sheet.settings.addQuery = text
            }
            BusyIndicator {
                objectName: "addScanning"
                visible: sheet.settings.isScanning
                running: visible
                implicitWidth: 18
                implicitHeight: 18
                padding: 0
                Accessible.name: qsTrId("settings.scanning")
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 220
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.color: theme.cardBorder
                border.width: 1
            }
            ListView {
                id: apps
                objectName: "addList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: sheet.settings.appList
                // Tab goes through the rows' buttons, not to the list itself.
                activeFocusOnTab: false
                keyNavigationEnabled: false
                currentIndex: -1
                Accessible.role: Accessible.List
                Accessible.name: qsTrId("settings.add_sheet_title")
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Item {
                    id: entry
                    required property string bundleID
                    required property string name
                    required property int index
                    readonly property bool ticked: sheet.settings.selectedApps.indexOf(bundleID) >= 0
                    objectName: "app_" + bundleID
                    width: ListView.view.width - (apps.ScrollBar.vertical.visible ? apps.ScrollBar.vertical.width : 0)
                    implicitHeight: 36
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 8
                        // A check box for screen readers too; the whole row is its face.
                        CheckBox {
                            id: tick
                            objectName: "tick"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            hoverEnabled: true
                            padding: 0
                            spacing: 0
                            checked: entry.ticked
                            text: entry.name
                            Accessible.name: entry.name
                            // A click and a screen reader's press both flip
                            // `checked`; the model decides what stays.
                            onCheckedChanged: {
                                if (checked === entry.ticked)
                                    return
                                sheet.settings.toggleSelection(entry.bundleID)
                                checked = Qt.binding(function() { return entry.ticked })
                            }
                            indicator: Item {}
                            contentItem: RowLayout {
                                spacing: 10
                                Item {
                                    implicitWidth: 20
                                    implicitHeight: 20
                                    Symbol {
                                        anchors.centerIn: parent
                                        name: entry.ticked ? "checkmark.circle.fill" : "circle"
                                        size: 16
                                        color: entry.ticked ? theme.blue : theme.secondary
                                    }
                                }
                                AppIcon { icon: viewEngine.appIcon(entry.bundleID); size: 20 }
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.name
                                    font.pixelSize: 13
                                    color: theme.primary
                                    elide: Text.ElideRight
                                }
                            }
                            background: Rectangle {
                                radius: 6
                                color: tick.hovered ? Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.06)
                                                    : "transparent"
                                border.width: tick.visualFocus ? 1 : 0
                                border.color: theme.blue
                            }
                        }
                        AbstractButton {
                            id: addOne
                            objectName: "addOne"
                            implicitWidth: 22
                            implicitHeight: 22
                            hoverEnabled: true
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTrId("settings.add_app_button") + ": " + entry.name
                            Accessible.onPressAction: addOne.clicked()
                            onClicked: sheet.settings.addApps([entry.bundleID])
                            contentItem: Item {
                                Symbol {
                                    anchors.centerIn: parent
                                    name: "plus.circle"
                                    size: 15
                                    color: addOne.hovered ? theme.blue : theme.secondary
                                }
                            }
                            background: Rectangle {
                                radius: 11
                                color: "transparent"
                                border.width: addOne.visualFocus ? 1 : 0
                                border.color: theme.blue
                            }
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        height: 1
                        color: theme.cardBorder
                        opacity: 0.7
                    }
                }
            }
            Text {
                objectName: "addListState"
                anchors.centerIn: parent
                visible: sheet.settings.appList.count === 0
                text: sheet.settings.isScanning ? qsTrId("settings.scanning") : qsTrId("settings.add_empty")
                font.pixelSize: 12
                color: theme.secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: qsTrId("settings.add_hint")
                font.pixelSize: 11
                color: theme.secondary
                wrapMode: Text.Wrap
            }
            PushButton {
                objectName: "addSelected"
                text: qsTrId("settings.add_selected", sheet.selectedCount)
                enabled: sheet.selectedCount > 0
                onClicked: sheet.addSelected()
            }
        }
    }
}
