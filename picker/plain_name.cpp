#include "picker/plain_name.h"

namespace qx {

bool IsPlainName(std::string_view name, NameKind kind) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  if (kind == NameKind::kCall) {
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
  }
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == ':') return false;
    if (kind == NameKind::kFile && (c == '*' || c == '?')) return false;
  }
  return true;
}

}  // namespace qx
