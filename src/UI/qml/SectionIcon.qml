import QtQuick

// A symbol on a tinted tile, beside a section's title.
Rectangle {
    property string symbol
    width: 24
    height: 24
    radius: 7
    color: Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.12)
    Accessible.ignored: true
    Symbol {
        anchors.centerIn: parent
        name: parent.symbol
        size: 13
        color: theme.blue
    }
}
