#include "picker/plain_name.h"

namespace qx {

bool IsPlainName(std::string_view name, NameKind kind) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == ':') return false;
    if (kind == NameKind::kFile && (c == '*' || c == '?')) return false;
  }
  return true;
}

}  // namespace qx
