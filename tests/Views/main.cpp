// The views need a QApplication (the tray icon is a widget) for the whole
// test program, and the user texts.
#include "UI/Texts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Drawn off screen unless told otherwise: the same pictures on every
    // machine, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvane::texts::install(QStringLiteral("en"));
    return RUN_ALL_TESTS();
}
