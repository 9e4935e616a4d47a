#pragma once

#include "web/WebEngineStart.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN for tests of real web views: the engine's settings must stand
// before the application object exists.
#define WEB_TEST_MAIN(TestObject)           \
    int main(int argc, char** argv) {       \
        prepareWebEngine();                 \
        QApplication app(argc, argv);       \
        app.setAttribute(Qt::AA_Use96Dpi);  \
        TestObject test;                    \
        return QTest::qExec(&test, argc, argv); \
    }
