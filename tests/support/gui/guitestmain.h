#pragma once

#include "testenvironment.h"

#include <QApplication>

// The main() of a test of the window and its widgets.
#define QUILLMARK_GUI_TEST_MAIN(TestObject) QUILLMARK_TEST_MAIN_WITH(QApplication, TestObject)
