import QtQuick

// An application's icon from the desktop's icon theme, or a quiet tile
// where it has none.
Item {
    id: tile
    property string icon
    property real size: 32
    width: size
    height: size
    Accessible.ignored: true

    readonly property bool found: icon !== "" && viewEngine.hasIcon(icon)

    Image {
        anchors.fill: parent
        visible: tile.found
        source: tile.found ? "image://appicon/" + tile.icon : ""
        sourceSize.width: Math.ceil(tile.size * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(tile.size * Screen.devicePixelRatio)
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    Rectangle {
        anchors.fill: parent
        visible: !tile.found
        radius: tile.size * 7 / 32
        color: Qt.rgba(theme.primary.r, theme.primary.g, theme.primary.b, 0.08)
    }
}
