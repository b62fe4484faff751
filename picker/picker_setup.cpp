#include "picker/picker_setup.h"

#include "picker/file_names.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx {
namespace {

constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kDirectoryWidth = 40;

std::string& ListDirectory() {
  static std::string dir = "C:\\QX";
  return dir;
}

}  // namespace

void SetPickerListDirectory(std::string dosDirectory) { ListDirectory() = cp437::Cut(dosDirectory, 80); }

const std::string& PickerListDirectory() { return ListDirectory(); }

std::string PickerListFile(const std::string& fileName) {
  return cp437::Cut(WithBackslash(ListDirectory()) + fileName);
}

int FloppyCount() { return dos::DriveRoot('B') ? 2 : 1; }

std::string& RequiredExtension() {
  static std::string ext;
  return ext;
}

std::string& RequiredDirectory() {
  static std::string dir;
  return dir;
}

RestrictionScope::RestrictionScope(std::string extension, std::string directory) {
  RequiredExtension() = cp437::UpCase(cp437::Cut(extension, kExtensionWidth));
  RequiredDirectory() = cp437::UpCase(cp437::Cut(directory, kDirectoryWidth));
}

RestrictionScope::~RestrictionScope() {
  RequiredExtension().clear();
  RequiredDirectory().clear();
}

}  // namespace qx
