import QtQuick
import QtQuick.Controls

// The status menu's window: frameless, above everything, gone when the user
// clicks elsewhere or presses Escape.
Window {
    id: popover
    required property var model
    // The time the window last went away, for the click that closed it.
    signal dismissed()

    objectName: "popover"
    title: qsTrId("menu.accessibility")
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 300
    height: content.implicitHeight
    color: theme.page
    palette.window: theme.page
    palette.windowText: theme.primary
    palette.base: theme.card
    palette.text: theme.primary
    palette.button: theme.card
    palette.buttonText: theme.primary
    palette.highlight: theme.blue
    palette.highlightedText: "white"
    palette.light: theme.dark ? Qt.lighter(theme.card, 1.4) : "white"
    palette.mid: theme.cardBorder
    palette.dark: theme.dark ? Qt.darker(theme.card, 1.5) : Qt.darker(theme.cardBorder, 1.3)

    onActiveChanged: if (!active && visible) close()
    onVisibleChanged: if (!visible) dismissed()

    MenuPopoverView {
        id: content
        anchors.fill: parent
        model: popover.model
        focus: true
    }
    Shortcut {
        sequence: "Escape"
        onActivated: popover.close()
    }
}
