#pragma once

// A QCoreApplication for the whole test program, with the user texts
// installed, for code that needs an application object (translators, event
// loop objects). Include from exactly one .cpp file of a test folder.
#include "UI/Texts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvane::test {

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvane-tests";
        static char* argv[] = {name, nullptr};
        m_app = new QCoreApplication(argc, argv);
        texts::install(QStringLiteral("en"));
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QCoreApplication* m_app = nullptr;
};

inline const bool kQtApplicationRegistered
    = (::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment), true);

} // namespace orvane::test
