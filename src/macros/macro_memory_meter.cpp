/*
 * Draws a MacroMemoryUse as a rounded bar whose filled share is used divided by capacity, capped
 * at the full width, with the caption from MemoryMeterCaption drawn over it and repeated as the
 * tooltip. Show stores the measurement and caption and schedules a repaint, and paintEvent draws
 * from those stored values only.
 */
#include "macros/macro_memory_meter.h"

#include <QPainter>
#include <algorithm>

#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

const QColor kTrack(0x0b, 0x0d, 0x11);
const QColor kLine(0x27, 0x2b, 0x35);
const QColor kFits(0x2e, 0xe6, 0xff);
const QColor kTooLong(0xff, 0x4d, 0x6a);
const QColor kText(0xe6, 0xea, 0xf1);

// The text with its "%d" placeholders filled in order.
QString WithNumbers(QString text, std::initializer_list<std::size_t> numbers) {
  for (const std::size_t number : numbers) {
    const qsizetype at = text.indexOf(QStringLiteral("%d"));
    if (at < 0) break;
    text.replace(at, 2, QString::number(number));
  }
  return text;
}

}  // namespace

QString MemoryMeterCaption(const MacroMemoryUse& use) {
  if (use.too_long)
    return WithNumbers(text::Text("COMPOSITE_MEMORY_FULL"), {use.used - use.capacity});
  return WithNumbers(text::Text("COMPOSITE_MEMORY_USE"), {use.used, use.left});
}

MacroMemoryMeter::MacroMemoryMeter(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole rect first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MacroMemoryMeter::Show(const MacroMemoryUse& use) {
  use_ = use;
  caption_ = MemoryMeterCaption(use);
  setToolTip(caption_);
  update();
}

QColor MacroMemoryMeter::BarColour() const {
  return use_.too_long ? kTooLong : kFits;
}

void MacroMemoryMeter::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), parentWidget() != nullptr ? QColor(0x17, 0x1a, 0x21) : kTrack);
  // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing keeps it
  // sharp.
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(kLine);
  painter.setBrush(kTrack);
  painter.drawRoundedRect(track, 5, 5);
  // With zero capacity, any use shows a full bar and none shows an empty one. Otherwise, 3000 of
  // 4096 bytes gives a share of about 0.73.
  const double share = use_.capacity == 0
                           ? (use_.used > 0 ? 1.0 : 0.0)
                           : std::min(1.0, static_cast<double>(use_.used) / use_.capacity);
  if (share > 0) {
    QColor fill = BarColour();
    fill.setAlpha(use_.too_long ? 200 : 120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The fill is at least 8 pixels wide, so a small nonzero share stays visible.
    painter.drawRoundedRect(QRectF(track.left() + 1, track.top() + 1,
                                   std::max(8.0, (track.width() - 2) * share), track.height() - 2),
                            4, 4);
  }
  painter.setPen(kText);
  painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

}  // namespace tarvik::macros
