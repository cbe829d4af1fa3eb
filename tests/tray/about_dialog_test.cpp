// The About dialog: one at a time, texts from the language section at every opening, the
// skin's link, closing and the help key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "tray/about_dialog.h"
#include "tray_test_support.h"

namespace tarvik::tray {
namespace {

using testing::LanguageFile;
using testing::LanguageFileWithout;
using testing::WaitUntil;

// Counts visible top-level About windows; a second window opened by ShowAbout would raise this to
// 2.
int OpenAboutWindows() {
  int count = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<const AboutWindow*>(widget) != nullptr && widget->isVisible()) ++count;
  }
  return count;
}

// A missing label gives a placeholder, so the comparison fails with a readable value instead of a
// null dereference.
QString LabelText(const QDialog& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(name);
  return label != nullptr ? label->text() : QStringLiteral("<no label>");
}

struct Link {
  QString text;
  QString target;
};

// Loads the label's HTML into a document: the plain text is what the user reads, and the anchor of
// the first fragment of the first block is where a click leads.
Link ShownLink(const QDialog& window) {
  QTextDocument document;
  document.setHtml(LabelText(window, "ABOUT_LINK"));
  return {document.toPlainText(), document.begin().begin().fragment().charFormat().anchorHref()};
}

class AboutDialog : public testing::TrayTest {
 protected:
  // Builds a new CAboutDlg over the given language file, the folder's Main.ini and a test icon,
  // destroying any earlier one.
  CAboutDlg& About(const QString& language_file) {
    about_ = std::make_unique<CAboutDlg>(
        AboutSources{language_file, folder_.File("Main.ini"), LoadIcon()});
    return *about_;
  }
  static QIcon LoadIcon() {
    return QIcon(QPixmap::fromImage(skin::testing::SolidPicture(64, 64, Qt::blue)));
  }
  // Main.ini carries the SCREEN section with the Link key that the dialog shows.
  void WriteLink(const QByteArray& link) const {
    folder_.Write("Main.ini", "[SCREEN]\nMain=main.jpg\nLink=" + link + "\n");
  }
  // Closes the open window with a click on OK and waits until it is gone.
  static bool ClickOk(CAboutDlg& about) {
    auto* ok = about.Window()->findChild<QPushButton*>("CONTROL_OK");
    if (ok == nullptr) return false;
    QTest::mouseClick(ok, Qt::LeftButton);
    return WaitUntil([&] { return about.Window() == nullptr; });
  }

  std::unique_ptr<CAboutDlg> about_;
};

TEST_F(AboutDialog, ASecondShowWhileOpenKeepsTheOneDialog) {
  WriteLink("https://example.com/kb");
  CAboutDlg& about = About(WriteLanguage(LanguageFile("1")));
  EXPECT_EQ(about.Window(), nullptr);
  about.ShowAbout();
  AboutWindow* first = about.Window();
  ASSERT_NE(first, nullptr);
  // The window is modeless and has no parent; showing it again reuses it rather than opening a
  // second one.
  EXPECT_FALSE(first->isModal());
  EXPECT_EQ(first->parent(), nullptr);
  about.ShowAbout();
  EXPECT_EQ(about.Window(), first);
  EXPECT_EQ(OpenAboutWindows(), 1);
}

TEST_F(AboutDialog, ShowsTheLanguageSectionsLinesAndTheSkinsLink) {
  const struct {
    QByteArray language;
    QString title, product, notice;
  } cases[] = {
      {"1", "About", "Product line", "Notice line"},
      {"0", "关于", "产品", "声明"},
  };
  WriteLink("https://example.com/kb");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language.toStdString());
    // Language 1 selects the English lines and 0 the Chinese ones; the link is the same in both.
    CAboutDlg& about = About(WriteLanguage(LanguageFile(c.language)));
    about.ShowAbout();
    const AboutWindow& window = *about.Window();
    EXPECT_EQ(window.windowTitle(), c.title);
    EXPECT_EQ(LabelText(window, "ABOUT_PRODUCT"), c.product);
    EXPECT_EQ(LabelText(window, "ABOUT_NOTICE"), c.notice);
    EXPECT_EQ(ShownLink(window).text, "https://example.com/kb");
    EXPECT_EQ(ShownLink(window).target, "https://example.com/kb");
    // The label opens the link itself, so a click needs no handler.
    EXPECT_TRUE(window.findChild<QLabel*>("ABOUT_LINK")->openExternalLinks());
    EXPECT_FALSE(window.findChild<QLabel*>("ABOUT_ICON")->pixmap().isNull());
  }
}

