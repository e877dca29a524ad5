import QtQuick
import QtQuick.Controls

// A search field with rounded corners and a magnifying glass; its
// placeholder is also its accessible name.
TextField {
    id: field
    leftPadding: 28
    font.pixelSize: 13
    color: theme.primary
    placeholderTextColor: theme.secondary
    selectByMouse: true
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
    Accessible.searchEdit: true
    background: Rectangle {
        implicitHeight: 28
        radius: 8
        color: theme.dark ? Qt.darker(theme.card, 1.25) : theme.page
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? theme.blue : theme.cardBorder
        Symbol {
            x: 9
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 12
            color: theme.secondary
        }
    }
}
