/*
 * Writes an object to standard output as one compact JSON line and reports through the exit code
 * whether flushing it succeeded.
 */
#include "json_output.h"

#include <QJsonDocument>
#include <cstdio>

#include "cli_output.h"

namespace tarvik::ctl {

int PrintJson(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputs("\n", stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace tarvik::ctl
