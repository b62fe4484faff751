/*
 * Builds the progress text of a transfer from the user record and the time passed since its start.
 * A text receive gets only its padded byte count; the other kinds get position, size and
 * percentage, followed by speed and time left, which a 7plus capture leaves blank because it
 * counts lines. Digits gives the numbers their fixed width.
 */
#include "channel/transfer_progress.h"

#include <algorithm>
#include <cmath>

namespace qx::channel {
namespace {

constexpr std::uint8_t kTextReceive = 0;
constexpr std::uint8_t kSevenPlus = 6;
constexpr char kFiller = '\xFA';
constexpr const char* kSeparator = " \xB3 ";

std::int64_t Rounded(double v) { return static_cast<std::int64_t>(std::llround(v)); }

}  // namespace

std::string Digits(std::int64_t n, int columns, bool zeros) {
  std::string text = std::to_string(n);
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 0));
  if (text.size() > width) return text.substr(0, width);
  return std::string(width - text.size(), zeros ? '0' : ' ') + text;
}

std::string TransferProgress(const UserRecord& user, platform::DosDateTime now) {
  if (user.filetype == kTextReceive) {
    std::string text = std::to_string(user.filepos);
    if (text.size() < kProgressWidth) text.append(kProgressWidth - text.size(), kFiller);
    return text;
  }
  const bool sevenPlus = user.filetype == kSevenPlus;
  std::string text = Digits(user.filepos, 8) + "/" + Digits(user.Filesize, 8);
  if (sevenPlus) text += " lines";
  const std::int64_t percent = user.Filesize > 0 ? Rounded(100.0 * user.filepos / user.Filesize) : 0;
  text += Digits(percent, 2) + "%" + kSeparator;
  // The word " lines" took 6 columns; these 10 blanks make up the 16 of speed and time left, so
  // both forms are equally long.
  if (sevenPlus) return text + std::string(10, ' ');
  // A transfer that started this second, or a clock set back, has no speed
  // yet; nothing is divided by it.
  const std::int32_t seconds = platform::DurationSeconds(user.transferStart, now);
  const std::int64_t speed = seconds > 0 ? Rounded(user.filepos / (seconds / 60.0)) : 0;
  // Speed is per minute, so this is minutes, shown as hours and minutes: 300000 bytes left at 4000
  // cpm are 75, printed as " 1:15".
  const std::int64_t left = speed > 0 ? std::max<std::int64_t>(0, user.Filesize - user.filepos) / speed : 0;
  text += Digits(speed, 5) + "cpm" + kSeparator + Digits(left / 60, 2) + ":" + Digits(left % 60, 2);
  return text;
}

}  // namespace qx::channel
