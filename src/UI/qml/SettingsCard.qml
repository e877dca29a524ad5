import QtQuick
import QtQuick.Layouts

// A card of the settings pages: its rows stacked on the card colour, with
// a soft shadow under it.
Item {
    id: card
    default property alias content: rows.data
    Layout.fillWidth: true
    implicitHeight: rows.implicitHeight + 36

    // A blur would need an effects module Qt 6.4 lacks: three widening,
    // fading layers make the same soft edge.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            anchors.fill: parent
            anchors.margins: -2 * index
            anchors.topMargin: 4 - 2 * index
            anchors.bottomMargin: -4 - 2 * index
            radius: 16 + 2 * index
            color: Qt.rgba(0, 0, 0, theme.dark ? 0.05 : 0.02)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: theme.card
        border.color: theme.cardBorder
        border.width: 1
    }
    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12
    }
}
