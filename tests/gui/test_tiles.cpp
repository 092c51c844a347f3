// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The seven tile pictures pixel by pixel, the one mapping from cell character to tile, and the
// same pictures in the hidden image controls and on the board of the Play window.

#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>
#include <map>

#include "app/fmain.h"
#include "gui/tiles.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/levelbuilder.h"
#include "windows/fplay2d.h"

namespace {
using TArt = std::vector<const char*>;

// Colour letters of the pictures below.
QRgb Colour(char letter) {
  // Built once, on the first call. The lookup through at() throws std::out_of_range for a letter
  // without an entry, so a mistyped picture cannot pass as some default colour.
  static const std::map<char, QRgb> colours = {
      {'k', qRgb(0x00, 0x00, 0x00)}, {'d', qRgb(0x60, 0x60, 0x60)}, {'l', qRgb(0xC0, 0xC0, 0xC0)},
      {'g', qRgb(0x00, 0xFF, 0x00)}, {'m', qRgb(0x80, 0x00, 0x00)}, {'r', qRgb(0xFF, 0x00, 0x00)},
      {'o', qRgb(0x80, 0x80, 0x00)}, {'y', qRgb(0xFF, 0xFF, 0x00)}, {'c', qRgb(0x00, 0xFF, 0xFF)},
      {'b', qRgb(0x00, 0x00, 0xFF)},
  };
  return colours.at(letter);
}

// Each picture is sixteen strings, top row first, read as art[y][x]. FirstDifference indexes them
// without a bounds check, so every picture needs sixteen strings of sixteen letters. Ground uses
// the count constructor in round brackets, which repeats one all-black row sixteen times.
const std::map<TTile, TArt>& Pictures() {
  static const std::map<TTile, TArt> pictures = {
      {TTile::Ground, TArt(16, "kkkkkkkkkkkkkkkk")},
      {TTile::Wall,
       {"dddddddddddddddd", "dlllllllllllllld", "dlddddddddddddld", "dldlddddddddldld",
        "dlddddddddddddld", "dlddddddddddddld", "dlddddddddddddld", "dlddddddddddddld",
        "dlddddddddddddld", "dlddddddddddddld", "dlddddddddddddld", "dlddddddddddddld",
        "dldlddddddddldld", "dlddddddddddddld", "dlllllllllllllld", "dddddddddddddddd"}},
      {TTile::Target,
       {"kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk",
        "kkkkkkkkkkkkkkkk", "kkkkkgkkkkgkkkkk", "kkkkkkgkkgkkkkkk", "kkkkkkkggkkkkkkk",
        "kkkkkkkggkkkkkkk", "kkkkkkgkkgkkkkkk", "kkkkkgkkkkgkkkkk", "kkkkkkkkkkkkkkkk",
        "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk"}},
      {TTile::Box1,
       {"mmmmmmmmmmmmmmmm", "mrrrrrrrrrrrrrrm", "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm",
        "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm",
        "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm",
        "mrmmmmmmmmmmmmrm", "mrmmmmmmmmmmmmrm", "mrrrrrrrrrrrrrrm", "mmmmmmmmmmmmmmmm"}},
      {TTile::Box2,
       {"oooooooooooooooo", "oyyyyyyyyyyyyyyo", "oyooooooooooooyo", "oyooooooooooooyo",
        "oyooooooooooooyo", "oyooooooooooooyo", "oyooooooooooooyo", "oyooooooooooooyo",
        "oyooooooooooooyo", "oyooooooooooooyo", "oyooooooooooooyo", "oyooooooooooooyo",
        "oyooooooooooooyo", "oyooooooooooooyo", "oyyyyyyyyyyyyyyo", "oooooooooooooooo"}},
      {TTile::Sokoban1,
       {"bbbbbbbbbbbbbbbb", "bccccccccccccccb", "bcbbbbbccbbbbbcb", "bcbbbbbccbbbbbcb",
        "bcbbcbbccbbcbbcb", "bcbbbbbccbbbbbcb", "bcbbbbbccbbbbbcb", "bccccccccccccccb",
        "bccccccccccccccb", "bccccccccccccccb", "bccccccccccccccb", "bcbbbbbbbbbbbbcb",
        "bccccccccccccccb", "bccccccccccccccb", "bccccccccccccccb", "bbbbbbbbbbbbbbbb"}},
      {TTile::Sokoban2,
       {"bbbbbbbbbbbbbbbb", "bccccccccccccccb", "bcbbbbbccbbbbbcb", "bcbcbcbccbcbcbcb",
        "bcbbcbbccbbcbbcb", "bcbcbcbccbcbcbcb", "bcbbbbbccbbbbbcb", "bccccccccccccccb",
        "bccccccccccccccb", "bcbbbbbbbbbbbbcb", "bcbbbbbbbbbbbbcb", "bcbbbbbbbbbbbbcb",
        "bcbbbccccccbbbcb", "bcbbbbbbbbbbbbcb", "bccccccccccccccb", "bbbbbbbbbbbbbbbb"}},
  };
  return pictures;
}

// The first pixel that differs from the art, as "(x, y)", or empty when the picture matches.
QString FirstDifference(const QImage& image, const TArt& art, QPoint at = QPoint(0, 0)) {
  // Scanning goes row by row, so the reported pixel is the topmost mismatch and the leftmost
  // within its row. Its coordinates count from the corner of the tile, not of the image: with at =
  // (32, 5), a wrong image pixel (35, 7) is reported as "(3, 2)".
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The mask drops the alpha byte, so only red, green and blue are compared. Opacity therefore
      // needs its own check, as in the first test below.
      if ((image.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (Colour(art[y][x]) & 0xFFFFFF))
        return QStringLiteral("(%1, %2)").arg(x).arg(y);
    }
  }
  return {};
}

