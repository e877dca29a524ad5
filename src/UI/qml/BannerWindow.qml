import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The compatibility banner: what is wrong with the set-up, a way to the
// diagnostics, and a way out. It never takes the focus by itself.
Window {
    id: banner
    required property string bannerTitle
    required property string detail
    signal diagnostics()

    objectName: "banner"
    title: qsTrId("Orvane")
    flags: Qt.Tool | Qt.WindowStaysOnTopHint | Qt.WindowCloseButtonHint
    width: 340
    // As tall as its text. Qt 6.6 and later size a layout lazily, when its
    // window is first polished, so the layout is asked at once (below): a
    // banner placed before that would be 0 px of content tall.
    readonly property int fittedHeight: layout.implicitHeight + 28
    height: fittedHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: fittedHeight
    maximumHeight: fittedHeight
    Component.onCompleted: layout.ensurePolished()
    color: theme.page
    palette.window: theme.page
    palette.windowText: theme.primary
    palette.button: theme.card
    palette.buttonText: theme.primary
    palette.highlight: theme.blue
    palette.light: theme.dark ? Qt.lighter(theme.card, 1.4) : "white"
    palette.mid: theme.cardBorder
    palette.dark: theme.dark ? Qt.darker(theme.card, 1.5) : Qt.darker(theme.cardBorder, 1.3)

    ColumnLayout {
        id: layout
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        spacing: 8
        Text {
            objectName: "bannerTitle"
            Layout.fillWidth: true
            text: banner.bannerTitle
            font.pixelSize: 13
            font.bold: true
            color: theme.primary
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "bannerDetail"
            Layout.fillWidth: true
            visible: text !== ""
            text: banner.detail
            font.pixelSize: 11
            color: theme.secondary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "diagnosticsButton"
                text: qsTrId("banner.diagnostics")
                font.pixelSize: 12
                onClicked: {
                    banner.close()
                    banner.diagnostics()
                }
            }
            PushButton {
                objectName: "closeButton"
                text: qsTrId("banner.close")
                font.pixelSize: 12
                onClicked: banner.close()
            }
        }
    }
    Shortcut {
        sequence: "Escape"
        onActivated: banner.close()
    }
}
