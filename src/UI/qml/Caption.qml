import QtQuick
import QtQuick.Layouts

Text {
    Layout.fillWidth: true
    font.pixelSize: 11
    color: theme.secondary
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
