#include "play/playpictures.h"

#include <cmath>
#include <cstdlib>

namespace {
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kDarkGreen = qRgb(0x00, 0x80, 0x00);
const QRgb kPurple = qRgb(0x80, 0x00, 0x80);
const QRgb kOlive = qRgb(0x80, 0x80, 0x00);
const QRgb kRed = qRgb(0xFF, 0x00, 0x00);
const QRgb kBlack = qRgb(0x00, 0x00, 0x00);
const QRgb kBlue = qRgb(0x00, 0x00, 0xFF);
const QRgb kGrey = qRgb(0x80, 0x80, 0x80);
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);

QImage Ground(int size, QRgb colour) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

void Fill(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) image.setPixel(x, y, colour);
  }
}

// A triangle 6 columns wide and 11 rows high whose tip is at (tipX, 8); it opens towards
// direction (+1 right, -1 left).
void Triangle(QImage& image, int tipX, int direction) {
  for (int c = 0; c < 6; ++c)
    Fill(image, tipX + direction * c, 8 - c, tipX + direction * c, 8 + c, kDarkGreen);
}
}  // namespace

QImage FirstPicture() {
  QImage image = Ground(17, kWhite);
  Fill(image, 3, 3, 4, 13, kDarkGreen);
  Triangle(image, 6, +1);
  return image;
}

QImage PreviousPicture() {
  QImage image = Ground(17, kWhite);
  Triangle(image, 5, +1);
  return image;
}

QImage RandomPicture() {
  QImage image = Ground(17, kWhite);
  for (int y = 3; y <= 13; ++y) {
    for (int x = 3; x <= 13; ++x) {
      if (std::abs(x - 8) + std::abs(y - 8) <= 5) image.setPixel(x, y, kPurple);
    }
  }
  return image;
}

QImage NextPicture() {
  QImage image = Ground(17, kWhite);
  Triangle(image, 11, -1);
  return image;
}

QImage LastPicture() {
  QImage image = Ground(17, kWhite);
  Triangle(image, 10, -1);
  Fill(image, 12, 3, 13, 13, kDarkGreen);
  return image;
}

QImage RetryPicture() {
  QImage image = Ground(16, kOlive);
  // A ring round the centre, open at the upper right where the arrow head points into the gap.
  const double pi = std::acos(-1.0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double dx = x - 7.5;
      const double dy = y - 7.5;
      const double radius = std::sqrt(dx * dx + dy * dy);
      const double angle = std::atan2(-dy, dx) * 180.0 / pi;  // counter-clockwise from the right
      if (radius >= 5.0 && radius <= 6.9 && !(angle > 20.0 && angle < 75.0))
        image.setPixel(x, y, kRed);
    }
  }
  // The arrow head at the ring's upper end, pointing right into the gap.
  for (int c = 0; c < 4; ++c) Fill(image, 9 + c, 0 + c, 9 + c, 6 - c, kRed);
  // The exclamation mark.
  Fill(image, 7, 4, 8, 8, kBlack);
  Fill(image, 7, 10, 8, 11, kBlack);
  return image;
}

QImage EditPicture() {
  QImage image = Ground(16, kPurple);
  // The hammer on the left: a black head across the top and an olive handle down from it.
  Fill(image, 0, 1, 5, 3, kBlack);
  Fill(image, 2, 4, 3, 14, kOlive);
  // The wrench in the middle: a white shaft under an open jaw, edged in grey so that it still
  // shows on a light tool bar.
  Fill(image, 6, 1, 10, 4, kGrey);
  Fill(image, 7, 1, 9, 3, kWhite);
  image.setPixel(8, 1, kPurple);
  image.setPixel(8, 2, kPurple);
  Fill(image, 7, 4, 9, 14, kGrey);
  Fill(image, 8, 4, 8, 14, kWhite);
  // The screwdriver on the right: a silver blade above a red handle.
  Fill(image, 12, 1, 13, 7, kSilver);
  Fill(image, 11, 8, 14, 14, kRed);
  return image;
}

QImage ExtraInfosPicture() {
  QImage image = Ground(16, kOlive);
  Fill(image, 1, 2, 14, 13, kBlack);
  Fill(image, 2, 3, 13, 4, kBlue);
  Fill(image, 2, 5, 13, 12, kWhite);
  // Ruled cells: one vertical rule and two horizontal ones.
  Fill(image, 6, 5, 6, 12, kBlack);
  Fill(image, 2, 7, 13, 7, kBlack);
  Fill(image, 2, 10, 13, 10, kBlack);
  return image;
}
