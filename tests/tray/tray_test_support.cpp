/*
 * Supplies the tray tests' language-file text and their event-loop wait. LanguageFileWithout
 * writes a LANGUAGE section naming the choice, then two sections with the keys in kEntries order,
 * leaving out the missing keys in both. LanguageFile is the same with nothing left out.
 */
#include "tray_test_support.h"

#include <QTest>

namespace tarvik::tray::testing {
namespace {

struct Entry {
  const char* key;
  const char* english;
  const char* chinese;
};

constexpr Entry kEntries[] = {
    {"MENU_1", "&Import...", "导入(&I)..."},   {"MENU_2", "&Export...", "导出(&E)..."},
    {"MENU_3", "&About", "关于(&A)"},          {"MENU_4", "E&xit", "退出(&X)"},
    {"MENU_11", "&Open", "打开(&O)"},          {"MENU_22", "&About", "关于(&A)"},
    {"MENU_33", "E&xit", "退出(&X)"},          {"GUANYU_JIESHAO", "Product line", "产品"},
    {"GUANYU_BANQUAN", "Notice line", "声明"},
};

}  // namespace

QByteArray LanguageFile(const QByteArray& language) {
  return LanguageFileWithout(language, {});
}

QByteArray LanguageFileWithout(const QByteArray& language, const QList<QByteArray>& missing) {
  QByteArray english = "[ENGINSH]\n";
  QByteArray chinese = "[CHINESE]\n";
  for (const Entry& entry : kEntries) {
    if (missing.contains(entry.key)) continue;
    english += QByteArray(entry.key) + '=' + entry.english + '\n';
    chinese += QByteArray(entry.key) + '=' + entry.chinese + '\n';
  }
  return "[LANGUAGE]\nlanguage=" + language + '\n' + english + chinese;
}

bool WaitUntil(const std::function<bool()>& condition) {
  // Runs events until the condition holds, or gives up after 10000 ms and returns false, which the
  // callers assert on.
  return QTest::qWaitFor(condition, 10000);
}

}  // namespace tarvik::tray::testing
