#pragma once

// Starts the program's windows as main() does, with a scripted platform answering every dialog
// and recording every box, and tears everything down again at the end of the test.

#include "tests/support/fakeplatform.h"

class TGuiSession {
 public:
  TFakePlatform Fake;

  TGuiSession();   // CreateStartupWindows(), the fake installed, the main window shown
  ~TGuiSession();  // every window destroyed (no exit question), the silent platform back
  TGuiSession(const TGuiSession&) = delete;
  TGuiSession& operator=(const TGuiSession&) = delete;
};

// Runs pending deferred deletions, so that a closed child window is really gone.
void FlushDeletes();
