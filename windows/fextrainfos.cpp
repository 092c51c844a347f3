#include "windows/fextrainfos.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>
#include <string>

#include "app/fmain.h"
#include "files/textlines.h"
#include "platform/qtwidgets.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "windows/extrainfospictures.h"

namespace {
// Design sizes: the edit boxes keep their right margin as the window widens or narrows.
constexpr int ButtonBarHeight = 24;
constexpr int DesignWidth = 312;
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
  std::string TLevel::*Text;
};

const std::array<TField, 6> Fields{{
    {"LBLTitle", "Title", 20, "EDTTitle", 16, &TLevel::Title},
    {"LBLCollection", "Collection", 47, "EDTCollection", 43, &TLevel::Collection},
    {"LBLDate", "Date", 74, "EDTDate", 70, &TLevel::Date},
    {"LBLAuthor", "Author", 101, "EDTAuthor", 97, &TLevel::Author},
    {"LBLAuthorMail", "Author Mail", 128, "EDTAuthorMail", 124, &TLevel::AuthorMail},
    {"LBLAuthorPage", "Author Page", 156, "EDTAuthorPage", 152, &TLevel::AuthorPage},
}};

// Level texts are bytes, one Latin-1 character each: a character that has no byte (the euro
// sign, say) is refused at the keyboard rather than silently stored as something else.
class TLatin1Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (const QChar c : input) {
      if (c.unicode() > 0xFF) return Invalid;
    }
    return Acceptable;
  }
};

// An invisible gap in the tool bar that keeps the buttons in their groups.
void MakeSpacer(QWidget* parent, const char* objectName, int left) {
  auto* spacer = new QWidget(parent);
  spacer->setObjectName(QString::fromLatin1(objectName));
  spacer->setGeometry(left, 0, 24, ButtonBarHeight);
}
}  // namespace

TFRMExtraInfos::TFRMExtraInfos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMExtraInfos"));
  setWindowTitle(QStringLiteral("Extra Infos"));
  setFont(WindowFont());
  // The system's button-face colour behind everything but the edit boxes.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  resize(DesignWidth, 213);

  PNLButtons = new QWidget(this);
  PNLButtons->setObjectName(QStringLiteral("PNLButtons"));
  auto button = [this](const char* name, const char* hint, const QImage& picture, int left,
                       void (TFRMExtraInfos::*handler)()) {
    QToolButton* result = MakeToolButton(PNLButtons, name, QString::fromLatin1(hint), picture);
    result->move(left, 0);
    connect(result, &QToolButton::clicked, this, handler);
    return result;
  };
  button("BTNUpdate", "Update Extra Infos", UpdatePicture(), 0, &TFRMExtraInfos::BTNUpdateClick);
  MakeSpacer(PNLButtons, "Bevel1", 24);
  button("BTNApply", "Apply", ApplyPicture(), 48, &TFRMExtraInfos::BTNApplyClick);
  button("BTNCancel", "Cancel", CancelPicture(), 72, &TFRMExtraInfos::BTNCancelClick)
      ->setFixedWidth(23);
  MakeSpacer(PNLButtons, "BVL1", 95);
  button("BTNSendMail", "Send Mail", SendMailPicture(), 119, &TFRMExtraInfos::BTNSendMailClick);
  button("BTNWebSite", "Website", WebSitePicture(), 143, &TFRMExtraInfos::BTNWebSiteClick);

  PNLInfos = new QWidget(this);
  PNLInfos->setObjectName(QStringLiteral("PNLInfos"));
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    const TField& field = Fields[i];
    auto* label = new QLabel(QString::fromLatin1(field.Caption), PNLInfos);
    label->setObjectName(QString::fromLatin1(field.LabelName));
    label->move(8, field.LabelTop);
    label->adjustSize();
    auto* edit = new QLineEdit(PNLInfos);
    edit->setObjectName(QString::fromLatin1(field.EditName));
    edit->setValidator(new TLatin1Validator(edit));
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

TFRMExtraInfos::~TFRMExtraInfos() {
  LoadExtraInfosView = nullptr;
  if (FRMExtraInfos == this) FRMExtraInfos = nullptr;
}

void TFRMExtraInfos::LoadExtraInfos() {
  const bool selected = IsLevelSelected();
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    Edits[i]->setText(selected ? FromBytes(Trim(Levels[CurrentLevel].*Fields[i].Text)) : QString());
  }
  PNLInfos->setEnabled(false);
}

void TFRMExtraInfos::ApplyExtraInfos() {
  if (IsLevelSelected()) {
    TLevel& level = Levels[CurrentLevel];
    for (std::size_t i = 0; i < Fields.size(); ++i)
      level.*Fields[i].Text = Trim(ToBytes(Edits[i]->text()));
  } else {
    for (QLineEdit* edit : Edits) edit->clear();
  }
  PNLInfos->setEnabled(false);
}

void TFRMExtraInfos::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls();
}

void TFRMExtraInfos::PlaceControls() {
  PNLButtons->setGeometry(0, 0, width(), ButtonBarHeight);
  PNLInfos->setGeometry(0, ButtonBarHeight, width(), qMax(0, height() - ButtonBarHeight));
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

void OpenExtraInfosWindow(QObject* owner) {
  if (FRMExtraInfos) {
    RaiseChildWindow(FRMExtraInfos);
    return;
  }
  FRMExtraInfos = new TFRMExtraInfos();
  ShowChildWindow(FRMExtraInfos, QSize(DesignWidth, 213), owner);
}
