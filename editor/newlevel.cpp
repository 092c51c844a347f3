/*
 * Appends a walled 7 by 7 room with the player in its middle, selects it by the last zero-based
 * index, then opens the editor, refreshes the views and reminds the user to save.
 */
#include "app/fmain.h"
#include "files/levelfiles.h"
#include "platform/platform.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"

void NewLevel() {
  const std::vector<std::string> templateRows = {"#######", "#     #", "#     #", "#  @  #",
                                                 "#     #", "#     #", "#######"};
  AddLevelFromLines(templateRows);
  CurrentLevel = LevelCount - 1;
  OpenEditorWindow(FRMMain);
  RefreshViews();
  Platform().ShowMessage("You now work on a new level.\r\nDon't forget to save your changes.");
}
