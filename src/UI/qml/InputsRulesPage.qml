import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sources behind the two roles, then every application's rule.
ColumnLayout {
    id: page
    required property var model
    // False until the window has been on screen a moment: the list waits.
    property bool rulesReady: true
    // The height the rules list may take before it scrolls by itself.
    property real listViewport: 400
    readonly property alias searchField: rulesCard.searchField
    spacing: 18

    SettingsCard {
        objectName: "inputRoleCard"
        SectionTitle { text: qsTrId("settings.section_inputs"); symbol: "keyboard" }
        PickerRow {
            objectName: "nativeRow"
            picker.objectName: "nativePicker"
            text: qsTrId("settings.native_input")
            current: page.model.nativeSourceID
            options: { page.model.sources; return page.roleChoices(false, page.model.nativeSourceID) }
            onChosen: function(id) { page.model.setRoleSource("native", id) }
        }
        PickerRow {
            objectName: "englishRow"
            picker.objectName: "englishPicker"
            text: qsTrId("settings.english_input")
            current: page.model.englishSourceID
            options: { page.model.sources; return page.roleChoices(true, page.model.englishSourceID) }
            onChosen: function(id) { page.model.setRoleSource("english", id) }
        }
        Caption { text: qsTrId("settings.role_input_hint") }
    }

    RulesCard {
        id: rulesCard
        model: page.model
        rulesReady: page.rulesReady
        listViewport: page.listViewport
    }

    function roleChoices(ascii, current) {
        const options = page.model.roleOptions(ascii, current)
        const out = []
        for (let i = 0; i < options.length; ++i)
            out.push({ id: options[i].id, label: options[i].name })
        return out
    }
}
