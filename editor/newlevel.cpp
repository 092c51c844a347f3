#include "app/fmain.h"

// Placeholder until the Editor is built.
void NewLevel() {}
