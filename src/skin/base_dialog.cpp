/*
 * Implements the skinned dialog. ApplySkin loads the layout file and its SCREEN pictures, sizes
 * the window to the background and masks it by the outline. Start runs OnInitDialog once per show,
 * and setVisible refuses to show when that fails. done releases the pictures and clears started_,
 * so the next show loads the skin again. paintEvent copies the background, and the mouse handlers
 * move the frameless window, through the window system when it can and by hand otherwise.
 */
#include "skin/base_dialog.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <optional>
#include <utility>

#include "skin/outline_region.h"
#include "skin/screen_pictures.h"

namespace tarvik::skin {

CBaseDialog::CBaseDialog(int template_id, QWidget* parent, QString layout_file,
                         QString layout_folder)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      template_id_(template_id),
      layout_file_(std::move(layout_file)),
      layout_folder_(std::move(layout_folder)) {
  // The background picture covers the whole window: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

CBaseDialog::~CBaseDialog() = default;

bool CBaseDialog::ApplySkin() {
  // busy_ is true only while the load runs, and every return below clears it first.
  busy_ = true;
  platform::IniLoadStatus status = platform::IniLoadStatus::kLoaded;
  platform::IniDocument layout = platform::IniDocument::Load(layout_file_, &status);
  if (status != platform::IniLoadStatus::kLoaded) {
    skin_error_ = QStringLiteral("the skin layout file %1 cannot be read").arg(layout_file_);
    busy_ = false;
    return false;
  }
  std::optional<ScreenPictures> pictures = LoadScreenPictures(layout, layout_folder_, &skin_error_);
  if (!pictures) {
    busy_ = false;
    return false;
  }
  // Nothing is assigned until both loads have succeeded, so a failed call leaves the previous
  // layout, pictures, size and mask in force.
  skin_error_.clear();
  layout_ = std::move(layout);
  background_ = std::move(pictures->background);
  outline_ = std::move(pictures->outline);

  setFixedSize(background_.size());
  const QRegion region = OutlineRegion(outline_);
  // An outline with no inside pixels gives an empty region. The window then stays a plain
  // rectangle instead of being masked to nothing.
  if (region.isEmpty()) {
    clearMask();
  } else {
    setMask(region);
  }
  busy_ = false;
  return true;
}

bool CBaseDialog::OnInitDialog() {
  return ApplySkin();
}

bool CBaseDialog::Start() {
  if (started_) return true;
  // Set before OnInitDialog so that a show requested during the start returns true without
  // starting twice. It is cleared again on failure so that the next show retries.
  started_ = true;
  if (OnInitDialog()) return true;
  started_ = false;
  emit StartFailed(StartError());
  return false;
}

void CBaseDialog::setVisible(bool visible) {
  if (visible && !Start()) {
    // exec() runs its loop even when nothing showed: end it as a cancel would.
    QMetaObject::invokeMethod(
        this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
    return;
  }
  QDialog::setVisible(visible);
  if (visible) raise();
}

void CBaseDialog::done(int result) {
  background_ = QPixmap();
  outline_ = QImage();
  started_ = false;
  dragging_ = false;
  QDialog::done(result);
}

void CBaseDialog::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The picture is null before the first start and after done, so the palette's window colour is
  // painted instead.
  if (background_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // Rectangle by rectangle: one picture clipped to a region of many small rectangles (the
  // key pictures a preview tick repaints) costs several times as much.
  for (const QRect& r : event->region())
    painter.drawPixmap(r, background_, r);
}

void CBaseDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  event->accept();
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  dragging_ = true;
  // Example: a press at global (500, 300) with the frame's top left at (400, 250) gives an offset
  // of (100, 50). A move to (520, 310) then puts the window at (420, 260).
  drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - drag_offset_);
    event->accept();
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    event->accept();
    return;
  }
  QDialog::mouseReleaseEvent(event);
}

bool SwallowClosingKey(QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event.accept();
      return true;
    default:
      return false;
  }
}

}  // namespace tarvik::skin
