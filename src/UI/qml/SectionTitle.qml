import QtQuick
import QtQuick.Layouts

RowLayout {
    property alias text: title.text
    property alias symbol: icon.symbol
    spacing: 8
    SectionIcon { id: icon; Layout.alignment: Qt.AlignVCenter }
    Text {
        id: title
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: theme.primary
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
