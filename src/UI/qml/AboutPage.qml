import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Who we are, and where to read more or ask.
ColumnLayout {
    id: page
    required property var model
    required property string version
    // website, faq, privacy, contact: addresses set when Orvane is built.
    required property var links
    spacing: 12

    SettingsCard {
        objectName: "identityCard"
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            AppIcon { icon: "org.orvane.Orvane"; size: 64 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTrId("Orvane")
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    color: theme.primary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "aboutVersion"
                    text: qsTrId("settings.about_version").arg(page.version)
                    font.pixelSize: 13
                    color: theme.secondary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("settings.about_tagline")
                    font.pixelSize: 13
                    color: theme.secondary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    SettingsCard {
        objectName: "linksCard"
        SectionTitle { text: qsTrId("settings.about_links"); symbol: "link" }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            LinkRow {
                objectName: "link_website"
                text: qsTrId("settings.about_website")
                symbol: "globe"
                onClicked: page.model.openLink(page.links.website || "")
            }
            LinkRow {
                objectName: "link_faq"
                text: qsTrId("settings.about_faq")
                symbol: "questionmark.circle"
                onClicked: page.model.openLink(page.links.faq || "")
            }
            LinkRow {
                objectName: "link_privacy"
                text: qsTrId("settings.about_privacy")
                symbol: "hand.raised"
                onClicked: page.model.openLink(page.links.privacy || "")
            }
            LinkRow {
                objectName: "link_contact"
                text: qsTrId("settings.about_contact")
                symbol: "envelope"
                onClicked: page.model.openLink(page.links.contact || "")
            }
        }
    }

    Caption {
        Layout.leftMargin: 4
        text: qsTrId("settings.about_copyright")
    }
}
