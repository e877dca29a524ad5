import QtQuick
import QtQuick.Controls

// A quiet button of the status menu's footer: a symbol and a title that
// light up under the pointer.
AbstractButton {
    id: button
    property string symbol
    property alias shortcut: keys.sequence
    hoverEnabled: true
    padding: 0
    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 10
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Shortcut {
        id: keys
        enabled: sequence !== ""
        context: Qt.WindowShortcut
        onActivated: button.clicked()
    }

    background: Rectangle {
        radius: 6
        color: button.hovered ? Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.07) : "transparent"
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: 12
                color: label.color
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 12
                color: button.hovered ? theme.primary : theme.secondary
            }
        }
    }
}
