// A device library that lacks one of the twelve exports (RequestStatusSetFeature).
#include "quellin/quellin.h"

extern "C" {
// Every export here only returns a fixed value; eleven of them are defined, so the library fails
// to load solely because RequestStatusSetFeature is absent.
int Debug(int) {
  return 0;
}
int Init(int) {
  return 1;
}
int End(void) {
  return 1;
}
int RequestGetDeviceCount(const QuellinUnitSelector*, QuellinCallback, uint32_t, uint32_t,
                          uint32_t*) {
  return 0;
}
int DeleteRequestFromUnitId(uint32_t) {
  return 0;
}
int DeleteRequestFromHandle(QuellinCallback) {
  return 0;
}
int RequestWrite(const QuellinUnitSelector*, QuellinCallback, uint32_t, const uint8_t*, uint32_t,
                 uint32_t, uint32_t*) {
  return 0;
}
int RequestWriteOne(const QuellinUnitSelector*, QuellinCallback, uint32_t, const uint8_t*, uint32_t,
                    uint32_t, uint32_t*) {
  return 0;
}
int RequestStatusWrite(const QuellinUnitSelector*, QuellinCallback, uint32_t, const uint8_t*,
                       uint32_t, uint32_t, uint32_t*) {
  return 0;
}
int RequestStatusGet(const QuellinUnitSelector*, QuellinCallback, uint32_t, uint8_t*, uint32_t,
                     uint32_t, uint32_t*) {
  return 0;
}
// The last defined export; nothing after it adds the missing one.
int RequestAsyncRead(const QuellinUnitSelector*, QuellinCallback, uint32_t, uint32_t, uint32_t*) {
  return 0;
}
}
