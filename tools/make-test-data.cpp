// make-test-data DIR: writes the stand-in data set (models, pictures, sounds
// and an empty Save/ folder) under every file name the game loads.
#include <cstdio>
#include <string>

#include "tools/testdata/generate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-test-data DIR\n");
    return 2;
  }
  std::string failed;
  if (!testdata::generate(argv[1], &failed)) {
    std::fprintf(stderr, "make-test-data: cannot write %s under %s\n", failed.c_str(), argv[1]);
    return 1;
  }
  return 0;
}
