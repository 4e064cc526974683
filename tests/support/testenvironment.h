#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtTest>

// Every test program runs in a private folder: HOME, the XDG folders and the settings
// store point into it, so no test reads or writes the real user's files.
namespace testenv {

// Call before the application object exists.
void isolate();

QString root();
QString settingsFile(); // the store file of organization "varnok", application "quillmark"
void clearSettings();

// The folder of the built test tools (the stand-in game and friends).
QString toolsDir();

// Mesa's software Vulkan driver (lavapipe): the manifest of every architecture installed,
// joined as VK_ICD_FILENAMES takes them, so that 64-bit and 32-bit programs each find theirs.
// Empty when none is installed.
QString lavapipeManifests();

// Why vkcube cannot draw on a private display with lavapipe here (vkcube, Xvfb or lavapipe
// missing); empty when it can.
QString vkcubeMissing();

} // namespace testenv

// The main() of a test: its private folder, then the application object and the test object.
#define QUILLMARK_TEST_MAIN_WITH(Application, TestObject)                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        testenv::isolate();                                                                        \
        Application app(argc, argv);                                                               \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The main() of a test without widgets.
#define QUILLMARK_TEST_MAIN(TestObject) QUILLMARK_TEST_MAIN_WITH(QCoreApplication, TestObject)
