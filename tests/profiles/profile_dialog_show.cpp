// Shows the profile dialog with the keyboard on profile 1 and an added profile file, until it
// is closed or the process is ended. For looking at the dialog on a desktop and taking its
// picture. Nothing it does reaches a keyboard; its files go to a temporary folder, or to the
// documents folder given as the first argument.
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <utility>

#include "platform/app_settings.h"
#include "profiles/profile_dialog.h"
#include "support/recording_prompter.h"
#include "text/language_texts.h"

namespace {

using namespace tarvik;

// Answers Add with one file name in the data folder, then cancels.
class OneFileChooser final : public platform::FileChooser {
 public:
  explicit OneFileChooser(QString path) : path_(std::move(path)) {}
  std::optional<QString> ChooseFileToOpen(const QString&) override { return Next(); }
  std::optional<QString> ChooseFileToSave(const QString&) override { return Next(); }

 private:
  std::optional<QString> Next() { return std::exchange(path_, std::optional<QString>()); }
  std::optional<QString> path_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString skins = QStringLiteral(TARVIK_SKINS_DIR);
  text::LoadLanguageTexts(skins + QStringLiteral("/language.ini"));
  QTemporaryDir temporary;
  if (!temporary.isValid()) return 1;
  const QString documents = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
  const QString data_folder = documents + QStringLiteral("/Tarvik_Q7M");

  testing::RecordingPrompter prompter;
  OneFileChooser chooser(data_folder + QStringLiteral("/Racing.tvk"));
  platform::AppSettings settings(QStringLiteral("profile_dialog_show"));
  profiles::CTarvik_DlgProfile::Context context{skins + QStringLiteral("/Profile.ini"),
                                                skins,
                                                data_folder,
                                                &prompter,
                                                &chooser,
                                                &settings,
                                                [] { return 1; },
                                                [](int) {},
                                                [] {},
                                                [] {},
                                                {}};
  auto dialog = profiles::CTarvik_DlgProfile::Create(context, nullptr);
  if (dialog == nullptr || !dialog->Open()) return 1;
  // The added file, as the user's Add would list it.
  QMetaObject::invokeMethod(dialog->findChild<QAbstractButton*>(QStringLiteral("FUNC_ADD")),
                            "click", Qt::QueuedConnection);
  QObject::connect(dialog.get(), &QDialog::finished, &app, &QApplication::quit);
  return QApplication::exec();
}
