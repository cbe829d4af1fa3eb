// The hyperlink: which targets it takes, and that a click or a key opens the target through
// the desktop.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "skin_test_support.h"
#include "url_recorder.h"
#include "widgets/hyperlink.h"

namespace tarvik::widgets {
namespace {

class HyperlinkTest : public skin::testing::ApplicationTest {
 protected:
  HyperlinkTest() { link_.setText(QStringLiteral("example.com")); }

  Hyperlink link_;
};

// Only http, https and mailto targets are taken. Another scheme, no scheme, an empty URL and a
// space in the host are all refused.
TEST_F(HyperlinkTest, TakesOnlyWebAndMailAddresses) {
  const struct {
    const char* target;
    bool taken;
  } cases[] = {
      {"https://example.com/kb?a=1&b=2", true},
      {"http://example.com/", true},
      {"mailto:help@example.com", true},
      {"file:///usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"example.com/kb", false},
      {"", false},
      {"https://exa mple.com/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // Each case starts from a valid target, so a refusal is seen to leave Target empty rather than
    // keep the old one.
    ASSERT_TRUE(link_.SetTarget(QUrl(QStringLiteral("https://example.org/"))));
    EXPECT_EQ(link_.SetTarget(QUrl(QString::fromUtf8(c.target))), c.taken);
    EXPECT_EQ(link_.Target(), c.taken ? QUrl(QString::fromUtf8(c.target)) : QUrl());
  }
}

TEST_F(HyperlinkTest, AClickOrAKeyOpensTheTarget) {
  // The recorder is made for the https scheme and supplies Opened(), the URLs sent to the desktop
  // for it.
  testing::UrlRecorder browser(QStringLiteral("https"));
  const QUrl target(QStringLiteral("https://example.com/kb"));
  ASSERT_TRUE(link_.SetTarget(target));
  EXPECT_EQ(link_.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link_.focusPolicy(), Qt::StrongFocus);
  QSignalSpy activated(&link_, &Hyperlink::Activated);

  // Click, space, Return and keypad Enter each open the target once, and the A key does nothing.
  // That gives four opens and four Activated signals, each carrying the target and true.
  QTest::mouseClick(&link_, Qt::LeftButton);
  QTest::keyClick(&link_, Qt::Key_Space);
  QTest::keyClick(&link_, Qt::Key_Return);
  QTest::keyClick(&link_, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(&link_, Qt::Key_A);
  EXPECT_EQ(browser.Opened(), QList<QUrl>(4, target));
  ASSERT_EQ(activated.size(), 4);
  EXPECT_EQ(activated.at(0).at(0).toUrl(), target);
  EXPECT_TRUE(activated.at(0).at(1).toBool());
}

// The refused file target leaves the link with no target. A click still emits Activated once, with
// false as its second argument, and nothing is opened.
TEST_F(HyperlinkTest, ALinkWithoutATargetOpensNothingAndSaysSo) {
  testing::UrlRecorder browser(QStringLiteral("file"));
  EXPECT_FALSE(link_.SetTarget(QUrl(QStringLiteral("file:///usr/bin/xterm"))));
  QSignalSpy activated(&link_, &Hyperlink::Activated);
  link_.click();
  EXPECT_TRUE(browser.Opened().isEmpty());
  ASSERT_EQ(activated.size(), 1);
  EXPECT_FALSE(activated.at(0).at(1).toBool());
}

}  // namespace
}  // namespace tarvik::widgets
