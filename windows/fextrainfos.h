// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Extra Infos window: the six descriptive texts of the selected level, read-only until the
// user clicks Update, stored by Apply and thrown away by Cancel. The edit boxes and the enabled
// state of their panel are the window's whole state; it keeps no copy of the level.
//
// The frame creates the form and puts it in a subwindow, owned by the window that asked for it
// (Play, Editor or View > Extra Infos); the form registers LoadExtraInfosView while it exists.

#include <QSize>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

class TFRMExtraInfos : public QWidget {
  Q_OBJECT

 public:
  explicit TFRMExtraInfos(QWidget* parent = nullptr);  // FormCreate: registers and loads
  ~TFRMExtraInfos() override;                          // FormDestroy: unregisters

  // The client size the form is designed for.
  static constexpr QSize DesignSize() { return {312, 213}; }

  // Fills the edit boxes from the selected level (trimmed; empty when none is selected) and
  // ends editing. RefreshViews calls it whenever the selection or the database changes.
  void LoadExtraInfos();
  // Stores the trimmed edit texts into the selected level and ends editing. The boxes keep the
  // text as typed until the next load.
  void ApplyExtraInfos();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BTNUpdateClick();
  void BTNApplyClick();
  void BTNCancelClick();
  void BTNSendMailClick();
  void BTNWebSiteClick();
  void PlaceControls();

  QWidget* PNLButtons = nullptr;
  QWidget* PNLInfos = nullptr;
  QLineEdit* EDTTitle = nullptr;
  QLineEdit* EDTCollection = nullptr;
  QLineEdit* EDTDate = nullptr;
  QLineEdit* EDTAuthor = nullptr;
  QLineEdit* EDTAuthorMail = nullptr;
  QLineEdit* EDTAuthorPage = nullptr;
  // The six boxes in the order of the level's fields, for the loops of load and apply.
  std::array<QLineEdit*, 6> Edits{};
};
