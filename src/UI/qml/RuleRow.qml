import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One application of the rules list: icon, name, remember-last, target, and
// the remove button that shows under the pointer.
Item {
    id: row
    required property var settings
    required property int index
    required property string bundleID
    required property string appName
    required property string target
    required property var resolvedName
    required property bool isExperimental
    required property bool isRememberLast
    required property bool isExcluded
    readonly property bool last: ListView.view ? index === ListView.view.count - 1 : true
    readonly property bool hovering: hover.hovered
    readonly property bool unavailable: target !== "" && (resolvedName === null || resolvedName === undefined)

    objectName: "rule_" + bundleID
    implicitHeight: columns.implicitHeight + 12
    Accessible.role: Accessible.Row
    Accessible.name: appName

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.hovering ? Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.06) : "transparent"
    }
    Rectangle {
        visible: !row.last
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        height: 1
        color: theme.cardBorder
        opacity: 0.7
    }

    RowLayout {
        id: columns
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 10

        AppIcon {
            icon: viewEngine.appIcon(row.bundleID)
            size: 20
        }

        // Name, badges, and the warning when the target's source is gone.
        ColumnLayout {
            id: nameBlock
            // All the room the other columns leave, whatever the name's length.
            Layout.fillWidth: true
            Layout.preferredWidth: 60
            Layout.minimumWidth: 60
            spacing: 2
            RowLayout {
                id: nameLine
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "ruleName"
                    // As long as the name, while the badges still fit beside it.
                    Layout.preferredWidth: Math.min(implicitWidth, nameBlock.width - badges.width - 12)
                    text: row.appName
                    font.pixelSize: 13
                    color: theme.primary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Row {
                    id: badges
                    spacing: 6
                    Badge {
                        visible: row.isExperimental
                        text: qsTrId("settings.experimental_badge")
                        tint: theme.orange
                    }
                    Badge {
                        objectName: "excludedBadge"
                        visible: row.isExcluded
                        text: qsTrId("settings.excluded_badge")
                        tint: theme.secondary
                    }
                }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                objectName: "unavailableLine"
                visible: row.unavailable
                spacing: 4
                Symbol { name: "exclamationmark.triangle.fill"; size: 10; color: theme.orange }
                Text {
                    text: qsTrId("settings.source_unavailable")
                    font.pixelSize: 11
                    color: theme.orange
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            HoverHandler { id: nameHover }
            ToolTip.visible: nameHover.hovered
            ToolTip.text: row.bundleID
            ToolTip.delay: 600
        }

        Item { implicitWidth: 12 }

        // Remember-last
        Item {
            implicitWidth: 80
            implicitHeight: rememberRow.implicitHeight
            RowLayout {
                id: rememberRow
                spacing: 4
                Symbol {
                    name: "clock.arrow.circlepath"
                    size: 11
                    color: row.isRememberLast ? theme.blue : theme.secondary
                }
                PillSwitch {
                    id: rememberSwitch
                    objectName: "rememberSwitch"
                    small: true
                    enabled: !row.isExcluded
                    checked: row.isRememberLast
                    Accessible.name: qsTrId("settings.remember_last")
                    Accessible.description: qsTrId("settings.remember_last_hint")
                    // A screen reader's press flips `checked` without `toggled`.
                    onCheckedChanged: {
                        if (checked === row.isRememberLast)
                            return
                        const on = checked
                        checked = Qt.binding(function() { return row.isRememberLast })
                        row.settings.setRememberLast(row.bundleID, on)
                    }
                }
            }
            HoverHandler { id: rememberHover }
            ToolTip.visible: rememberHover.hovered
            ToolTip.text: qsTrId("settings.remember_last_hint")
            ToolTip.delay: 600
        }

        RuleTargetMenu {
            objectName: "targetMenu"
            Layout.preferredWidth: 230
            settings: row.settings
            bundleID: row.bundleID
            appName: row.appName
            target: row.target
            resolvedName: row.resolvedName
        }

        // Remove: lifts an exclusion, or removes the rule.
        AbstractButton {
            id: removeButton
            objectName: "removeButton"
            implicitWidth: 20
            implicitHeight: 20
            hoverEnabled: true
            // Drawn only under the pointer or with the focus; the button itself
            // stays, so that a screen reader still finds it.
            readonly property bool shown: row.hovering || activeFocus
            readonly property string hint: row.isExcluded ? qsTrId("menu.enable")
                                          : row.settings.globalDefault !== "" ? qsTrId("settings.exclude_rule")
                                          : qsTrId("settings.delete_rule")
            Accessible.role: Accessible.Button
            Accessible.name: hint
            Accessible.onPressAction: removeButton.clicked()
            ToolTip.visible: hovered
            ToolTip.text: hint
            ToolTip.delay: 500
            onClicked: row.settings.remove(row.bundleID)
            contentItem: Item {
                Symbol {
                    anchors.centerIn: parent
                    opacity: removeButton.shown ? 1 : 0
                    name: row.isExcluded ? "arrow.uturn.backward" : "trash"
                    size: 13
                    color: removeButton.hovered ? theme.primary : theme.secondary
                }
            }
            background: Rectangle {
                radius: 5
                color: removeButton.hovered ? Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.08)
                                            : "transparent"
                border.width: removeButton.visualFocus ? 1 : 0
                border.color: theme.blue
            }
        }
    }
}
