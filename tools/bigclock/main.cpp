// bigclock: the time of day in big digits.
//
// Output goes out in code page 437, as a caller over the air reads it; on a
// terminal with a UTF-8 locale it is shown in UTF-8 instead. QX_CHARSET
// (cp437 or utf-8) overrides the choice.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "tools/bigclock/big_clock.h"

namespace {

bool WantUtf8() {
  const std::string choice = qx::cp437::UpCase(qx::dos::GetEnv("QX_CHARSET"));
  if (choice == "UTF-8" || choice == "UTF8") return true;
  if (choice == "CP437") return false;
  if (isatty(STDOUT_FILENO) == 0) return false;
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

int main() {
  const qx::platform::DateTime now = qx::platform::TheClock().LocalNow();
  std::string text = qx::bigclock::BigClockText(now.hour, now.minute, now.second);
  if (WantUtf8()) text = qx::cp437::ToUtf8(text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
