#include "app/fmain.h"

// Placeholder until this window is built.
void OpenExtraInfosWindow(QObject*) {}
