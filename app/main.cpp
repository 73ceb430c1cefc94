#include <cstdio>

int main() {
  std::fputs("bombclear: nothing to run yet\n", stderr);
  return 0;
}
