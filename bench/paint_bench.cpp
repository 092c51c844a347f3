// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Painting the Play and Editor pictures on the offscreen platform: a full redraw and a one-cell
// repaint rendered into an image of the control's size, each beside a floor that draws the same
// tiles with QPainter alone; and, in the shown windows, what one step or one edit repaints.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>

#include "app/fmain.h"
#include "bench/benchdata.h"
#include "bench/generate.h"
#include "gui/tiles.h"
#include "platform/platform.h"
#include "store/ufunctions.h"
#include "windows/feditor.h"
#include "windows/fplay2d.h"

namespace {
// Every benchmark starts with ShowBigBoard, which creates the windows once and makes sure a level
// of this width is the only one in the global database. The render benchmarks and their floors
// then draw into a QImage as large as the control, using the control's own geometry. The two
// on-screen ones instead install a TPaintCounter on the control, send it input and run the event
// loop until a paint arrives, reporting the painted area in tiles.
constexpr int32_t kBoardSize = 2000;

// Adds up the tile squares that reach the control's paint events.
class TPaintCounter : public QObject {
 public:
  // Squares is set back to 0 before each measured step. Paints only grows, and waiting code
  // compares it with an earlier value.
  double Squares = 0;
  int Paints = 0;

 protected:
  // Sums the rectangles of the region, not its bounding box, so two distant cells count as two and
  // not as the area between them. The event is passed on, so the control still paints.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      int64_t area = 0;
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
        area += int64_t{rect.width()} * rect.height();
      // One full tile adds 1, and a partly covered tile adds a fraction.
      Squares += static_cast<double>(area) / (TileSize * TileSize);
      ++Paints;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The windows as the program shows them at start-up, plus the Editor, with the big board as
// the selected level. They live until the end of the run.
void ShowBigBoard() {
  // The windows are created on the first call only, and later benchmarks share them.
  if (!FRMMain) {
    CreateStartupWindows();
    OpenEditorWindow(FRMMain);
    SetPlatform(nullptr);  // no box may ever wait for an answer here
    FRMMain->show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(FRMMain);
  }
  // Static, because filling four million cells is needed only once. UseSingleLevel takes its
  // argument by value, so this copy stays intact.
  static const TLevel board = GenerateBoard(kBoardSize, kBoardSize, 11);
  // Only the count and the width are compared, so a board already in place is kept with any
  // changes made to it.
  if (LevelCount != 1 || Levels[0].Width != kBoardSize) {
    UseSingleLevel(board);
    RefreshViews();
  }
  // Handles events still queued from showing or refreshing before the caller starts timing.
  QCoreApplication::processEvents();
}

// Both controls have the same object name, and the window and the type tell them apart. findChild
// returns null when nothing matches, and callers use the result unchecked, so a renamed control
// must be renamed here too.
TPlayDisplay* PlayDisplay() { return FRMPlay->findChild<TPlayDisplay*>("IMGDisplay"); }
TEditorDisplay* EditorDisplay() { return FRMEditor->findChild<TEditorDisplay*>("IMGDisplay"); }

// The image is as large as the widget, so widget coordinates serve as image coordinates. The fill
// is needed because a new QImage holds uninitialised pixels.
QImage ImageFor(const QWidget* widget) {
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// Reported because the cost of a full redraw depends on how large the control happens to be.
void SetSize(benchmark::State& state, const QWidget* widget) {
  state.counters["width"] = widget->width();
  state.counters["height"] = widget->height();
}

// The cells of a grid whose cell (0, 0) lies at origin, at this pitch, that meet the rectangle.
struct TCellRange {
  // All four bounds are inclusive. A range with Right < Left or Bottom < Top is empty, and the
  // drawing loops then skip it.
  int32_t Left, Top, Right, Bottom;
};
// Clamped to the grid, so the result can index cells directly. QRect's right() and bottom() are
// the last pixels inside, which suits the inclusive bounds.
TCellRange CellsIn(QRect rect, QPoint origin, int pitch, int32_t width, int32_t height) {
  // Plain division rounds towards zero and would put pixels just left of the origin into cell 0.
  // With a pitch of 10, -1 and -10 give -1, and -11 gives -2.
  auto floorDiv = [pitch](int v) { return v >= 0 ? v / pitch : -((-v + pitch - 1) / pitch); };
  return {std::max(0, floorDiv(rect.left() - origin.x())),
          std::max(0, floorDiv(rect.top() - origin.y())),
          std::min(width - 1, floorDiv(rect.right() - origin.x())),
          std::min(height - 1, floorDiv(rect.bottom() - origin.y()))};
}

void BM_PlayFull(benchmark::State& state) {
  ShowBigBoard();
  TPlayDisplay* display = PlayDisplay();
  QImage image = ImageFor(display);
  for (auto _ : state) display->render(&image);
  SetSize(state, display);
}

void BM_PlayFullFloor(benchmark::State& state) {
  ShowBigBoard();
  TPlayDisplay* display = PlayDisplay();
  const TPlayBoard& game = FRMPlay->PlayBoard();
  QImage image = ImageFor(display);
  // Taken from the control, so the floor puts its tiles where the control does. It may be negative
  // when the board is larger than the view.
  const QPoint origin = display->CellRect(0, 0).topLeft();
  const TCellRange cells =
      CellsIn(image.rect(), origin, TileSize, game.Board.Width, game.Board.Height);
  // The painter is made inside the loop, so its setup and its end are part of the time. Only
  // visible cells are drawn, not the whole board.
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    for (int32_t y = cells.Top; y <= cells.Bottom; ++y)
      for (int32_t x = cells.Left; x <= cells.Right; ++x)
        painter.drawImage(origin + QPoint(x * TileSize, y * TileSize),
                          TileImageFor(game.CellAt(x, y)));
  }
  SetSize(state, display);
}

QRect PusherRect() {
  const TPlayBoard& game = FRMPlay->PlayBoard();
  return PlayDisplay()->CellRect(game.SokobanX, game.SokobanY);
}

void BM_PlayCell(benchmark::State& state) {
  ShowBigBoard();
  TPlayDisplay* display = PlayDisplay();
  QImage image = ImageFor(display);
  const QRect cell = PusherRect();
  // The offset is the cell's own corner, so the cell lands at the same place in the image as in
  // the control, and the region limits painting to it.
  for (auto _ : state) display->render(&image, cell.topLeft(), QRegion(cell));
}

void BM_PlayCellFloor(benchmark::State& state) {
  ShowBigBoard();
  QImage image = ImageFor(PlayDisplay());
  const QRect cell = PusherRect();
  const TPlayBoard& game = FRMPlay->PlayBoard();
  // The cell lookup is inside the loop and counts towards the floor.
  for (auto _ : state) {
    QPainter painter(&image);
    painter.drawImage(cell.topLeft(), TileImageFor(game.CellAt(game.SokobanX, game.SokobanY)));
  }
}

void BM_EditorFull(benchmark::State& state) {
  ShowBigBoard();
  TEditorDisplay* display = EditorDisplay();
  QImage image = ImageFor(display);
  for (auto _ : state) display->render(&image);
  SetSize(state, display);
}

void BM_EditorFullFloor(benchmark::State& state) {
  ShowBigBoard();
  TEditorDisplay* display = EditorDisplay();
  const TLevel& level = Levels[CurrentLevel];
  QImage image = ImageFor(display);
  const QPoint origin = display->PictureOffset();
  const TCellRange cells = CellsIn(image.rect(), origin, EditorPitch, level.Width, level.Height);
  const QColor grey(128, 128, 128);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    for (int32_t x = cells.Left; x <= cells.Right + 1; ++x)
      painter.fillRect(origin.x() + x * EditorPitch, 0, 1, image.height(), grey);
    for (int32_t y = cells.Top; y <= cells.Bottom + 1; ++y)
      painter.fillRect(0, origin.y() + y * EditorPitch, image.width(), 1, grey);
    // Tiles start one pixel right of and below the cell's corner, leaving the grid lines visible.
    for (int32_t y = cells.Top; y <= cells.Bottom; ++y)
      for (int32_t x = cells.Left; x <= cells.Right; ++x)
        painter.drawImage(origin + QPoint(x * EditorPitch + 1, y * EditorPitch + 1),
                          TileImageFor(level.Cells[x][y]));
  }
  SetSize(state, display);
}

// The square of cell (1000, 1000) without its grid lines, by the same offset as in the full floor.
// GenerateBoard puts the pusher there.
QRect EditorCentreCell() {
  const QPoint origin = EditorDisplay()->PictureOffset();
  return QRect(origin + QPoint(kBoardSize / 2 * EditorPitch + 1, kBoardSize / 2 * EditorPitch + 1),
               QSize(TileSize, TileSize));
}

void BM_EditorCell(benchmark::State& state) {
  ShowBigBoard();
  TEditorDisplay* display = EditorDisplay();
  QImage image = ImageFor(display);
  const QRect cell = EditorCentreCell();
  for (auto _ : state) display->render(&image, cell.topLeft(), QRegion(cell));
}

void BM_EditorCellFloor(benchmark::State& state) {
  ShowBigBoard();
  QImage image = ImageFor(EditorDisplay());
  const QRect cell = EditorCentreCell();
  // Read before the loop, so this floor times the drawing and not the lookup.
  const char c = Levels[CurrentLevel].Cells[kBoardSize / 2][kBoardSize / 2];
  for (auto _ : state) {
    QPainter painter(&image);
    painter.drawImage(cell.topLeft(), TileImageFor(c));
  }
}

// Runs the event loop until the control has painted (or a generous time has passed).
bool WaitForPaint(const TPaintCounter& counter, int paintsBefore) {
  // At most 1000 rounds of at least a millisecond each. The count is checked again before waiting,
  // so a paint handled by processEvents returns without a pause.
  for (int i = 0; i < 1000 && counter.Paints == paintsBefore; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (counter.Paints == paintsBefore) QTest::qWait(1);
  }
  return counter.Paints > paintsBefore;
}

// Arrow keys in the shown Play window, from the key press to the painted control: Right twice
// (walk, then push the box), Left twice, over and over.
void BM_PlayStepOnScreen(benchmark::State& state) {
  ShowBigBoard();
  RaiseChildWindow(FRMPlay);
  FRMPlay->ReloadLevel();
  TPlayDisplay* display = PlayDisplay();
  TPaintCounter counter;
  display->installEventFilter(&counter);
  // Absorbs a paint still due from raising and reloading, which would otherwise be counted for the
  // first step.
  WaitForPaint(counter, 0);
  double most = 0, total = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    // Steps 0 and 1 go right, 2 and 3 left, and 4 starts over.
    const int key = (steps / 2) % 2 == 0 ? Qt::Key_Right : Qt::Key_Left;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    counter.Squares = 0;
    // Noted before the key is sent, so a paint made while the event is being handled counts too.
    const int paints = counter.Paints;
    QApplication::sendEvent(FRMPlay, &press);
    // SkipWithError does not leave the body; the rest of this pass still runs.
    if (!WaitForPaint(counter, paints)) state.SkipWithError("the step was never painted");
    most = std::max(most, counter.Squares);
    total += counter.Squares;
    ++steps;
  }
  display->removeEventFilter(&counter);
  state.counters["squares max"] = most;
  state.counters["squares mean"] = total / static_cast<double>(steps);
}

