#include <cstdio>

int main() {
  std::puts("salvo");
  return 0;
}
