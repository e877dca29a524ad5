import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Switching on or off, start at login, and learning.
ColumnLayout {
    id: page
    required property var model
    spacing: 18

    // Status header
    Rectangle {
        objectName: "statusHeader"
        Layout.fillWidth: true
        implicitHeight: header.implicitHeight + 32
        radius: 16
        border.width: 1
        border.color: Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.18)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.16) }
            GradientStop { position: 1.0; color: Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.05) }
        }
        RowLayout {
            id: header
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            AppIcon { icon: "org.orvane.Orvane"; size: 44 }
            Text {
                objectName: "statusText"
                Layout.fillWidth: true
                text: qsTrId("settings.status", page.model.managedAppCount)
                          .arg(page.model.enabled ? qsTrId("settings.status_on") : qsTrId("settings.status_off"))
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: theme.primary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ToggleRow {
                Layout.fillWidth: false
                objectName: "enabledRow"
                value: page.model.enabled
                control.objectName: "enabledSwitch"
                control.Accessible.name: qsTrId("menu.enable")
                onToggledByUser: function(on) { page.model.setSwitchingEnabled(on) }
            }
        }
    }

    SettingsCard {
        objectName: "generalCard"
        SectionTitle { text: qsTrId("settings.section_general"); symbol: "gearshape" }
        ToggleRow {
            objectName: "launchAtLoginRow"
            text: qsTrId("settings.launch_at_login")
            value: page.model.launchAtLogin
            control.objectName: "launchAtLoginSwitch"
            onToggledByUser: function(on) { page.model.setLaunchAtLogin(on) }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            ToggleRow {
                objectName: "learningRow"
                text: qsTrId("settings.learning")
                value: page.model.learningEnabled
                control.objectName: "learningSwitch"
                onToggledByUser: function(on) { page.model.setLearning(on) }
            }
            Caption { text: qsTrId("settings.learning_hint") }
        }
    }
}
