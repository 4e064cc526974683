#pragma once

#include "testenvironment.h"

#include <QApplication>

// The main() of a test of the window and its widgets.
#define QUILLMARK_GUI_TEST_MAIN(TestObject)                                                        \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        testenv::isolate();                                                                        \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
