/*
 * Connects one backend to the registry of standing requests and the callback dispatcher. The
 * backend calls CollectionsChanged and InputReport; these refresh a locked snapshot of the present
 * collections, replay standing writes to collections that appear, and post device-count changes
 * and input data to the dispatcher. Writes and feature reports from clients go straight to the
 * backend for every collection in the snapshot that matches their selector. Register, Cancel and
 * WriteStanding take change_mutex_, the same lock as CollectionsChanged. Every change of
 * registrations or collections recomputes which collections the backend must read.
 */
#include "library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "diagnostics.h"
#include "selector.h"

namespace quellin {
namespace {

std::string TracePathFromEnvironment() {
  const char* path = std::getenv("QUELLIN_TRACE");
  return path != nullptr ? path : "";
}

}  // namespace

// The dispatcher is given a check that asks the registry whether an id is still registered.
Library::Library(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      dispatcher_([this](uint32_t id) { return registry_.IsRegistered(id); }),
      trace_(TracePathFromEnvironment()) {}

Library::~Library() {
  Stop();
}

bool Library::Start() {
  // Started before the backend, because backend Start already calls CollectionsChanged, which can
  // post.
  dispatcher_.Start();
  if (!backend_->Start(this)) {
    Log(kLogErrors, "the backend cannot be started");
    dispatcher_.Stop();
    return false;
  }
  return true;
}

void Library::Stop() {
  // The backend stops first, so no event posts into a stopped dispatcher.
  if (backend_) backend_->Stop();
  dispatcher_.Stop();
  registry_.Clear();
}

std::vector<Collection> Library::Collections() const {
  std::lock_guard lock(collections_mutex_);
  return collections_;
}

std::vector<Collection> Library::Matching(const QuellinUnitSelector& selector) const {
  std::vector<Collection> matching = Collections();
  std::erase_if(matching, [&](const Collection& c) { return !SelectorMatches(selector, c); });
  return matching;
}

int Library::DeviceCount(const QuellinUnitSelector& selector) const {
  return CountMatchingDevices(selector, Collections());
}

void Library::NoteFailure(const char* what, const Collection& collection,
                          std::span<const uint8_t> report, int error) {
  // For example "write to ff00:0001 failed"; a longer text is cut to fit.
  char where[64];
  std::snprintf(where, sizeof where, "%s %04x:%04x failed", what, collection.usage_page,
                collection.usage);
  const std::string reason = ErrorText(error);
  Log(kLogErrors, "%s: %s", where, reason.c_str());
  trace_.Problem(std::string(where) + " (" + reason + "): " + HexBytes(report));
}

bool Library::Send(const Collection& collection, std::span<const uint8_t> report) {
  // Traced before it goes: the reply may arrive, and be traced by the reader, before the
  // write returns. A write that fails is followed by its "!" line.
  trace_.Report(simkbd::TraceDirection::kToKeyboard, report);
  LogReport("> ", report);
  const Transfer sent = backend_->WriteOutput(collection, report);
  if (!sent.ok()) {
    NoteFailure("write to", collection, report, sent.error);
    return false;
  }
  return true;
}

int Library::Write(const QuellinUnitSelector& selector, std::span<const uint8_t> report,
                   bool first_only) {
  int sent = 0;
  for (const Collection& collection : Matching(selector)) {
    // Only the first matching collection is tried, whether or not the write succeeds, so the
    // result is 0 or 1.
    if (first_only) return Send(collection, report) ? 1 : 0;
    if (Send(collection, report)) ++sent;
  }
  return sent;
}

int Library::WriteStanding(const QuellinUnitSelector& selector, std::span<const uint8_t> report,
                           uint32_t& id) {
  // The write is registered under change_mutex_ before it is sent. A collection appearing at the
  // same time is then either already in the snapshot, or it gets the write when its
  // CollectionsChanged replays standing writes.
  std::lock_guard lock(change_mutex_);
  id = registry_.AddStandingWrite(selector, {report.begin(), report.end()});
  return Write(selector, report, false);
}

int Library::SendFeature(const QuellinUnitSelector& selector, std::span<const uint8_t> report) {
  int sent = 0;
  for (const Collection& collection : Matching(selector)) {
    trace_.Report(simkbd::TraceDirection::kToKeyboard, report);
    LogReport("> feature ", report);
    const Transfer sent_now = backend_->SendFeature(collection, report);
    if (!sent_now.ok()) {
      NoteFailure("feature report to", collection, report, sent_now.error);
      continue;
    }
    ++sent;
  }
  return sent;
}

int Library::GetFeature(const QuellinUnitSelector& selector, std::span<uint8_t> report) {
  const std::vector<Collection> matching = Matching(selector);
  if (matching.empty() || report.empty()) return 0;
  // Kept before the call, because the backend overwrites the buffer; on failure only this byte is
  // traced.
  const uint8_t report_id = report[0];
  const Transfer got = backend_->GetFeature(matching.front(), report);
  if (!got.ok()) {
    NoteFailure("feature report from", matching.front(), {&report_id, 1}, got.error);
    return 0;
  }
  if (got.bytes <= 0) return 0;
  const auto received =
      report.first(std::min<std::size_t>(static_cast<std::size_t>(got.bytes), report.size()));
  trace_.Report(simkbd::TraceDirection::kFromKeyboard, received);
  LogReport("< feature ", received);
  return static_cast<int>(received.size());
}

uint32_t Library::Register(const QuellinUnitSelector& selector, QuellinCallback callback,
                           uint32_t tag) {
  std::lock_guard lock(change_mutex_);
  // The current count is stored as the baseline, so the callback hears only of later changes.
  const uint32_t id = registry_.AddRegistration(selector, callback, tag, DeviceCount(selector));
  UpdateInputInterest();
  return id;
}

bool Library::Cancel(uint32_t id) {
  {
    std::lock_guard lock(change_mutex_);
    if (!registry_.Remove(id)) return false;
    UpdateInputInterest();
  }
  // Not under change_mutex_: the callback waited for may itself register or cancel.
  dispatcher_.Forget({&id, 1});
  return true;
}

int Library::CancelCallback(QuellinCallback callback) {
  std::vector<uint32_t> removed;
  {
    std::lock_guard lock(change_mutex_);
    removed = registry_.RemoveByCallback(callback);
    if (removed.empty()) return 0;
    UpdateInputInterest();
  }
  dispatcher_.Forget(removed);
  return static_cast<int>(removed.size());
}

void Library::UpdateInputInterest() {
  std::vector<Collection> wanted;
  // Called with change_mutex_ held. A collection is read as long as any registration's selector
  // matches it.
  const std::vector<Registration> registrations = registry_.Registrations();
  for (const Collection& collection : Collections()) {
    if (std::any_of(registrations.begin(), registrations.end(), [&](const Registration& r) {
          return SelectorMatches(r.selector, collection);
        })) {
      wanted.push_back(collection);
    }
  }
  backend_->SetInputInterest(std::move(wanted));
}

void Library::CollectionsChanged(std::vector<Collection> collections) {
  std::lock_guard lock(change_mutex_);
  std::vector<Collection> appeared;
  {
    // The inner lock ends before Collections(), which takes collections_mutex_ again.
    std::lock_guard collections_lock(collections_mutex_);
    for (const Collection& c : collections) {
      if (std::find(collections_.begin(), collections_.end(), c) == collections_.end()) {
        appeared.push_back(c);
      }
    }
    collections_ = std::move(collections);
  }
  Log(kLogReports, "%zu collections present, %zu new", Collections().size(), appeared.size());

  // Standing writes reach a collection that comes (back) before anyone hears of it.
  for (const StandingWrite& write : registry_.StandingWrites()) {
    for (const Collection& collection : appeared) {
      // These sends go out before any count change is posted; a failure is logged and not retried.
      if (SelectorMatches(write.selector, collection)) Send(collection, write.data);
    }
  }
  const std::vector<Collection> now = Collections();
  for (const Registration& r : registry_.Registrations()) {
    const int count = CountMatchingDevices(r.selector, now);
    // ExchangeCount gives the previous count. A change is posted only when there was one and it
    // differs: an unplug taking it from 1 to 0 posts 0.
    const std::optional<int> before = registry_.ExchangeCount(r.id, count);
    if (before && *before != count) {
      dispatcher_.Post(
          {r.id, r.callback, r.tag, QUELLIN_KIND_DEVICE_COUNT, static_cast<uint32_t>(count), {}});
    }
  }
  UpdateInputInterest();
}

void Library::InputReport(const Collection& collection, std::span<const uint8_t> report) {
  trace_.Report(simkbd::TraceDirection::kFromKeyboard, report);
  LogReport("< ", report);
  // Called from the backend's thread without change_mutex_; every matching registration gets its
  // own copy of the bytes.
  for (const Registration& r : registry_.Registrations()) {
    if (!SelectorMatches(r.selector, collection)) continue;
    dispatcher_.Post(
        {r.id, r.callback, r.tag, QUELLIN_KIND_DATA, 0, {report.begin(), report.end()}});
  }
}

}  // namespace quellin
