import QtQuick

// One of our monochrome symbols in one colour, drawn sharp at its size.
Image {
    id: symbol
    property string name
    property color color: theme.primary
    property real size: 12
    width: size
    height: size
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    source: name ? "image://symbol/" + name + "/" + String(color).substring(1) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
