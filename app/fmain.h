#pragma once

// The main frame window and the rules every child window follows.

#include <QMainWindow>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class TQtPlatform;

class TFRMMain;
class TFRMPlay;
class TFRMEditor;
class TFRMExtraInfos;
class TFRMAbout;
extern TFRMMain* FRMMain;
extern TFRMPlay* FRMPlay;
extern TFRMEditor* FRMEditor;
extern TFRMExtraInfos* FRMExtraInfos;
extern TFRMAbout* FRMAbout;

// Start-up steps 2 and 3: the main window (which loads the default database and seeds the
// generator), then the Play window owned by the application. Shared by main() and the tests.
void CreateStartupWindows();

class TFRMMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFRMMain(QWidget* parent = nullptr);
  ~TFRMMain() override;

  QMdiArea* MdiArea() const { return MDIArea; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // asks before the program ends

 private:
  void CreateMenu();
  QMdiArea* MDIArea = nullptr;
  TQtPlatform* QtPlatform = nullptr;
  bool Placed = false;
};

// Child windows. A form is a QWidget named after its form ("FRMEditor") that lives in its own
// subwindow of the frame. ShowChildWindow puts a freshly created form there, gives its client
// area the designed size, shows it, and ties its life to owner: when owner is destroyed the form
// is destroyed too (nullptr: it lives until it is closed or the program ends). Closing the
// subwindow destroys the form, whose destructor clears its global reference.
QMdiSubWindow* ShowChildWindow(QWidget* form, QSize clientSize, QObject* owner);
// Restores a minimised or maximised child to its normal state and brings it to the front.
void RaiseChildWindow(QWidget* form);

// The open-or-raise commands. Each raises the window when its global reference is set and
// otherwise creates it with the owner given; each is defined beside its window.
void OpenPlayWindow(QObject* owner);        // play/fplay2d.cpp
void OpenEditorWindow(QObject* owner);      // editor/feditor.cpp
void OpenExtraInfosWindow(QObject* owner);  // windows/fextrainfos.cpp
void OpenAboutWindow(QObject* owner);       // windows/fabout.cpp
// Level > New: appends the template level, selects it, opens the Editor on it.
void NewLevel();  // editor/newlevel.cpp
