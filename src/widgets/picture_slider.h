// A horizontal slider drawn from pictures: a track picture, which the owner replaces whenever
// the position changes (the skin's tracks may show the thumb themselves), and an optional thumb
// picture drawn centred on the position. Only the user's moves are signalled.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

namespace tarvik::widgets {

class SliderAccessible;

class PictureSlider : public QWidget {
  Q_OBJECT

 public:
  enum class TrackFit {
    kStretch,  // the track picture fills the slider
    kCentre,   // the track picture keeps its size, centred (and cut where it is larger)
  };

  static constexpr int kDefaultMaximum = 4;

  explicit PictureSlider(QWidget* parent = nullptr);

  // A maximum below the minimum is taken as the minimum. The position is kept inside.
  void SetRange(int minimum, int maximum);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

  // Clamped to the range; never signals.
  void SetPosition(int position);
  int Position() const { return position_; }

  void SetTrackPicture(const QPixmap& picture, TrackFit fit = TrackFit::kStretch);
  const QPixmap& TrackPicture() const { return track_; }
  TrackFit Fit() const { return fit_; }
  // A null picture draws no thumb.
  void SetThumbPicture(const QPixmap& picture);
  const QPixmap& ThumbPicture() const { return thumb_; }
  // Distance from each end to the centre of the first and last position (the skin's track
  // pictures leave room at their ends); at least half the thumb's width, so that the thumb
  // stays inside.
  void SetEndMargin(int pixels);
  int EndMargin() const { return end_margin_; }

  // The x of a position's centre, and the position nearest to an x.
  int PositionCentre(int position) const;
  int PositionAt(int x) const;

  QSize sizeHint() const override;

 signals:
  // The user moved the slider (mouse, wheel or keys) to a new position.
  void PositionChanged(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class SliderAccessible;

  // Wide, so that a step beyond either end of any range cannot overflow.
  int Clamped(qint64 position) const;
  // Sets the position and reports whether it changed; signals only when asked to.
  bool Move(qint64 position, bool by_user);
  int Inset() const;

  int minimum_ = 0;
  int maximum_ = kDefaultMaximum;
  int position_ = 0;
  QPixmap track_;
  TrackFit fit_ = TrackFit::kStretch;
  QPixmap thumb_;
  int end_margin_ = 0;
  bool dragging_ = false;
  // Wheel turns of less than one notch (high-resolution wheels and touchpads) add up here.
  int wheel_remainder_ = 0;
};

}  // namespace tarvik::widgets