// The loops below cover just the tiles in this list. A new tile has to be entered here and in
// Pictures(), where at() throws for a tile without a picture.
const TTile kAllTiles[] = {TTile::Wall,     TTile::Target,   TTile::Box1,  TTile::Box2,
                           TTile::Sokoban1, TTile::Sokoban2, TTile::Ground};
}  // namespace

// Qt Test runs each private slot as a separate test. The first two ask the tile functions
// directly; the other three create a TGuiSession before they touch FRMPlay or FRMMain and keep it
// in scope until the slot ends.
class TTilesTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryTileMatchesItsPictureAndIsOpaque() {
    for (TTile tile : kAllTiles) {
      const QImage& image = TileImage(tile);
      const QString name = QString::fromLatin1(TileControlName(tile));
      // A failed QCOMPARE returns from the slot, so the size has to be settled before
      // FirstDifference reads 16 by 16 pixels.
      QCOMPARE(image.size(), QSize(16, 16));
      QVERIFY2(!image.hasAlphaChannel(), qPrintable(name));
      QVERIFY2(FirstDifference(image, Pictures().at(tile)).isEmpty(),
               qPrintable(name + " differs at " + FirstDifference(image, Pictures().at(tile))));
    }
  }

  void EveryCharacterMapsToOneTile() {
    // The six characters with a picture of their own come first, then the space and five that fall
    // back to ground. '\xE9' is negative where char is signed, which would upset a lookup that
    // used the character directly as an index.
    const std::pair<char, TTile> table[] = {
        {'#', TTile::Wall},   {'.', TTile::Target},   {'$', TTile::Box1},
        {'*', TTile::Box2},   {'@', TTile::Sokoban1}, {'+', TTile::Sokoban2},
        {' ', TTile::Ground}, {'X', TTile::Ground},   {'-', TTile::Ground},
        {'_', TTile::Ground}, {'\0', TTile::Ground},  {'\xE9', TTile::Ground},
    };
    for (const auto& [cell, tile] : table) {
      QCOMPARE(TileFor(cell), tile);
      // Checked apart from TileFor, so that the picture lookup by character cannot drift from the
      // mapping to tiles.
      QCOMPARE(TileImageFor(cell), TileImage(tile));
    }
  }

  void HiddenControlsOfThePlayWindowHoldTheTiles() {
    TGuiSession session;
    for (TTile tile : kAllTiles) {
      const char* name = TileControlName(tile);
      auto* label = FRMPlay->findChild<QLabel*>(QString::fromLatin1(name));
      QVERIFY2(label, name);
      // isHidden() asks whether the label itself is hidden. A test for !isVisible() would also
      // pass for a label whose window is merely not shown.
      QVERIFY2(label->isHidden(), name);
      // QImage's equality also compares the format, and a pixmap may hand back another one than it
      // was made from. Converting to RGB32 leaves the colours to decide.
      QCOMPARE(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32), TileImage(tile));
    }
  }

  // The same character gives the same picture in the Play window and in the Editor.
  void PlayAndEditorHoldIdenticalTiles() {
    TGuiSession session;
    OpenEditorWindow(FRMMain);
    QWidget* editor = FRMMain->findChild<QWidget*>(QStringLiteral("FRMEditor"));
    QVERIFY(editor);
    for (TTile tile : kAllTiles) {
      const QString name = QString::fromLatin1(TileControlName(tile));
      // Both windows use the same control names, so each search starts from its own window; one
      // search from a common parent could return either label.
      auto* mine = FRMPlay->findChild<QLabel*>(name);
      auto* theirs = editor->findChild<QLabel*>(name);
      QVERIFY2(mine && theirs, qPrintable(name));
      QCOMPARE(theirs->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
               mine->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    }
  }

  // Every kind of cell appears on the board with its own picture, at 16-pixel spacing.
  void BoardShowsEveryTileOpaque() {
    TGuiSession session;
    // One row of eight cells: the six characters with their own tile, then a space and an unknown
    // 'x', both drawn as ground. SetDatabase only changes the global level list, so ReloadLevel
    // must follow before the window is grabbed.
    SetDatabase({MakeLevel({"#.$*@+ x"})});
    FRMPlay->ReloadLevel();
    QWidget* display = FRMPlay->findChild<QWidget*>(QStringLiteral("IMGDisplay"));
    const QImage shot = display->grab().toImage();
    // The board is expected in the middle of the display. Eight cells take 128 pixels and one row
    // takes 16, so a display of 400 by 300 puts the origin at (136, 142). Widget sizes serve as
    // image coordinates here, which holds at a device pixel ratio of 1.
    const QPoint origin((display->width() - 8 * 16) / 2, (display->height() - 16) / 2);
    const TTile row[] = {TTile::Wall,     TTile::Target,   TTile::Box1,   TTile::Box2,
                         TTile::Sokoban1, TTile::Sokoban2, TTile::Ground, TTile::Ground};
    for (int x = 0; x < 8; ++x) {
      // Cell x starts x * 16 pixels right of the origin, so the '*' in cell 3 is compared from 48
      // pixels on.
      const QString difference =
          FirstDifference(shot, Pictures().at(row[x]), origin + QPoint(x * 16, 0));
      QVERIFY2(difference.isEmpty(),
               qPrintable(QStringLiteral("cell %1 differs at %2").arg(x).arg(difference)));
    }
  }
};

// Supplies main() with a QApplication, which the pixmaps and widgets need. The moc include has to
// come after the class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TTilesTest)
#include "test_tiles.moc"
