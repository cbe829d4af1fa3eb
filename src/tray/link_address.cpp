/*
 * Reads SCREEN/Link from the main skin file, falling back to kDefaultLinkAddress when the key is
 * absent.
 */
#include "tray/link_address.h"

#include "platform/profile_strings.h"

namespace tarvik::tray {

QString ReadLinkAddress(const QString& main_skin_file) {
  return platform::ProfileStrings::ReadString(main_skin_file, u"SCREEN", u"Link",
                                              QString::fromLatin1(kDefaultLinkAddress));
}

}  // namespace tarvik::tray
