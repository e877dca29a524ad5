import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The configuration file and the log, a diagnosis, the report, and the last
// few switches as they happen.
ColumnLayout {
    id: page
    required property var model
    spacing: 18

    SettingsCard {
        objectName: "advancedCard"
        SectionTitle { text: qsTrId("settings.advanced"); symbol: "wrench.and.screwdriver" }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            PushButton {
                objectName: "openConfig"
                text: qsTrId("settings.open_config")
                onClicked: page.model.openConfig()
            }
            PushButton {
                objectName: "openLog"
                text: qsTrId("settings.open_log")
                onClicked: page.model.openLog()
            }
            PushButton {
                objectName: "diagnose"
                text: qsTrId("settings.diagnose")
                onClicked: page.model.diagnose()
            }
            PushButton {
                objectName: "copyDiagnostics"
                text: qsTrId("settings.copy_diagnostics")
                onClicked: page.model.copyDiagnostics()
            }
            // Only on desktops followed through an extension of ours that
            // is off (GNOME Shell).
            PushButton {
                objectName: "enableDesktopExtension"
                visible: page.model.desktopExtensionOff
                text: page.model.desktopExtensionActionLabel
                onClicked: page.model.enableDesktopExtension()
            }
        }
        Caption {
            objectName: "desktopExtensionMessage"
            visible: text !== ""
            text: page.model.desktopExtensionMessage
        }
        ColumnLayout {
            objectName: "recentSwitches"
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: qsTrId("settings.recent_switches")
                font.pixelSize: 12
                font.weight: Font.Bold
                color: theme.primary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: page.model.recentList
                Text {
                    required property string title
                    required property bool ok
                    required property int index
                    objectName: "recent_" + index
                    Layout.fillWidth: true
                    text: title
                    font.pixelSize: 11
                    color: ok ? theme.secondary : theme.orange
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Caption {
                objectName: "noRecentSwitches"
                visible: page.model.recentList.count === 0
                text: qsTrId("settings.no_recent_switches")
            }
        }
    }
}
