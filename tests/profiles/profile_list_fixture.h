// The profile list's surroundings for tests: a data folder of its own, a chooser that answers
// from a script and notes the names it was offered, a recording prompter, real application
// settings under a name of the test's own, and the main window's requests noted in order.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <deque>
#include <string>
#include <vector>

#include "platform/app_settings.h"
#include "platform/file_chooser.h"
#include "profiles/profile_list.h"
#include "support/recording_prompter.h"
#include "text/language_texts.h"

namespace tarvik::profiles::testing {

class ScriptedChooser final : public platform::FileChooser {
 public:
  std::optional<QString> ChooseFileToOpen(const QString& initial_name) override {
    offered.push_back(initial_name);
    return Next();
  }
  std::optional<QString> ChooseFileToSave(const QString& initial_name) override {
    offered.push_back(initial_name);
    return Next();
  }
  // An empty answer, or none left, cancels.
  std::deque<QString> answers;
  std::vector<QString> offered;

 private:
  std::optional<QString> Next() {
    if (answers.empty()) return std::nullopt;
    const QString answer = answers.front();
    answers.pop_front();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
  }
};

class ProfileListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    text::ResetLanguageTexts();
    ASSERT_TRUE(folder_.isValid());
  }

  ProfileList::Context ListContext() {
    return {data_folder_,
            &prompter_,
            &chooser_,
            &settings_,
            [this](int profile) { requests_.push_back("select " + std::to_string(profile)); },
            [this] { requests_.push_back("reload"); },
            [this] { requests_.push_back("scene button"); }};
  }

  QString DataFile(const QString& name) const { return data_folder_ + u'/' + name; }
  QString WorkingFile() const { return DataFile(QStringLiteral("$Profile0")); }
  QString Setting(int number) const {
    return settings_.Read(platform::ProfileSettingKey(number), QStringLiteral("<none>"));
  }
  // Where the settings are stored, so a test can stand in their way.
  QString SettingsFile() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvik_Morlen/") + settings_.Application() + QStringLiteral(".conf");
  }

  static std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "_" + info->name();
  }

  QTemporaryDir folder_;
  const QString data_folder_ = folder_.filePath(QStringLiteral("Tarvik_Q7M"));
  tarvik::testing::RecordingPrompter prompter_;
  ScriptedChooser chooser_;
  platform::AppSettings settings_{QString::fromStdString(TestName())};
  std::vector<std::string> requests_;
};

}  // namespace tarvik::profiles::testing
