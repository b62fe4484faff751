#!/bin/sh
# Builds and runs every test: the unit, integration and end-to-end tests
# under AddressSanitizer and UndefinedBehaviorSanitizer (g++), the optimised
# build warning-free, then every fuzz target briefly (clang, which also checks
# that clang builds it cleanly).
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DQX_SANITIZE=ON -DQX_WERROR=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600 -LE interop
# The real radio path runs at its real rate, alone, so that a loaded
# machine does not stretch its timing.
ctest --test-dir build-test --output-on-failure --timeout 600 -L interop

# The optimised build the run command makes must be warning-free too (g++
# warns about some things only when it optimises).
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DQX_WERROR=ON -DQX_TESTS=OFF
cmake --build build-release -j "$jobs"
# Its Debian package, unpacked and started as a user starts it.
sh tests/install/package_test.sh build-release

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DQX_FUZZ=ON -DQX_WERROR=ON \
  -DQX_TESTS=OFF -DQX_BENCH=OFF
cmake --build build-fuzz -j "$jobs"
scripts/fuzz.sh "${QX_FUZZ_SECONDS:-10}"
echo "all tests passed"
