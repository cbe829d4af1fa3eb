/*
 * Turns a button into a text link whose target is handed to the desktop. SetTarget passes
 * addresses through IsOpenable, so target_ is either an accepted absolute address or empty. Open
 * is connected to clicked and emits Activated in both cases, with opened false when there is no
 * target. Enter and Return are turned into click(), so keys and the mouse reach Open by the same
 * path.
 */
#include "widgets/hyperlink.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tarvik::widgets {
namespace {

// Room for the focus frame around the text.
constexpr int kPadding = 2;

}  // namespace

Hyperlink::Hyperlink(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The underline lives in the widget's font, so sizeHint's metrics and paintEvent both measure
  // and draw the underlined font.
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  connect(this, &QAbstractButton::clicked, this, &Hyperlink::Open);
}

bool Hyperlink::IsOpenable(const QUrl& target) {
  if (!target.isValid() || target.isRelative()) return false;
  const QString scheme = target.scheme();
  return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool Hyperlink::SetTarget(const QUrl& target) {
  const bool openable = IsOpenable(target);
  target_ = openable ? target : QUrl();
  // A refused address leaves an empty URL, whose display string is empty, so no tooltip shows.
  setToolTip(target_.toDisplayString());
  return openable;
}

QSize Hyperlink::sizeHint() const {
  const QFontMetrics metrics(font());
  // Text 60 pixels wide in a font 16 pixels high gives 64x20: two pixels of padding on each side.
  return QSize(metrics.horizontalAdvance(text()), metrics.height()) +
         QSize(2 * kPadding, 2 * kPadding);
}

void Hyperlink::Open() {
  // The && stops before openUrl when there is no target, so an empty link never reaches the
  // desktop.
  const bool opened = !target_.isEmpty() && QDesktopServices::openUrl(target_);
  emit Activated(target_, opened);
}

void Hyperlink::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect area = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  // A disabled link is drawn in the disabled window-text colour rather than the link colour.
  painter.setPen(palette().color(group, isEnabled() ? QPalette::Link : QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void Hyperlink::keyPressEvent(QKeyEvent* event) {
  // Links open with Enter as well as with Space, which the button already takes.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    // click() emits clicked, which runs Open through the constructor's connection.
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace tarvik::widgets
