// JSON on standard output: one compact object per line, so that scripts can read it line by line.
#pragma once

#include <QJsonObject>

namespace tarvik::ctl {

// Gives kExitOk, or kExitFailed when standard output could not be written.
[[nodiscard]] int PrintJson(const QJsonObject& object);

}  // namespace tarvik::ctl
