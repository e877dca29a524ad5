import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The first-run window: the input sources Orvane found, the rules it
// proposes, a test switch in a real application, and a way to start.
// Nothing is stored before Try It or Start.
Window {
    id: window
    required property var model
    signal finished()
    property bool editing: false

    objectName: "onboarding"
    title: qsTrId("onboarding.title")
    width: 560
    height: 700
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: theme.page
    palette.window: theme.page
    palette.windowText: theme.primary
    palette.base: theme.card
    palette.alternateBase: theme.page
    palette.text: theme.primary
    palette.button: theme.card
    palette.buttonText: theme.primary
    palette.highlight: theme.blue
    palette.highlightedText: "white"
    palette.light: theme.dark ? Qt.lighter(theme.card, 1.4) : "white"
    palette.midlight: theme.dark ? Qt.lighter(theme.card, 1.2) : theme.page
    palette.mid: theme.cardBorder
    palette.dark: theme.dark ? Qt.darker(theme.card, 1.5) : Qt.darker(theme.cardBorder, 1.3)

    // Sources the person added in the desktop's settings meanwhile show up
    // when they come back, without losing their edits.
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                window.model.refreshSources()
        }
    }

    PageBackground { anchors.fill: parent }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 14

        // Header. Anchored rather than a row layout: the row layout kept its
        // texts at the height of an earlier pass, so a one-line title block
        // (Chinese, Japanese) pushed the icon down into the card.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(headerIcon.height, headerTexts.implicitHeight)
            AppIcon {
                id: headerIcon
                anchors.verticalCenter: parent.verticalCenter
                icon: "org.orvane.Orvane"
                size: 56
            }
            ColumnLayout {
                id: headerTexts
                anchors { left: headerIcon.right; leftMargin: 14; right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 4
                Text {
                    objectName: "onboardingTitle"
                    Layout.fillWidth: true
                    text: qsTrId("onboarding.title")
                    font.pixelSize: 24
                    font.bold: true
                    color: theme.primary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("onboarding.subtitle")
                    font.pixelSize: 13
                    color: theme.secondary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        // The proposals
        SettingsCard {
            objectName: "recommendedCard"
            visible: window.model.hasEnoughSources
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("onboarding.recommended_config")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: theme.primary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                LinkButton {
                    objectName: "editButton"
                    text: window.editing ? qsTrId("onboarding.done") : qsTrId("onboarding.edit")
                    onClicked: window.editing = !window.editing
                }
            }
            SourceRow {
                objectName: "nativeRow"
                title: qsTrId("onboarding.native_input")
                editing: window.editing
                sources: window.model.sources
                current: window.model.nativeID
                detected: window.model.nativeIsDetected
                onChosen: function(id) { window.model.nativeID = id }
            }
            SourceRow {
                objectName: "englishRow"
                title: qsTrId("onboarding.english_input")
                editing: window.editing
                sources: window.model.sources
                current: window.model.englishID
                detected: window.model.englishIsDetected
                onChosen: function(id) { window.model.englishID = id }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: theme.cardBorder }
            Text {
                objectName: "rulesCount"
                Layout.fillWidth: true
                text: qsTrId("onboarding.rules_count", window.model.enabledRuleCount)
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: theme.primary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ListView {
                id: proposals
                objectName: "proposals"
                Layout.fillWidth: true
                Layout.preferredHeight: 170
                clip: true
                spacing: 4
                topMargin: 4
                model: window.model.ruleOptionList
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                Accessible.role: Accessible.List
                delegate: ProposalRow {
                    width: proposals.width - 12
                    onboarding: window.model
                    editing: window.editing
                }
            }
        }

        // The test switch
        TryBlock {
            objectName: "tryBlock"
            visible: window.model.hasEnoughSources
            Layout.fillWidth: true
            model: window.model
        }

        // Too few sources
        SetupIssueBox {
            objectName: "setupIssue"
            visible: !window.model.hasEnoughSources
            Layout.fillWidth: true
            onOpenSettings: window.model.openKeyboardSettings()
        }
        Item { Layout.fillHeight: true }

        Caption {
            objectName: "privacy"
            text: qsTrId("onboarding.privacy")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "tryButton"
                visible: window.model.hasEnoughSources
                enabled: !window.model.isTesting
                text: qsTrId("onboarding.try_button")
                onClicked: window.model.runTest()
            }
            PushButton {
                id: finish
                objectName: "finishButton"
                accent: true
                text: window.model.hasEnoughSources ? qsTrId("onboarding.start") : qsTrId("onboarding.later")
                onClicked: {
                    if (window.model.hasEnoughSources)
                        window.model.save()
                    else
                        window.model.markOnboardingDone()
                    window.finished()
                }
            }
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: finish.clicked()
    }
}