TEST_F(AboutDialog, MissingKeysGiveBlankLinesAndAMissingLinkTheProgramsAddress) {
  // Without GUANYU_BANQUAN the notice is a single space, and with no link written here the test
  // expects the program's own address.
  CAboutDlg& about = About(WriteLanguage(LanguageFileWithout("1", {"GUANYU_BANQUAN"})));
  about.ShowAbout();
  EXPECT_EQ(LabelText(*about.Window(), "ABOUT_PRODUCT"), "Product line");
  EXPECT_EQ(LabelText(*about.Window(), "ABOUT_NOTICE"), " ");
  EXPECT_EQ(ShownLink(*about.Window()).target, "https://example.org/tarvik/");
  ASSERT_TRUE(ClickOk(about));

  // A language file that does not exist blanks both lines.
  CAboutDlg& no_file = About(folder_.File("nowhere/language.ini"));
  no_file.ShowAbout();
  EXPECT_EQ(LabelText(*no_file.Window(), "ABOUT_PRODUCT"), " ");
  EXPECT_EQ(LabelText(*no_file.Window(), "ABOUT_NOTICE"), " ");
}

TEST_F(AboutDialog, TextsAndLinkAreShownAsWrittenNotAsMarkup) {
  // The ampersand, quotes and tags must come back unchanged as both text and target, so the link
  // is escaped, not passed through as markup.
  const QByteArray link = R"(https://example.com/?a=1&b="<b>x</b>")";
  WriteLink(link);
  const QByteArray file = "[LANGUAGE]\nlanguage=1\n[ENGINSH]\nGUANYU_JIESHAO=<b>bold</b>\n";
  CAboutDlg& about = About(WriteLanguage(file));
  about.ShowAbout();
  const auto* product = about.Window()->findChild<QLabel*>("ABOUT_PRODUCT");
  EXPECT_EQ(product->textFormat(), Qt::PlainText);
  EXPECT_EQ(product->text(), "<b>bold</b>");
  EXPECT_EQ(ShownLink(*about.Window()).text, QString::fromUtf8(link));
  EXPECT_EQ(ShownLink(*about.Window()).target, QString::fromUtf8(link));
}

TEST_F(AboutDialog, OkAndCancelCloseItAndTheNextOpeningReadsTheFileAgain) {
  const QString language = WriteLanguage(LanguageFile("1"));
  CAboutDlg& about = About(language);
  about.ShowAbout();
  ASSERT_TRUE(ClickOk(about));
  EXPECT_EQ(OpenAboutWindows(), 0);

  // Rewriting the file after closing changes the next opening, so the texts are read each time it
  // opens.
  WriteLanguage(LanguageFile("0"));
  about.ShowAbout();
  ASSERT_NE(about.Window(), nullptr);
  EXPECT_EQ(LabelText(*about.Window(), "ABOUT_PRODUCT"), "产品");
  // Escape rejects the dialog like Cancel; Window() turns null only once it has closed, hence the
  // wait.
  QTest::keyClick(about.Window(), Qt::Key_Escape);
  ASSERT_TRUE(WaitUntil([&] { return about.Window() == nullptr; }));

  about.ShowAbout();
  EXPECT_EQ(OpenAboutWindows(), 1);
}

TEST_F(AboutDialog, ClosingItWhenItIsTheOnlyWindowDoesNotEndTheProgram) {
  CAboutDlg& about = About(WriteLanguage(LanguageFile("1")));
  QSignalSpy last_window(qApp, &QGuiApplication::lastWindowClosed);
  // Only a running application loop ends on its last window: close it from inside one.
  QTimer::singleShot(0, qApp, [&] {
    about.ShowAbout();
    // The spy must stay empty after this reject; the queued quit then lets exec return.
    about.Window()->reject();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  });
  QApplication::exec();
  EXPECT_EQ(last_window.size(), 0);
}

TEST_F(AboutDialog, F1AsksForTheHelpPage) {
  CAboutDlg& about = About(WriteLanguage(LanguageFile("1")));
  QSignalSpy help(&about, &CAboutDlg::HelpRequested);
  about.ShowAbout();
  // F1 on the OK button emits HelpRequested once and leaves the dialog open.
  QTest::keyClick(about.Window()->findChild<QPushButton*>("CONTROL_OK"), Qt::Key_F1);
  EXPECT_EQ(help.size(), 1);
  EXPECT_NE(about.Window(), nullptr);
}

TEST(WithoutMnemonicTest, DropsTheMnemonicMark) {
  const struct {
    const char* caption;
    const char* title;
  } cases[] = {
      {"&About", "About"},
      {"关于(&A)", "关于"},
      {"E&xit", "Exit"},
      {"Save && &Quit", "Save & Quit"},
      {" ", ""},
      {"Plain", "Plain"},
      {"Trailing&", "Trailing"},
  };
  // The mark goes whether it is leading, inside or trailing; a doubled && gives a literal &, a
  // parenthesized (&A) vanishes with its brackets, and a lone space gives an empty title.
  for (const auto& c : cases)
    EXPECT_EQ(WithoutMnemonic(QString::fromUtf8(c.caption)), QString::fromUtf8(c.title));
}

}  // namespace
}  // namespace tarvik::tray
