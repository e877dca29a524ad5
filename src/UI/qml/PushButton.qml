import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A push button in our colours: filled with the accent when it is the
// window's main action, on the card colour with a thin border otherwise.
// An optional symbol stands before the text.
Button {
    id: button
    property bool accent: false
    property string symbol
    hoverEnabled: true
    font.pixelSize: 13
    leftPadding: 14
    rightPadding: 14
    topPadding: 6
    bottomPadding: 6
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    contentItem: RowLayout {
        spacing: 6
        Symbol {
            visible: button.symbol !== ""
            name: button.symbol
            size: 12
            color: label.color
            opacity: label.opacity
        }
        Text {
            id: label
            Layout.fillWidth: true
            text: button.text
            font: button.font
            color: button.accent ? "white" : theme.primary
            opacity: button.enabled ? 1 : 0.45
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    background: Rectangle {
        implicitWidth: 72
        implicitHeight: 28
        radius: 7
        color: button.accent ? (button.down ? Qt.darker(theme.blue, 1.15) : theme.blue)
                             : (button.down ? Qt.darker(theme.card, 1.08)
                                            : button.hovered ? Qt.lighter(theme.card, theme.dark ? 1.25 : 1.0) : theme.card)
        border.width: button.accent ? 0 : 1
        border.color: button.visualFocus ? theme.blue : theme.cardBorder
        opacity: button.enabled ? 1 : 0.6
    }
}
