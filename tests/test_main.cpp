// The main of every test program: the tests find the source tree and the
// build tree through QX_SOURCE_DIR and QX_BINARY_DIR, set here from the build
// when the environment does not name them, so a test program runs the same
// under ctest and by hand.
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  setenv("QX_SOURCE_DIR", QX_TEST_SOURCE_DIR, 0);
  setenv("QX_BINARY_DIR", QX_TEST_BINARY_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
