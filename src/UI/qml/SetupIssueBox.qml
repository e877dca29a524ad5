import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Too few input sources: what is missing and the way to the desktop's
// keyboard settings.
Rectangle {
    id: box
    signal openSettings()
    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: Qt.rgba(theme.orange.r, theme.orange.g, theme.orange.b, 0.08)
    border.width: 1
    border.color: Qt.rgba(theme.orange.r, theme.orange.g, theme.orange.b, 0.18)

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 8
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Symbol { name: "exclamationmark.triangle.fill"; size: 15; color: theme.orange }
            Text {
                objectName: "setupIssueTitle"
                Layout.fillWidth: true
                text: qsTrId("onboarding.source_issue_title")
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: theme.orange
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Caption { text: qsTrId("onboarding.source_issue_body") }
        PushButton {
            objectName: "openKeyboardSettings"
            text: qsTrId("onboarding.open_keyboard_settings")
            onClicked: box.openSettings()
        }
    }
}
