/*
 * Renders a run of preview frames into one PNG: a grid of small keyboard drawings, five to a row,
 * each with its tick number drawn above it in a built-in dot font. WritePreviewPng carries each
 * key's look from tick to tick in a KeyLook array, applying set and remove tints and keeping the
 * look otherwise. For each tick it then draws the label with DrawNumber and the keyboard with
 * DrawKeyboard. All drawing goes through FillRect, which writes into the image's RGB32 scan lines
 * and clips at its edges.
 */
#include "preview_png.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace tarvik::ctl {
namespace {

namespace pv = lighting::preview;

constexpr int kCell = 14;       // grid pitch in pixels
constexpr int kKeyGap = 2;      // between neighbouring keys
constexpr int kBodyMargin = 5;  // keyboard edge around the keys
constexpr int kFrameGap = 8;    // between keyboard pictures
constexpr int kFramesPerRow = 5;
// The keys span the grid less the gap after the last key, plus a margin on each side. With 20
// columns, for example, that is 20 * 14 - 2 + 10 = 288 pixels.
constexpr int kBodyWidth = pv::kGridColumns * kCell - kKeyGap + 2 * kBodyMargin;
constexpr int kBodyHeight = pv::kGridRows * kCell - kKeyGap + 2 * kBodyMargin;

// Tick numbers are drawn from a built-in 3 x 5 digit font: QImage alone has no fonts without a
// running application, and a fixed font keeps the pictures the same on every machine.
constexpr int kDigitScale = 2;  // pixels per font dot
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;
constexpr int kLabelHeight = kDigitHeight * kDigitScale + 4;  // band above each keyboard
constexpr int kSlotHeight = kLabelHeight + kBodyHeight;

constexpr QRgb kBackground = qRgb(250, 250, 250);
constexpr QRgb kBody = qRgb(72, 74, 80);
constexpr QRgb kUntinted = qRgb(150, 152, 158);
constexpr QRgb kLabel = qRgb(40, 40, 40);

// Rows of each digit, top to bottom; bit 2 is the left dot.
constexpr std::array<std::array<uint8_t, kDigitHeight>, 10> kDigitDots = {{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

// Clips to the image on all four sides, and a nonpositive width or height draws nothing. Writing
// QRgb values straight into scanLine relies on Format_RGB32 storing one 32-bit QRgb per pixel.
void FillRect(QImage& image, int x, int y, int width, int height, QRgb colour) {
  const int right = std::min(x + width, image.width());
  const int bottom = std::min(y + height, image.height());
  for (int row = std::max(y, 0); row < bottom; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    std::fill(line + std::max(x, 0), line + right, colour);
  }
}

// A key's look: grey until a tick tints it.
struct KeyLook {
  bool tinted = false;
  pv::Colour colour = 0;
};

void DrawKeyboard(QImage& image, int left, int top,
                  const std::array<KeyLook, pv::kPictureCount>& looks) {
  FillRect(image, left, top, kBodyWidth, kBodyHeight, kBody);
  for (int row = 0; row < pv::kGridRows; ++row) {
    int column = 0;
    while (column < pv::kGridColumns) {
      // Neighbouring cells with the same id form one wider key. A key over three cells is 3 * 14 -
      // 2 = 40 pixels wide.
      const int id = pv::kKeyGrid[row][column];
      int span = 1;
      while (column + span < pv::kGridColumns && pv::kKeyGrid[row][column + span] == id)
        ++span;
      // Id 0, and ids without a picture, leave only the keyboard body showing.
      const int picture = id == 0 ? -1 : pv::PictureIndexOf(id);
      if (picture >= 0) {
        const KeyLook& look = looks[picture];
        const QRgb colour = look.tinted ? qRgb(pv::RedOf(look.colour), pv::GreenOf(look.colour),
                                               pv::BlueOf(look.colour))
                                        : kUntinted;
        FillRect(image, left + kBodyMargin + column * kCell, top + kBodyMargin + row * kCell,
                 span * kCell - kKeyGap, kCell - kKeyGap, colour);
      }
      column += span;
    }
  }
}

// Each digit is drawn 3 dots wide and starts (3 + 1) * 2 = 8 pixels after the one before it, so
// for tick 12 the '1' starts at left and the '2' at left + 8.
void DrawNumber(QImage& image, int left, int top, int number) {
  const std::string digits = std::to_string(number);
  for (std::size_t d = 0; d < digits.size(); ++d) {
    const auto& dots = kDigitDots[static_cast<std::size_t>(digits[d] - '0')];
    const int digit_left = left + static_cast<int>(d) * (kDigitWidth + 1) * kDigitScale;
    for (int row = 0; row < kDigitHeight; ++row) {
      for (int column = 0; column < kDigitWidth; ++column) {
        // Column 0 reads bit 2 and column 2 reads bit 0, following the left-dot rule above
        // kDigitDots.
        if ((dots[row] >> (kDigitWidth - 1 - column) & 1) == 0) continue;
        FillRect(image, digit_left + column * kDigitScale, top + row * kDigitScale, kDigitScale,
                 kDigitScale, kLabel);
      }
    }
  }
}

}  // namespace

bool WritePreviewPng(const std::vector<pv::PreviewFrame>& ticks, const std::string& file) {
  const int count = static_cast<int>(ticks.size());
  // Twelve ticks give 5 columns and 3 rows. An empty list still gets a 1 by 1 slot, so the image
  // is never zero-sized.
  const int columns = std::clamp(count, 1, kFramesPerRow);
  const int rows = std::max(1, (count + kFramesPerRow - 1) / kFramesPerRow);
  QImage image(kFrameGap + columns * (kBodyWidth + kFrameGap),
               kFrameGap + rows * (kSlotHeight + kFrameGap), QImage::Format_RGB32);
  image.fill(kBackground);

  std::array<KeyLook, pv::kPictureCount> looks{};
  for (int t = 0; t < count; ++t) {
    for (int i = 0; i < pv::kPictureCount; ++i) {
      const pv::PictureTint& tint = ticks[t][i];
      // Keys that a tick leaves alone keep the look from earlier ticks, so each drawing shows the
      // state after that tick.
      if (tint.action == pv::TintAction::kSet) looks[i] = {true, tint.colour};
      if (tint.action == pv::TintAction::kRemove) looks[i] = {};
    }
    // Slot t goes to column t % 5 and row t / 5, so tick 7 (t = 6) is drawn in the second column
    // of the second row.
    const int left = kFrameGap + (t % kFramesPerRow) * (kBodyWidth + kFrameGap);
    const int top = kFrameGap + (t / kFramesPerRow) * (kSlotHeight + kFrameGap);
    DrawNumber(image, left, top, t + 1);
    DrawKeyboard(image, left, top + kLabelHeight, looks);
  }
  // Returns QImage::save's result, which is false when the file cannot be written.
  return image.save(QString::fromStdString(file), "PNG");
}

}  // namespace tarvik::ctl
