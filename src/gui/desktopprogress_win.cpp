// Windows: the taskbar's progress and toasts are not used; the window shows the progress.
#include "desktopprogress.h"

DesktopProgress::DesktopProgress(const QString &, QObject *parent) : QObject(parent) {}
DesktopProgress::~DesktopProgress() = default;
void DesktopProgress::showProgress(double, bool) {}
void DesktopProgress::notify(const QString &, const QString &) {}
void DesktopProgress::actionInvoked(uint, const QString &) {}
