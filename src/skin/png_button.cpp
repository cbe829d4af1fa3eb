/*
 * Implements the image button. The setters store the looks, frame, caption, rotation and tooltip
 * state and ask for a repaint. paintEvent picks a look through ChooseLook, draws either that
 * look's surface or a frame, then the caption, and then calls the after-draw hook. Looks are cut
 * from larger surfaces at an offset, so several buttons can share one picture. The enter, move and
 * leave handlers keep the hover state and drive the delayed tooltip, while Qt's own tooltip event
 * is swallowed.
 */
#include "skin/png_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "skin/delayed_tooltip.h"

namespace tarvik::skin {
namespace {

// Weight of a turned caption: heavier than Qt's Black (900).
constexpr int kRotatedWeight = 956;
constexpr int kMaxCaptionPointSize = 500;

}  // namespace

CPngButton::CPngButton(QWidget* parent) : QAbstractButton(parent) {
  setMouseTracking(true);
}

CPngButton::~CPngButton() = default;

void CPngButton::SetLooks(int x, int y, const LookSet& looks, bool redraw) {
  offset_ = QPoint(x, y);
  looks_ = looks;
  if (redraw) update();
}

void CPngButton::SetLookPair(const QPixmap& unselected, const QPixmap& selected, bool pair_mode,
                             bool selected_flag, bool redraw) {
  unselected_ = unselected;
  selected_look_ = selected;
  pair_mode_ = pair_mode;
  selected_ = selected_flag;
  if (redraw) update();
}

void CPngButton::SetChecked(bool checked, bool redraw) {
  checked_ = checked;
  if (redraw) update();
}

void CPngButton::SetFrame(const QColor& colour, int strength, bool on) {
  frame_colour_ = colour;
  frame_strength_ = std::clamp(strength, 0, kFrameStrengthMax);
  frame_on_ = on;
  update();
}

void CPngButton::SetCaptionStyle(bool on, int point_size, const QString& face, const QColor& colour,
                                 int format) {
  caption_on_ = on;
  caption_point_size_ = point_size;
  caption_face_ = face;
  caption_colour_ = colour;
  caption_format_ = format;
  update();
}

void CPngButton::SetCaptionMargins(int left, int right, int top, int bottom) {
  // The arguments come as left, right, top, bottom, while QMargins takes left, top, right, bottom.
  // The margins are added to rect(), so negative values pull the caption inside the button.
  caption_margins_ = QMargins(left, top, right, bottom);
  update();
}

void CPngButton::SetRotation(int escapement, bool rotated) {
  escapement_ = escapement;
  rotated_ = rotated;
  update();
}

void CPngButton::SetTooltip(const QString& text, bool active) {
  if (tooltip_ == nullptr) {
    // No tooltip object is made for empty text, so buttons without a tip carry no timer. Once
    // made, it stays; an empty text set later only keeps it from showing.
    if (text.isEmpty()) return;
    tooltip_ = new DelayedTooltip(this);
  }
  tooltip_->SetText(text);
  tooltip_->SetActive(active);
}

void CPngButton::SetAfterDraw(AfterDraw after_draw) {
  after_draw_ = std::move(after_draw);
}

Look CPngButton::CurrentLook() const {
  LookState state;
  state.enabled = isEnabled();
  state.pair_mode = pair_mode_;
  state.selected = selected_;
  state.pressed = isDown();
  state.hover = hover_;
  state.checked = checked_;
  return ChooseLook(state);
}

const QPixmap& CPngButton::Surface(Look look) const {
  switch (look) {
    case Look::kNormal:
      return looks_.normal;
    case Look::kOver:
      return looks_.over;
    case Look::kDown:
      return looks_.down;
    case Look::kDisabled:
      return looks_.disabled;
    case Look::kChecked:
      return looks_.checked;
    case Look::kUnselected:
      return unselected_;
    case Look::kSelected:
      return selected_look_;
  }
  return looks_.normal;
}

QFont CPngButton::CaptionFont() const {
  QFont font(caption_face_);
  font.setStyleHint(QFont::SansSerif);
  const int points = std::clamp(caption_point_size_, 1, kMaxCaptionPointSize);
  // Converts points to pixels at the widget's logical DPI: 9 points at 96 DPI give 12 pixels. The
  // size is clamped to 1 to 500 points, and the pixel size to at least 1.
  font.setPixelSize(std::max(1, qRound(points * logicalDpiY() / 72.0)));
  font.setWeight(rotated_ ? static_cast<QFont::Weight>(kRotatedWeight) : QFont::Normal);
  return font;
}

bool CPngButton::event(QEvent* event) {
  // The delayed tooltip replaces Qt's own, which would show after its own shorter delay.
  if (event->type() == QEvent::ToolTip) return true;
  return QAbstractButton::event(event);
}

void CPngButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const Look look = CurrentLook();
  if (frame_on_) {
    DrawFrame(painter);
  } else {
    DrawSurface(painter, Surface(look));
  }
  if (caption_on_) DrawCaption(painter);
  painter.end();
  // Called after end() so that the hook can paint with its own painter. Its flag is true only when
  // the normal surface was drawn, not a frame.
  if (after_draw_) after_draw_(this, !frame_on_ && look == Look::kNormal);
}

