import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The global default and every application with a rule or left alone.
SettingsCard {
    id: card
    required property var model
    property bool rulesReady: true
    property real listViewport: 400
    readonly property alias searchField: search
    readonly property alias list: list
    objectName: "rulesCard"

    // Header
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionIcon { symbol: "list.bullet" }
        Text {
            text: qsTrId("settings.section_rules")
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        BusyIndicator {
            objectName: "rulesScanning"
            visible: card.model.isScanning
            running: visible
            implicitWidth: 18
            implicitHeight: 18
            padding: 0
            Accessible.name: qsTrId("settings.scanning")
        }
        Item { Layout.fillWidth: true }
        PushButton {
            objectName: "addAppButton"
            text: qsTrId("settings.add_app_button")
            symbol: "plus"
            onClicked: {
                card.model.selectedApps = []
                card.model.showAddSheet = true
            }
        }
    }

    PickerRow {
        objectName: "globalDefaultRow"
        picker.objectName: "globalDefaultPicker"
        text: qsTrId("settings.global_default")
        current: card.model.globalDefault
        options: {
            const options = card.model.globalDefaultOptions
            const out = []
            for (let i = 0; i < options.length; ++i)
                out.push({ id: options[i].id, label: options[i].label })
            return out
        }
        onChosen: function(id) { card.model.setGlobalDefault(id) }
    }
    Caption { text: qsTrId("settings.global_default_hint") }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: theme.cardBorder }

    SearchField {
        id: search
        objectName: "ruleSearch"
        Layout.fillWidth: true
        placeholderText: qsTrId("settings.search_rules")
        text: card.model.ruleQuery
        onTextEdited: card.model.ruleQuery = text
    }

    // Column header, standing over the row's columns.
    ColumnLayout {
        Layout.fillWidth: true
        visible: card.rulesReady && card.model.ruleCount > 0
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8 + (list.ScrollBar.vertical.visible ? list.ScrollBar.vertical.width : 0)
            spacing: 10
            Item { implicitWidth: 20 }
            Text {
                Layout.fillWidth: true
                text: qsTrId("settings.column_app")
                font.pixelSize: 11
                color: theme.secondary
                elide: Text.ElideRight
            }
            Item { implicitWidth: 12 }
            Text {
                Layout.preferredWidth: 80
                text: qsTrId("settings.column_remember")
                font.pixelSize: 11
                color: theme.secondary
                elide: Text.ElideRight
            }
            Text {
                Layout.preferredWidth: 230
                text: qsTrId("settings.column_target")
                font.pixelSize: 11
                color: theme.secondary
                elide: Text.ElideRight
            }
            Item { implicitWidth: 20 }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: theme.cardBorder }
    }

    // The list, or why there is none.
    BusyIndicator {
        objectName: "rulesLoading"
        visible: !card.rulesReady
        running: visible
        Layout.fillWidth: true
        Layout.minimumHeight: 60
        Accessible.name: qsTrId("settings.section_rules")
    }
    Text {
        objectName: "rulesEmpty"
        visible: card.rulesReady && card.model.ruleCount === 0
        Layout.fillWidth: true
        Layout.margins: 20
        text: qsTrId("settings.rule_empty")
        font.pixelSize: 12
        color: theme.secondary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "rulesNoMatch"
        visible: card.rulesReady && card.model.ruleCount > 0 && card.model.ruleList.count === 0
        Layout.fillWidth: true
        Layout.margins: 20
        text: qsTrId("settings.no_match")
        font.pixelSize: 12
        color: theme.secondary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    ListView {
        id: list
        objectName: "ruleList"
        visible: card.rulesReady && card.model.ruleList.count > 0
        Layout.fillWidth: true
        // Short lists show whole; a long one scrolls within the page, built
        // only as far as it is seen.
        Layout.preferredHeight: visible ? Math.min(contentHeight, card.listViewport) : 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: card.rulesReady ? card.model.ruleList : null
        reuseItems: false
        activeFocusOnTab: false
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: qsTrId("settings.section_rules")
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: RuleRow {
            settings: card.model
            width: ListView.view.width - (list.ScrollBar.vertical.visible ? list.ScrollBar.vertical.width : 0)
        }
    }
}
