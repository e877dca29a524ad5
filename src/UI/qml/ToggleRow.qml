import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A title on the left and a switch on the right. The switch always shows
// `value`, the model's state: after a change the model had to refuse, it
// goes back.
RowLayout {
    id: row
    property alias text: title.text
    property bool value
    property alias control: toggle
    signal toggledByUser(bool on)
    Layout.fillWidth: true
    spacing: 12

    Text {
        id: title
        Layout.fillWidth: true
        font.pixelSize: 13
        color: theme.primary
        wrapMode: Text.Wrap
    }
    PillSwitch {
        id: toggle
        checked: row.value
        Accessible.name: title.text
        // A screen reader's press flips `checked` without `toggled`, so the
        // change is taken from here.
        onCheckedChanged: {
            if (checked === row.value)
                return
            row.toggledByUser(checked)
            checked = Qt.binding(function() { return row.value })
        }
    }
}
