// The image button of skinned windows: it shows the part of a look surface that lies under it,
// chosen by its state, with an optional caption, and can show a coloured frame instead.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <functional>

#include "skin/button_look.h"
#include "skin/caption_format.h"

namespace tarvik::skin {

class DelayedTooltip;

// The five looks, in the order the layouts name them. Surfaces made from the same picture are
// the same shared pixmap.
struct LookSet {
  QPixmap normal;
  QPixmap over;
  QPixmap down;
  QPixmap disabled;
  QPixmap checked;
};

// Frame strength is stored for callers that read it back; drawing ignores it.
inline constexpr int kFrameStrengthMax = 100;
inline constexpr int kDefaultCaptionPointSize = 8;
inline constexpr char kDefaultCaptionFace[] = "Tahoma";
// The longest caption drawn, in UTF-16 units.
inline constexpr int kCaptionMaxUnits = 259;

class CPngButton : public QAbstractButton {
  Q_OBJECT

 public:
  // Called after every paint with the button and whether the normal look was drawn.
  using AfterDraw = std::function<void(CPngButton* button, bool normal_drawn)>;

  explicit CPngButton(QWidget* parent = nullptr);
  ~CPngButton() override;

  // The button shows each surface from (x - 1, y - 1): the skin's look pictures hold a
  // button's look one pixel up and left of the record's (x, y).
  void SetLooks(int x, int y, const LookSet& looks, bool redraw = true);
  // In pair mode the button shows the selected or unselected surface whatever the mouse does
  // (but the disabled look while disabled).
  void SetLookPair(const QPixmap& unselected, const QPixmap& selected, bool pair_mode,
                   bool selected_flag, bool redraw = true);
  // The checked look flag; not Qt's checkable state, which these buttons do not use.
  void SetChecked(bool checked, bool redraw);
  // In frame mode the button draws only a 2-pixel outline in the colour, no picture. The
  // strength is clamped to 0..100.
  void SetFrame(const QColor& colour, int strength, bool on);
  // format: caption:: flags.
  void SetCaptionStyle(bool on, int point_size, const QString& face, const QColor& colour,
                       int format);
  // The caption's rectangle is the client rectangle grown by these (negative values shrink it).
  void SetCaptionMargins(int left, int right, int top, int bottom);
  // escapement: tenths of a degree, counter-clockwise; the caption turns about the centre of
  // its rectangle. The flag draws it heavy.
  void SetRotation(int escapement, bool rotated);
  // Shown after the mouse has rested on the button for kTooltipDelayMs.
  void SetTooltip(const QString& text, bool active);
  void SetAfterDraw(AfterDraw after_draw);

  // The look the next paint draws.
  Look CurrentLook() const;
  // The surface of a look (a null pixmap when none was given).
  const QPixmap& Surface(Look look) const;
  QPoint PictureOffset() const { return offset_; }
  bool IsHovered() const { return hover_; }
  bool IsLookChecked() const { return checked_; }
  bool IsPairMode() const { return pair_mode_; }
  bool IsSelected() const { return selected_; }
  bool IsFramed() const { return frame_on_; }
  QColor FrameColour() const { return frame_colour_; }
  int FrameStrength() const { return frame_strength_; }
  bool IsCaptionOn() const { return caption_on_; }
  int CaptionFormat() const { return caption_format_; }
  QColor CaptionColour() const { return caption_colour_; }
  QMargins CaptionMargins() const { return caption_margins_; }
  int Escapement() const { return escapement_; }
  bool IsRotated() const { return rotated_; }
  // The font the caption is drawn with.
  QFont CaptionFont() const;
  // Null until the first SetTooltip with a text.
  const DelayedTooltip* Tooltip() const { return tooltip_; }

  QSize sizeHint() const override { return size(); }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void StartHover(QPoint global_pos);
  void DrawSurface(QPainter& painter, const QPixmap& surface) const;
  void DrawFrame(QPainter& painter) const;
  void DrawCaption(QPainter& painter) const;

  LookSet looks_;
  QPoint offset_;
  bool hover_ = false;
  bool tracking_ = false;
  bool checked_ = false;

  QPixmap unselected_;
  QPixmap selected_look_;
  bool pair_mode_ = false;
  bool selected_ = false;

  bool frame_on_ = false;
  QColor frame_colour_ = Qt::black;
  int frame_strength_ = 0;

  bool caption_on_ = false;
  int caption_point_size_ = kDefaultCaptionPointSize;
  QString caption_face_ = QString::fromLatin1(kDefaultCaptionFace);
  QColor caption_colour_ = Qt::black;
  int caption_format_ = caption::kDefault;
  QMargins caption_margins_;
  int escapement_ = 0;
  bool rotated_ = false;

  DelayedTooltip* tooltip_ = nullptr;
  AfterDraw after_draw_;
};

}  // namespace tarvik::skin
