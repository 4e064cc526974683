#pragma once

class QCoreApplication;

// The program's texts in the user's language: the translation of the first of the system's
// languages (LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as Qt reads them) that Quillmark has,
// and Qt's own for its dialogs' buttons where the system has it. English needs none. Stored
// values, files and machine-readable output never go through a translation.
void installTranslations(QCoreApplication &app);
