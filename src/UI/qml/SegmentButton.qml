import QtQuick
import QtQuick.Controls

// One choice of the status menu's three-way rule bar.
AbstractButton {
    id: segment
    property bool selected: false
    hoverEnabled: true
    padding: 0
    implicitHeight: label.implicitHeight + 10
    implicitWidth: label.implicitWidth + 12
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: segment.clicked()

    background: Rectangle {
        radius: 7
        color: segment.selected ? theme.blue
             : segment.hovered ? Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.05) : "transparent"
    }
    contentItem: Text {
        id: label
        text: segment.text
        font.pixelSize: 12
        font.weight: segment.selected ? Font.DemiBold : Font.Normal
        color: segment.selected ? "white" : theme.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // A long label in some language shrinks a little before it is cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
