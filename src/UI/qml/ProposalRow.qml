import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One proposed rule: the application and its input source, or a picker
// while editing.
Item {
    id: row
    required property string bundleID
    required property string appName
    required property string target
    property var onboarding
    property bool editing
    implicitHeight: layout.implicitHeight + 4
    Accessible.role: Accessible.ListItem
    Accessible.name: appName + ", " + onboarding.targetLabel(target)

    readonly property var choices: {
        let list = [
            { id: "english", label: onboarding.roleLabel("english") },
            { id: "native", label: onboarding.roleLabel("native") },
            { id: "", label: qsTrId("menu.disable_rule") }
        ]
        const sources = onboarding.sources
        for (let i = 0; i < sources.length; ++i)
            list.push({ id: sources[i].id, label: sources[i].name })
        if (target !== "" && !onboarding.isKnownTarget(target))
            list.push({ id: target, label: qsTrId("settings.source_unavailable") })
        return list
    }

    RowLayout {
        id: layout
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: row.appName
            font.pixelSize: 13
            color: row.target !== "" ? theme.primary : theme.secondary
            elide: Text.ElideMiddle
        }
        ComboBox {
            objectName: "proposal_" + row.bundleID
            visible: row.editing
            Layout.preferredWidth: 230
            model: row.choices
            textRole: "label"
            valueRole: "id"
            currentIndex: count > 0 ? indexOfValue(row.target) : -1
            Accessible.name: row.appName
            onActivated: function(index) {
                const id = row.choices[index].id
                currentIndex = Qt.binding(function() { return count > 0 ? indexOfValue(row.target) : -1 })
                row.onboarding.setTarget(row.bundleID, id)
            }
        }
        Text {
            visible: !row.editing
            text: row.onboarding.targetLabel(row.target)
            font.pixelSize: 11
            color: theme.secondary
            elide: Text.ElideRight
            Layout.maximumWidth: 240
        }
    }
}
