import QtQuick

// The page colour under a wash of the accent that fades out downwards.
Rectangle {
    color: theme.page
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(theme.blue.r, theme.blue.g, theme.blue.b, 0.10) }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }
}
