import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What the test switch says: running, worked, did not, or what it would try.
ColumnLayout {
    id: block
    property var model
    spacing: 4
    readonly property var result: model.testResult

    RowLayout {
        visible: block.model.isTesting
        spacing: 6
        BusyIndicator { running: visible; implicitWidth: 18; implicitHeight: 18 }
        Text {
            objectName: "tryRunning"
            text: qsTrId("onboarding.try_running")
            font.pixelSize: 13
            color: theme.secondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    RowLayout {
        visible: !block.model.isTesting && block.result !== null && block.result !== undefined
        spacing: 6
        readonly property bool ok: visible && block.result.success
        Symbol {
            name: parent.ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            size: 15
            color: parent.ok ? theme.green : theme.orange
        }
        Text {
            objectName: "tryResult"
            Layout.fillWidth: true
            text: parent.ok ? qsTrId("onboarding.try_success").arg(block.result.name) : qsTrId("onboarding.try_failure")
            font.pixelSize: 13
            color: parent.ok ? Qt.darker(theme.green, theme.dark ? 1.0 : 1.25) : theme.orange
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Caption {
        objectName: "tryHint"
        visible: !block.model.isTesting && (block.result === null || block.result === undefined)
        text: qsTrId("onboarding.try_hint").arg(block.model.testAppName)
    }
}
