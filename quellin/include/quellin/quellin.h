/* libQuellin: the device service library through which Tarvik reaches the keyboard.
 *
 * The program loads the library at run time from its own folder and resolves all twelve
 * exports below by name; a library that lacks one is unusable. Every call is checked: the
 * caller passes a check value computed over the call's arguments with the library's access
 * table (quellin/check_value.h), and a call whose value is wrong fails (returns 0) and does
 * nothing.
 *
 * Backends, chosen by the environment when Init runs:
 *   QUELLIN_BACKEND=hid   (default) real keyboards through hidapi's hidraw backend
 *   QUELLIN_BACKEND=sim   the simulated keyboard's socket, QUELLIN_SIM_SOCKET
 *                         (default $XDG_RUNTIME_DIR/tarvik-simkbd.sock)
 *   any other value       Init fails (returns 0)
 * QUELLIN_TRACE=FILE appends every report sent and received to FILE, one a line:
 *   "> " (to the keyboard) or "< " (from it), then the bytes as lowercase hex pairs separated
 *   by single spaces.
 * A transfer that failed gets a line of its own that starts with "! ", so that readers of
 * report lines skip it: what failed, the collection, the system's reason and the report, e.g.
 *   ! write to ff1c:0092 failed (No such device): 04 2f 00 03 ...
 * Nothing else starts with "! " or is written without one of the three marks.
 *
 * Callbacks run on one thread of the library, one at a time, in the order the events
 * happened. A callback may call into the library; End and Init called from a callback do
 * nothing (see there).
 *
 * Cancelling and callbacks. When DeleteRequestFromUnitId, DeleteRequestFromHandle or End
 * returns on any other thread than the callback thread, no callback of a cancelled
 * registration is running and none will run: a callback that was running has returned, and
 * notifications still queued for it are dropped. So a caller may free what its callback uses
 * as soon as the cancel returns. The cancel waits for that callback, so the caller must not
 * hold anything the callback waits for.
 * On the callback thread a cancel cannot wait (the callback running is the caller itself):
 * it returns at once, no notification of the cancelled registration is delivered after it,
 * and the calling callback runs on until it returns. A callback that cancels another
 * registration gets the full guarantee, since only one callback runs at a time.
 */
#ifndef QUELLIN_QUELLIN_H
#define QUELLIN_QUELLIN_H

#include <stdint.h>

#ifdef _WIN32
#define QUELLIN_CALL __stdcall
#else
#define QUELLIN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Selects the collections ("units") a call addresses. 16 bytes:
 *   0  u32 flags        QUELLIN_MATCH_ALL: match vendor, product, usage page and usage
 *   4  u16 vendor id
 *   6  u16 product id
 *   8  u16 usage page
 *  10  u16 usage
 *  12  u32 reserved, 0
 */
typedef struct QuellinUnitSelector {
  uint32_t flags;
  uint16_t vendor_id;
  uint16_t product_id;
  uint16_t usage_page;
  uint16_t usage;
  uint32_t reserved;
} QuellinUnitSelector;

#define QUELLIN_MATCH_VENDOR 0x1u
#define QUELLIN_MATCH_PRODUCT 0x2u
#define QUELLIN_MATCH_USAGE_PAGE 0x4u
#define QUELLIN_MATCH_USAGE 0x8u
#define QUELLIN_MATCH_ALL 0xFu

#define QUELLIN_KIND_DEVICE_COUNT 0u /* the number of matching devices changed */
#define QUELLIN_KIND_DATA 1u         /* an input report arrived */

/* The layout of the three notification records is fixed, as in the library's 32-bit form,
 * except that pointers are native; pack(4) keeps the report pointer of the buffer record at
 * offset 28. */
#pragma pack(push, 4)

/* Describes the report that caused a kind-1 notification.
 *   0  u32 length of the report in bytes
 *   4  u32 reserved[6]
 *  28  pointer to the received report (report id first)
 */
typedef struct QuellinBufferRecord {
  uint32_t length;
  uint32_t reserved[6];
  const uint8_t* report;
} QuellinBufferRecord;

/* The registration a notification belongs to.
 *   0  u32 tag given when registering
 *   4  u32 count: kind 1, bytes in the report; kind 0, matching devices present now
 *   8  pointer to the report's bytes (kind 1), else null
 *  16  pointer to the buffer record (kind 1), else null
 */
typedef struct QuellinRequestRecord {
  uint32_t tag;
  uint32_t count;
  const uint8_t* data;
  const QuellinBufferRecord* buffer;
} QuellinRequestRecord;

