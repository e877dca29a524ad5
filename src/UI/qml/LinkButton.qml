import QtQuick
import QtQuick.Controls

// A button that reads as a link: accent-coloured text, no frame.
AbstractButton {
    id: link
    hoverEnabled: true
    padding: 2
    implicitWidth: label.implicitWidth + 4
    implicitHeight: label.implicitHeight + 4
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: link.clicked()
    contentItem: Text {
        id: label
        text: link.text
        font.pixelSize: 13
        font.underline: link.hovered
        color: theme.blue
    }
}
