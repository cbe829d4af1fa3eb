// instance_probe FOLDER: claims the single instance in FOLDER and prints "first", "other" or
// "unusable: <reason>". As the first instance it then serves until killed, printing
// "handover <message> <wparam>" (hex) for each record it takes.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "app/single_instance.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: instance_probe FOLDER\n");
    return 2;
  }
  tarvik::app::SingleInstance instance(arguments[1]);
  QObject::connect(&instance, &tarvik::app::SingleInstance::HandOverReceived,
                   [](quint32 message, quint32 wparam) {
                     std::printf("handover %x %x\n", message, wparam);
                     std::fflush(stdout);
                   });
  switch (instance.TryClaim()) {
    case tarvik::app::SingleInstance::Claim::kFirst:
      std::printf("first\n");
      std::fflush(stdout);
      return QCoreApplication::exec();
    case tarvik::app::SingleInstance::Claim::kOtherRunning:
      std::printf("other\n");
      return 0;
    case tarvik::app::SingleInstance::Claim::kUnusable:
      std::printf("unusable: %s\n", qPrintable(instance.Error()));
      return 1;
  }
  return 1;
}
