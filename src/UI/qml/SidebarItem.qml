import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

AbstractButton {
    id: item
    property string symbol
    property bool selected: false
    Layout.fillWidth: true
    hoverEnabled: true
    padding: 0
    implicitHeight: row.implicitHeight + 14
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: item.clicked()

    background: Rectangle {
        radius: 8
        color: item.selected ? Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.12)
             : item.hovered ? Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.05) : "transparent"
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 9
            Item {
                implicitWidth: 18
                implicitHeight: 18
                Symbol {
                    anchors.centerIn: parent
                    name: item.symbol
                    size: 14
                    color: label.color
                }
            }
            Text {
                id: label
                Layout.fillWidth: true
                text: item.text
                font.pixelSize: 13
                font.weight: item.selected ? Font.DemiBold : Font.Normal
                color: item.selected ? theme.blue : theme.primary
                elide: Text.ElideRight
            }
        }
    }
}