/*   0  u32 kind (QUELLIN_KIND_*)
 *   8  pointer to the request record
 * Valid only during the callback.
 */
typedef struct QuellinNotification {
  uint32_t kind;
  uint32_t reserved;
  const QuellinRequestRecord* request;
} QuellinNotification;

#pragma pack(pop)

/* Runs on the library's callback thread; returns 1. */
typedef int(QUELLIN_CALL* QuellinCallback)(const QuellinNotification* notification);

/* Sets the library's diagnostics on standard error (0 off, 1 errors, 2 every report).
 * Returns the previous level. */
int QUELLIN_CALL Debug(int level);

/* Starts the library with the backend chosen by QUELLIN_BACKEND. flags must be 0.
 * Returns > 0 on success, 0 when the backend cannot be used. A second call returns > 0
 * without restarting. From a callback it starts nothing: > 0 while the library runs, else 0. */
int QUELLIN_CALL Init(int flags);

/* Cancels every registration and stops the library's threads. It returns once no callback
 * runs and none will (a running callback has returned first). Returns 1. From a callback it
 * cannot wait for the callback thread, so it does nothing and returns 0. */
int QUELLIN_CALL End(void);

/* Returns the number of devices with a collection matching the selector (0 = none).
 * callback and tag must be 0; id_out may be null. Check value over selector, callback, tag. */
int QUELLIN_CALL RequestGetDeviceCount(const QuellinUnitSelector* selector,
                                       QuellinCallback callback, uint32_t tag, uint32_t check,
                                       uint32_t* id_out);

/* Cancels the registration or standing status write that returned id. Id 0 is accepted and
 * does nothing. Returns 1 when one was cancelled, else 0. Unchecked: it only ever removes.
 * Waits for a running callback of the registration, as described at the top. */
int QUELLIN_CALL DeleteRequestFromUnitId(uint32_t id);

/* Cancels every registration whose callback is the given one. Returns how many. Waits for a
 * running callback of them, as described at the top. */
int QUELLIN_CALL DeleteRequestFromHandle(QuellinCallback callback);

/* Sends data (at most 64 bytes, report id first) as an output report to every matching
 * collection. Returns the number of collections it was sent to, 0 on failure. */
int QUELLIN_CALL RequestWrite(const QuellinUnitSelector* selector, QuellinCallback callback,
                              uint32_t tag, const uint8_t* data, uint32_t length, uint32_t check,
                              uint32_t* id_out);

/* Sends data (at most 64 bytes, report id first) as one output report to the first matching
 * collection. Returns > 0 when sent, 0 when no device matched, the write failed or the check
 * value is wrong. */
int QUELLIN_CALL RequestWriteOne(const QuellinUnitSelector* selector, QuellinCallback callback,
                                 uint32_t tag, const uint8_t* data, uint32_t length, uint32_t check,
                                 uint32_t* id_out);

/* Standing status write: sends data (at most 64 bytes, report id first) as an output report
 * to every matching collection now, and again to every matching collection that appears
 * later, until cancelled by its id. Returns the number sent now; *id_out gets the id. */
int QUELLIN_CALL RequestStatusWrite(const QuellinUnitSelector* selector, QuellinCallback callback,
                                    uint32_t tag, const uint8_t* data, uint32_t length,
                                    uint32_t check, uint32_t* id_out);

/* Reads a feature report from the first matching collection: data[0] holds the report id on
 * entry, the report on return. Returns the number of bytes read, 0 on failure. The check
 * value covers selector, callback, tag and data[0]. */
int QUELLIN_CALL RequestStatusGet(const QuellinUnitSelector* selector, QuellinCallback callback,
                                  uint32_t tag, uint8_t* data, uint32_t length, uint32_t check,
                                  uint32_t* id_out);

/* Standing registration: every input report of a matching collection (kind 1) and every
 * change of the number of matching devices (kind 0) reaches the callback under tag, until
 * cancelled by the id written to *id_out. Returns 1, or 0 on failure. */
int QUELLIN_CALL RequestAsyncRead(const QuellinUnitSelector* selector, QuellinCallback callback,
                                  uint32_t tag, uint32_t check, uint32_t* id_out);

/* Sends data (report id first) as a feature report to every matching collection. Returns the
 * number of collections it was sent to, 0 on failure. */
int QUELLIN_CALL RequestStatusSetFeature(const QuellinUnitSelector* selector,
                                         QuellinCallback callback, uint32_t tag,
                                         const uint8_t* data, uint32_t length, uint32_t check,
                                         uint32_t* id_out);

#ifdef __cplusplus
}
#endif

#endif /* QUELLIN_QUELLIN_H */
