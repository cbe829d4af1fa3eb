// A line of text that opens a web address: link-coloured and underlined, with a hand cursor.
// A click, or Space, Enter or Return while it has the focus, opens the target in the desktop's
// browser.
#pragma once

#include <QAbstractButton>
#include <QUrl>

namespace tarvik::widgets {

class Hyperlink : public QAbstractButton {
  Q_OBJECT

 public:
  explicit Hyperlink(QWidget* parent = nullptr);

  // Only absolute http, https and mailto addresses are taken: the address may come from a skin
  // file, and a link must not start programs or open local files. Anything else is refused,
  // leaves no target and returns false.
  [[nodiscard]] bool SetTarget(const QUrl& target);
  QUrl Target() const { return target_; }
  [[nodiscard]] static bool IsOpenable(const QUrl& target);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  // The link was activated and its target handed to the desktop (opened true), or there was
  // no target or the desktop could not open it (opened false).
  void Activated(const QUrl& target, bool opened);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Open();

  QUrl target_;
};

}  // namespace tarvik::widgets