// Left clicks in the shown Editor, alternating between two cells, from the press to the
// painted control.
void BM_EditorEditOnScreen(benchmark::State& state) {
  ShowBigBoard();
  RaiseChildWindow(FRMEditor);
  TEditorDisplay* display = EditorDisplay();
  TPaintCounter counter;
  display->installEventFilter(&counter);
  // Requests a paint explicitly, so the wait below does not depend on raising the window to cause
  // one.
  display->update();
  WaitForPaint(counter, 0);
  const QPoint centre = EditorCentreCell().center();
  double most = 0, total = 0;
  int64_t edits = 0;
  for (auto _ : state) {
    // Even edits hit the centre cell and odd ones its right neighbour, one pitch away. Aiming at
    // the middle of the tile keeps the click off the grid lines.
    const QPoint at = centre + QPoint(edits % 2 == 0 ? 0 : EditorPitch, 0);
    counter.Squares = 0;
    const int paints = counter.Paints;
    // Sends both press and release, so the time covers the two.
    QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, at);
    if (!WaitForPaint(counter, paints)) state.SkipWithError("the edit was never painted");
    most = std::max(most, counter.Squares);
    total += counter.Squares;
    ++edits;
  }
  display->removeEventFilter(&counter);
  state.counters["squares max"] = most;
  state.counters["squares mean"] = total / static_cast<double>(edits);
}
}  // namespace

// Benchmarks run in the order registered, so each floor comes right before its figure. The two
// that send input come last, because ShowBigBoard would keep their changes for whatever followed.
BENCHMARK(BM_PlayFullFloor)->Name("play_full_floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFull)->Name("play_full")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayCellFloor)->Name("play_cell_floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayCell)->Name("play_cell")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorFullFloor)->Name("editor_full_floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorFull)->Name("editor_full")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorCellFloor)->Name("editor_cell_floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorCell)->Name("editor_cell")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStepOnScreen)->Name("play_step_on_screen")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorEditOnScreen)->Name("editor_edit_on_screen")->Unit(benchmark::kMicrosecond);
