import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One of the onboarding's two sources: its name (and whether Orvane found
// it by itself), or a picker while editing.
RowLayout {
    id: row
    property string title
    property bool editing
    property var sources: []
    property string current
    property bool detected
    signal chosen(string id)
    Layout.fillWidth: true
    spacing: 10

    readonly property string currentName: {
        for (let i = 0; i < sources.length; ++i) {
            if (sources[i].id === current)
                return sources[i].name
        }
        return ""
    }

    Text {
        Layout.preferredWidth: 90
        Layout.maximumWidth: 130
        text: row.title
        font.pixelSize: 13
        color: theme.primary
        wrapMode: Text.Wrap
    }
    ComboBox {
        objectName: row.objectName + "Picker"
        visible: row.editing
        Layout.preferredWidth: 220
        model: row.sources
        textRole: "name"
        valueRole: "id"
        currentIndex: count > 0 ? indexOfValue(row.current) : -1
        Accessible.name: row.title
        onActivated: function(index) {
            const id = row.sources[index].id
            currentIndex = Qt.binding(function() { return count > 0 ? indexOfValue(row.current) : -1 })
            row.chosen(id)
        }
    }
    Text {
        objectName: row.objectName + "Name"
        visible: !row.editing
        text: row.currentName !== "" ? row.currentName : "\u2014"
        font.pixelSize: 13
        font.bold: true
        color: theme.primary
        elide: Text.ElideRight
        Layout.maximumWidth: 260
        Accessible.role: Accessible.StaticText
        Accessible.name: row.title + ": " + text
    }
    Text {
        visible: !row.editing && row.detected
        text: qsTrId("onboarding.auto_detected")
        font.pixelSize: 12
        color: theme.secondary
    }
    Item { Layout.fillWidth: true }
}
