import QtQuick
import QtQuick.Controls

// A small capsule label with a hint under the pointer.
Rectangle {
    id: badge
    property string text
    property string hint
    property color tint: theme.blue
    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 2
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.description: hint

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        font.pixelSize: 9
        font.weight: Font.DemiBold
        color: badge.tint
    }
    HoverHandler { id: hover }
    ToolTip.visible: hint !== "" && hover.hovered
    ToolTip.text: hint
    ToolTip.delay: 500
}
