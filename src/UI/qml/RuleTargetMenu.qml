import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A row's target: a borderless pull-down naming the choice. The menu is made
// when it opens, so a long list does not carry one per row.
AbstractButton {
    id: button
    property var settings
    property string bundleID
    property string appName
    property string target
    property var resolvedName
    // The open menu, while it is open.
    property Menu menu: null

    readonly property string label: {
        settings.sources // role labels name the sources
        if (target === "")
            return qsTrId("menu.disable_rule")
        if (target === "english" || target === "native")
            return settings.pickerRoleLabel(target)
        return resolvedName !== null && resolvedName !== undefined ? resolvedName : qsTrId("settings.source_unavailable")
    }

    hoverEnabled: true
    padding: 0
    implicitHeight: 24
    text: label
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: qsTrId("settings.column_target") + ": " + label
    Accessible.onPressAction: button.clicked()
    onClicked: open()

    function open() {
        if (menu)
            return
        const made = menuComponent.createObject(button)
        const entries = [
            { value: "english", label: settings.roleLabel("english") },
            { value: "native", label: settings.roleLabel("native") },
            { separator: true },
            { value: "", label: qsTrId("menu.disable_rule") },
            { separator: true }
        ]
        const sources = settings.sources
        for (let i = 0; i < sources.length; ++i)
            entries.push({ value: sources[i].id, label: sources[i].name })
        if (target !== "" && !settings.isKnownTarget(target))
            entries.push({ inert: true, label: qsTrId("settings.source_unavailable") })
        for (let k = 0; k < entries.length; ++k) {
            const e = entries[k]
            if (e.separator)
                made.addItem(separatorComponent.createObject(null))
            else
                made.addItem(itemComponent.createObject(null, {
                    value: e.inert ? "" : e.value, text: e.label, inert: e.inert === true,
                    current: !e.inert && e.value === target, objectName: e.inert ? "target_unavailable" : "target_" + e.value
                }))
        }
        menu = made
        made.closed.connect(function() {
            button.menu = null
            made.destroy()
        })
        made.popup(button, 0, button.height)
    }

    contentItem: RowLayout {
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: button.label
            font.pixelSize: 13
            color: button.hovered ? theme.blue : theme.primary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        Symbol { name: "chevron.up.chevron.down"; size: 9; color: theme.secondary }
    }
    background: Rectangle {
        radius: 6
        color: button.hovered || button.menu ? Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.06)
                                             : "transparent"
        border.width: button.visualFocus ? 1 : 0
        border.color: theme.blue
    }

    Component {
        id: menuComponent
        Menu {
            objectName: "targetMenuPopup"
            width: 260
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: itemComponent
        MenuItem {
            id: item
            property string value
            property bool inert: false
            property bool current: false
            enabled: !inert
            checkable: true
            checked: current
            Accessible.name: text
            // A screen reader's press does not click in Qt 6.4; the menu
            // closes on `triggered` either way.
            Accessible.onPressAction: item.triggered()
            indicator: Item {}
            contentItem: RowLayout {
                spacing: 6
                Item {
                    implicitWidth: 12
                    implicitHeight: 12
                    Symbol {
                        anchors.centerIn: parent
                        visible: item.current
                        name: "checkmark"
                        size: 11
                        color: item.highlighted ? "white" : theme.blue
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: item.text
                    font.pixelSize: 13
                    font.italic: item.inert
                    color: item.highlighted ? "white" : item.inert ? theme.secondary : theme.primary
                    elide: Text.ElideRight
                }
            }
            // Also the current value: the store normalises what it is given.
            onTriggered: {
                if (!inert)
                    button.settings.setRule(button.bundleID, value)
            }
        }
    }
}
