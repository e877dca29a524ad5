import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A link of the about page: the whole row is the button.
AbstractButton {
    id: link
    property string symbol
    Layout.fillWidth: true
    hoverEnabled: true
    padding: 0
    topPadding: 4
    bottomPadding: 4
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: link.clicked()
    contentItem: RowLayout {
        spacing: 10
        Item {
            implicitWidth: 18
            implicitHeight: 18
            Symbol { anchors.centerIn: parent; name: link.symbol; size: 14; color: theme.blue }
        }
        Text {
            Layout.fillWidth: true
            text: link.text
            font.pixelSize: 13
            font.underline: link.hovered
            color: theme.primary
        }
        Symbol { name: "arrow.up.right"; size: 10; color: theme.secondary }
    }
    background: Rectangle {
        radius: 6
        color: link.hovered ? Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.06) : "transparent"
        border.width: link.visualFocus ? 1 : 0
        border.color: theme.blue
    }
}
