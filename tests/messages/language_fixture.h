// Helpers for compiling small language sources in tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "messages/language_compiler.h"
#include "messages/message_catalog.h"

namespace qx::testing {

// The 57 entries of block 99, each text naming its place ("fixed 3").
inline std::string Block99Source() {
  std::string source;
  for (int n = 1; n <= 6; ++n) source += "fixed " + std::to_string(n) + " = fixed " + std::to_string(n) + "\n";
  for (int n = 0; n <= 15; ++n) source += "linkstate " + std::to_string(n) + " = state " + std::to_string(n) + "\n";
  for (int n = 0; n <= 21; ++n) source += "format " + std::to_string(n) + " = format " + std::to_string(n) + "\n";
  for (int n = 1; n <= 13; ++n) source += "tone " + std::to_string(n) + " = " + std::to_string(0x80 + n) + " 2 128\n";
  return source;
}

// Compiles `items` with a complete block 99 after them.
inline std::string CompileOrFail(const std::string& items) {
  std::string bytes, error;
  EXPECT_TRUE(CompileLanguage(items + "\n" + Block99Source(), &bytes, &error)) << error;
  return bytes;
}

// The station's English texts, compiled from the source tree, as the open
// catalog.
inline void OpenEnglish() {
  const char* source = std::getenv("QX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/data/language/english.lngsrc");
  std::stringstream text;
  text << in.rdbuf();
  std::string bytes, error;
  ASSERT_TRUE(CompileLanguage(text.str(), &bytes, &error)) << error;
  ASSERT_EQ(TheCatalog().OpenBytes(bytes), MessageCatalog::kOpened);
}

}  // namespace qx::testing
