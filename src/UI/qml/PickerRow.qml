import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A title and, to its right, a pop-up list of choices. `options` is a list of
// {id, label}; choosing one reports its id.
RowLayout {
    id: row
    property alias text: title.text
    property var options: []
    property string current
    property alias picker: picker
    signal chosen(string id)
    spacing: 12

    Text {
        id: title
        font.pixelSize: 13
        color: theme.primary
        wrapMode: Text.Wrap
        Layout.maximumWidth: 260
    }
    ComboBox {
        id: picker
        Layout.preferredWidth: 200
        model: row.options
        textRole: "label"
        valueRole: "id"
        // Also when the choices arrive after the value.
        currentIndex: { count; return indexOfValue(row.current) }
        Accessible.name: title.text
        onActivated: function(index) {
            const id = row.options[index].id
            currentIndex = Qt.binding(function() { count; return indexOfValue(row.current) })
            if (id !== row.current)
                row.chosen(id)
        }
    }
    Item { Layout.fillWidth: true }
}
