// Helpers of the tray tests: a language file with both sections and the application.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "skin_test_support.h"

namespace tarvik::tray::testing {

// Every key the menus and the About dialog read, in both sections, with the language choice
// given as the text of LANGUAGE/language.
QByteArray LanguageFile(const QByteArray& language);
// The same without the keys named in missing (in both sections).
QByteArray LanguageFileWithout(const QByteArray& language, const QList<QByteArray>& missing);

class TrayTest : public skin::testing::ApplicationTest {
 protected:
  QString WriteLanguage(const QByteArray& bytes) const {
    folder_.Write(QStringLiteral("language.ini"), bytes);
    return folder_.File(QStringLiteral("language.ini"));
  }
  skin::testing::SkinFolder folder_;
};

// Runs the event loop until the condition holds (true) or a generous ceiling passes (false).
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition);

}  // namespace tarvik::tray::testing
