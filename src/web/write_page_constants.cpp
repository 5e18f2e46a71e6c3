// Writes page_constants.js for the browser build, which builds this for
// the browser and runs it under Node: the layouts are then the browser
// target's own.
#include <cstdio>
#include <string>

#include "web/page_constants.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_page_constants OUT.js\n");
    return 2;
  }
  const std::string js = vs::PageConstantsScript();
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f || std::fputs(js.c_str(), f) < 0 || std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