void CPngButton::DrawSurface(QPainter& painter, const QPixmap& surface) const {
  if (surface.isNull()) return;
  // Offsets count from 1. Offset (11, 21) on a 40 by 20 button takes the surface's pixels from
  // (10, 20) to (49, 39); if the surface is only 45 wide, the button's last 5 columns stay empty.
  const QPoint origin = offset_ - QPoint(1, 1);
  // Only the part of the button's area that the surface covers; the rest stays transparent.
  const QRect source = QRect(origin, size()).intersected(surface.rect());
  if (source.isEmpty()) return;
  painter.drawPixmap(source.topLeft() - origin, surface, source);
}

void CPngButton::DrawFrame(QPainter& painter) const {
  // Four filled strips: the same pixels as a 2-pixel pen along the edge, without a stroker
  // (the preview draws a hundred outlines twenty times a second).
  constexpr int kWidth = 2;
  const int w = width();
  const int h = height();
  painter.fillRect(0, 0, w, kWidth, frame_colour_);
  painter.fillRect(0, h - kWidth, w, kWidth, frame_colour_);
  painter.fillRect(0, kWidth, kWidth, h - 2 * kWidth, frame_colour_);
  painter.fillRect(w - kWidth, kWidth, kWidth, h - 2 * kWidth, frame_colour_);
}

void CPngButton::DrawCaption(QPainter& painter) const {
  // kCaptionMaxUnits caps the UTF-16 units drawn. An empty caption, or a margin-adjusted rectangle
  // with no area, draws nothing.
  const QString caption = text().left(kCaptionMaxUnits);
  if (caption.isEmpty()) return;
  const QRect text_rect = rect().marginsAdded(caption_margins_);
  if (text_rect.width() <= 0 || text_rect.height() <= 0) return;

  const QFont font = CaptionFont();
  painter.save();
  painter.setFont(font);
  painter.setPen(caption_colour_);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int flags = QtTextFlags(caption_format_);

  // Turned about the rectangle's centre, laid out in the turned frame so that it stays centred.
  const double degrees = escapement_ / 10.0;
  QSizeF layout_size = text_rect.size();
  painter.translate(QRectF(text_rect).center());
  if (escapement_ % 3600 != 0) {
    const double radians = qDegreesToRadians(degrees);
    if (std::abs(std::sin(radians)) > std::abs(std::cos(radians))) layout_size.transpose();
    painter.rotate(-degrees);
  }
  const QRectF layout(QPointF(-layout_size.width() / 2, -layout_size.height() / 2), layout_size);
  QString shown = caption;
  // Elision happens only on a single line and uses the turned layout's width. '&' is measured as a
  // mnemonic unless kNoPrefix is set.
  if ((caption_format_ & caption::kEndEllipsis) && (caption_format_ & caption::kSingleLine)) {
    shown = QFontMetrics(font).elidedText(caption, Qt::ElideRight,
                                          static_cast<int>(layout_size.width()),
                                          flags & Qt::TextShowMnemonic);
  }
  painter.drawText(layout, flags, shown);
  painter.restore();
}

void CPngButton::StartHover(QPoint global_pos) {
  // Only the first move after entering repaints, but every move restarts the tooltip delay.
  if (!tracking_ || !hover_) {
    tracking_ = true;
    hover_ = true;
    update();
  }
  if (tooltip_ != nullptr) tooltip_->Hover(global_pos);
}

void CPngButton::enterEvent(QEnterEvent* event) {
  StartHover(event->globalPosition().toPoint());
  QAbstractButton::enterEvent(event);
}

void CPngButton::leaveEvent(QEvent* event) {
  // Leaving clears hover and repaints so that the over look goes away, and it cancels a pending or
  // shown tip.
  tracking_ = false;
  hover_ = false;
  update();
  if (tooltip_ != nullptr) tooltip_->Hide();
  QAbstractButton::leaveEvent(event);
}

void CPngButton::mouseMoveEvent(QMouseEvent* event) {
  StartHover(event->globalPosition().toPoint());
  QAbstractButton::mouseMoveEvent(event);
}

void CPngButton::mousePressEvent(QMouseEvent* event) {
  // A press hides the tip and stops its delay; the next mouse move starts the delay again.
  if (tooltip_ != nullptr) tooltip_->Hide();
  QAbstractButton::mousePressEvent(event);
}

void CPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click counts as one more press, so two quick clicks are two clicks.
  mousePressEvent(event);
}

}  // namespace tarvik::skin
