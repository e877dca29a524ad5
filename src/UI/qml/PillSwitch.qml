import QtQuick
import QtQuick.Controls

// An on/off switch drawn the way both desktops draw theirs: a pill with a
// round knob, in the accent colour when on.
Switch {
    id: control
    property bool small: false
    padding: 0
    spacing: 0
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    indicator: Rectangle {
        implicitWidth: control.small ? 32 : 40
        implicitHeight: control.small ? 18 : 22
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? theme.blue : (theme.dark ? "#3b4763" : "#cfd6e2")
        opacity: control.enabled ? 1 : 0.45
        border.width: control.visualFocus ? 2 : 0
        border.color: Qt.lighter(theme.blue, 1.3)
        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 110 } }
        }
    }
    contentItem: Item {}
    // A screen reader's Press or Toggle turns it over. Qt 6.8's own Press
    // only emits clicked() without changing the state, and it has no Toggle
    // for buttons at all.
    Accessible.onPressAction: control.toggle()
    Accessible.onToggleAction: control.toggle()
}
