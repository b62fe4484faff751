/*
 * Turns a name sent by a peer into a bare file name, or builds one from the callsign when asked.
 * The second way scans the folder for the call's numbered files and goes one past the highest, so
 * gaps are not filled: with .001 and .005 present the next is .006.
 */
#include "channel/transfer/air_names.h"

#include <algorithm>
#include <cstdio>

#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

constexpr int kHighestNumber = 999;

// The value of an extension made of digits only; -1 otherwise.
int NumberOf(std::string_view extension) {
  if (extension.empty() || extension.size() > 3) return -1;
  int n = 0;
  for (char c : extension) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// "C:\QX\REPORT.BIN" becomes "REPORT.BIN"; a name ending in a separator leaves nothing.
std::string PlainAirName(std::string_view name) {
  const std::size_t cut = name.find_last_of("/\\:");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  return IsPlainName(name) ? std::string(name) : std::string();
}

std::string CallNumberName(const std::string& directory, std::string_view remoteCall) {
  const std::string call = cp437::UpCase(UserBaseCall(remoteCall));
  // A dot in the call is refused, as the number must be the only extension.
  if (!IsPlainName(call, NameKind::kFile) || call.find('.') != std::string::npos) return {};
  int highest = 0;
  dos::SearchRec rec;
  for (int r = dos::FindFirst(directory + "\\" + call + ".*", 0, &rec); r == dos::kOk; r = dos::FindNext(&rec)) {
    const std::size_t dot = rec.name.rfind('.');
    if (dot == std::string::npos) continue;
    // Extensions that are not one to three digits give -1 and so never raise the maximum.
    highest = std::max(highest, NumberOf(std::string_view(rec.name).substr(dot + 1)));
  }
  dos::FindClose(&rec);
  if (highest >= kHighestNumber) return {};
  char extension[16];
  std::snprintf(extension, sizeof extension, ".%03d", highest + 1);
  return call + extension;
}

}  // namespace qx::channel
