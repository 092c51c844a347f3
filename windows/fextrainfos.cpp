// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fextrainfos.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <string>

#include "files/leveltexts.h"
#include "gui/picturewidgets.h"
#include "gui/qtwidgets.h"
#include "gui/toolbar.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "windows/extrainfospictures.h"

namespace {
// Design sizes: the edit boxes keep their right margin as the window widens or narrows.
constexpr int DesignWidth = TFRMExtraInfos::DesignSize().width();
constexpr int EditLeft = 80;
constexpr int EditWidth = 225;
constexpr int EditHeight = 21;
constexpr int EditRightMargin = DesignWidth - EditLeft - EditWidth;

struct TField {
  const char* LabelName;
  const char* Caption;
  int LabelTop;
  const char* EditName;
  int EditTop;
};

// In the order of the level's texts (LevelTexts).
const std::array<TField, LevelTextCount> Fields{{
    {"LBLTitle", "Title", 20, "EDTTitle", 16},
    {"LBLCollection", "Collection", 47, "EDTCollection", 43},
    {"LBLDate", "Date", 74, "EDTDate", 70},
    {"LBLAuthor", "Author", 101, "EDTAuthor", 97},
    {"LBLAuthorMail", "Author Mail", 128, "EDTAuthorMail", 124},
    {"LBLAuthorPage", "Author Page", 156, "EDTAuthorPage", 152},
}};

// Level texts are bytes, one Latin-1 character each: a character that has no byte (the euro
// sign, say) is refused at the keyboard rather than silently stored as something else. A text is
// one line: a pasted line break (CR LF, CR or LF) becomes one blank. A '#' becomes a blank too: in
// a saved file, a line holding '#' is a map row, so "Puzzle #3" would come back as a row of wall.
class TLevelTextValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    for (const QChar c : input) {
      if (c.unicode() > 0xFF) return Invalid;
    }
    if (input.contains(QLatin1Char('\r')) || input.contains(QLatin1Char('\n'))) {
      const qsizetype before = input.size();
      input.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
      input.replace(QLatin1Char('\r'), QLatin1Char(' '));
      input.replace(QLatin1Char('\n'), QLatin1Char(' '));
      position = std::max(0, position - static_cast<int>(before - input.size()));
    }
    input.replace(QLatin1Char('#'), QLatin1Char(' '));
    return Acceptable;
  }
};
}  // namespace

TFRMExtraInfos::TFRMExtraInfos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMExtraInfos"));
  setWindowTitle(QStringLiteral("Extra Infos"));
  setAccessibleName(windowTitle());
  setFont(WindowFont());
  // The system's button-face colour behind everything but the edit boxes.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  resize(DesignSize());

  TToolBar toolBar(this);
  PNLButtons = toolBar.Panel();
  auto button = [this, &toolBar](const char* name, const char* hint, const QImage& picture,
                                 void (TFRMExtraInfos::*handler)(), int width = ToolBarHeight) {
    QToolButton* result = toolBar.Button(name, QString::fromLatin1(hint), picture, width);
    connect(result, &QToolButton::clicked, this, handler);
  };
  button("BTNUpdate", "Update Extra Infos", UpdatePicture(), &TFRMExtraInfos::BTNUpdateClick);
  toolBar.Gap("Bevel1");
  button("BTNApply", "Apply", ApplyPicture(), &TFRMExtraInfos::BTNApplyClick);
  button("BTNCancel", "Cancel", CancelPicture(), &TFRMExtraInfos::BTNCancelClick, 23);
  toolBar.Gap("BVL1");
  button("BTNSendMail", "Send Mail", SendMailPicture(), &TFRMExtraInfos::BTNSendMailClick);
  button("BTNWebSite", "Website", WebSitePicture(), &TFRMExtraInfos::BTNWebSiteClick);

  PNLInfos = new QWidget(this);
  PNLInfos->setObjectName(QStringLiteral("PNLInfos"));
  // While the panel is disabled its labels and boxes take no input but keep the look they have
  // when enabled (black on the window colour): Qt would grey them, and grey on grey is hard to
  // read. The disabled colours are the enabled ones, for the panel and all it holds.
  QPalette readable = PNLInfos->palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto colourRole = static_cast<QPalette::ColorRole>(role);
    readable.setColor(QPalette::Disabled, colourRole, readable.color(QPalette::Active, colourRole));
  }
  PNLInfos->setPalette(readable);
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    const TField& field = Fields[i];
    auto* label = new QLabel(QString::fromLatin1(field.Caption), PNLInfos);
    label->setObjectName(QString::fromLatin1(field.LabelName));
    label->move(8, field.LabelTop);
    label->adjustSize();
    auto* edit = new QLineEdit(PNLInfos);
    edit->setObjectName(QString::fromLatin1(field.EditName));
    // The label names its box, for screen readers.
    label->setBuddy(edit);
    edit->setValidator(new TLevelTextValidator(edit));
    // A level text may be of any length; Qt's default limit of 32,767 would cut longer ones.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(EditLeft, field.EditTop, EditWidth, EditHeight);
    Edits[i] = edit;
    if (i > 0) setTabOrder(Edits[i - 1], edit);
  }
  EDTTitle = Edits[0];
  EDTCollection = Edits[1];
  EDTDate = Edits[2];
  EDTAuthor = Edits[3];
  EDTAuthorMail = Edits[4];
  EDTAuthorPage = Edits[5];
  PlaceControls();

  LoadExtraInfosView = [this] { LoadExtraInfos(); };
  LoadExtraInfos();
}

TFRMExtraInfos::~TFRMExtraInfos() { LoadExtraInfosView = nullptr; }

void TFRMExtraInfos::LoadExtraInfos() {
  const TLevelTextValues texts = SelectedLevelTexts();
  for (std::size_t i = 0; i < LevelTextCount; ++i) Edits[i]->setText(FromBytes(texts[i]));
  PNLInfos->setEnabled(false);
}

void TFRMExtraInfos::ApplyExtraInfos() {
  TLevelTextValues texts;
  for (std::size_t i = 0; i < LevelTextCount; ++i) texts[i] = ToBytes(Edits[i]->text());
  // Refused (no level, or no room for longer texts): the boxes show what the level still holds.
  if (!StoreSelectedLevelTexts(texts)) {
    const TLevelTextValues kept = SelectedLevelTexts();
    for (std::size_t i = 0; i < LevelTextCount; ++i) Edits[i]->setText(FromBytes(kept[i]));
  }
  PNLInfos->setEnabled(false);
}

void TFRMExtraInfos::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls();
}

void TFRMExtraInfos::PlaceControls() {
  PNLButtons->setGeometry(0, 0, width(), ToolBarHeight);
  PNLInfos->setGeometry(0, ToolBarHeight, width(), qMax(0, height() - ToolBarHeight));
  const int editWidth = qMax(0, PNLInfos->width() - EditLeft - EditRightMargin);
  for (QLineEdit* edit : Edits) {
    if (edit) edit->resize(editWidth, EditHeight);
  }
}

void TFRMExtraInfos::BTNUpdateClick() {
  PNLInfos->setEnabled(true);
  EDTTitle->setFocus(Qt::OtherFocusReason);
}

void TFRMExtraInfos::BTNApplyClick() { ApplyExtraInfos(); }

void TFRMExtraInfos::BTNCancelClick() { LoadExtraInfos(); }

// Mail and web page are not wired up yet: both only say so, whatever the fields hold.
void TFRMExtraInfos::BTNSendMailClick() { WorkInProgress(); }

void TFRMExtraInfos::BTNWebSiteClick() { WorkInProgress(); }
