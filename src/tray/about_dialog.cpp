/*
 * Builds the About window from a fresh read of the language and main skin files, and keeps at most
 * one open through CAboutDlg. AboutWindow shows the icon, a bold product line, the notice line and
 * the link above OK, and forwards a bare F1 as HelpRequested. CAboutDlg tracks the window with a
 * QPointer, which turns null once the window deletes itself, so the next ShowAbout builds it and
 * reads its texts again.
 */
#include "tray/about_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "text/language_texts.h"
#include "tray/link_address.h"

namespace tarvik::tray {
namespace {

// Side in pixels of the square pixmap taken from the program icon for the dialog's left column.
constexpr int kIconSide = 64;

QLabel* TextLine(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Language texts are shown as written, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(text);
  return label;
}

QLabel* LinkLine(const QString& address, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("ABOUT_LINK"));
  label->setTextFormat(Qt::RichText);
  // Rich text is needed for the anchor; escaping makes a '<' or '&' from the skin file show
  // literally, and the escaped address is both the link target and its visible text.
  const QString escaped = address.toHtmlEscaped();
  label->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped));
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // Activating the link hands the address to the desktop's URL handler instead of emitting a
  // signal.
  label->setOpenExternalLinks(true);
  return label;
}

}  // namespace

// The bracketed form goes first, then each single '&': "关于(&A)" loses "(&A)" and gives "关于";
// "A&&B" gives "A&B"; a lone trailing '&' is dropped. Trimming removes the space left by "Open
// (&O)".
QString WithoutMnemonic(const QString& caption) {
  static const QRegularExpression kBracketed(QStringLiteral("\\(&[^&]\\)"));
  QString text = caption;
  text.remove(kBracketed);
  QString title;
  title.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != u'&') {
      title.append(text.at(i));
    } else if (i + 1 < text.size() && text.at(i + 1) == u'&') {
      title.append(u'&');
      ++i;
    }
  }
  return title.trimmed();
}

AboutWindow::AboutWindow(const AboutSources& sources) {
  setObjectName(QStringLiteral("ABOUT_DIALOG"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The program lives on in the notification area: closing About must never end it, even
  // when it was the only window shown.
  setAttribute(Qt::WA_QuitOnClose, false);
  setModal(false);
  const QString& language = sources.language_file;
  // The tray menu's About caption is used as the title, so the title and that menu item read the
  // same key.
  setWindowTitle(WithoutMnemonic(text::ReadLanguageText(language, "MENU_22")));
  setWindowIcon(sources.program_icon);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ABOUT_ICON"));
  icon->setPixmap(sources.program_icon.pixmap(kIconSide, kIconSide));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  auto* product = TextLine(QStringLiteral("ABOUT_PRODUCT"),
                           text::ReadLanguageText(language, "GUANYU_JIESHAO"), this);
  QFont bold = product->font();
  bold.setBold(true);
  product->setFont(bold);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(8);
  lines->addWidget(product);
  lines->addWidget(TextLine(QStringLiteral("ABOUT_NOTICE"),
                            text::ReadLanguageText(language, "GUANYU_BANQUAN"), this));
  lines->addWidget(LinkLine(ReadLinkAddress(sources.main_skin_file), this));
  lines->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(16);
  top->addLayout(lines, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CONTROL_OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  setMinimumWidth(380);
}

// Only F1 without modifiers is taken; Escape, Enter and other keys keep QDialog's handling.
void AboutWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    emit HelpRequested();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

CAboutDlg::CAboutDlg(AboutSources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

// The window has no parent, so it is deleted here if it is still open; once it has closed itself
// the QPointer is null and deleting null does nothing.
CAboutDlg::~CAboutDlg() {
  delete window_.data();
}

void CAboutDlg::ShowAbout() {
  // An open window is raised, not rebuilt, so its texts stay as they were read when it opened.
  if (window_) {
    window_->raise();
    window_->activateWindow();
    return;
  }
  window_ = new AboutWindow(sources_);
  // Signal-to-signal connection: F1 reaches this object's listeners without them knowing the
  // window.
  connect(window_, &AboutWindow::HelpRequested, this, &CAboutDlg::HelpRequested);
  window_->show();
}

}  // namespace tarvik::tray
