#pragma once

// The About window: the program's name, version and date and the contact lines, as centred
// silver text on black. It takes no input.

#include <QWidget>

class QLabel;

// The ten lines of the About text joined by CR LF, without a line end after the last.
QString AboutText();

class TFRMAbout : public QWidget {
  Q_OBJECT

 public:
  explicit TFRMAbout(QWidget* parent = nullptr);  // FormCreate
  ~TFRMAbout() override;                          // FormDestroy

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* LBLAbout = nullptr;
};
