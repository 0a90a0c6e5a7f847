// trivial_iostream: prints one line with std::cout and reads nothing; the baseline of peak memory.
#include <iostream>

int main() {
  std::cout << "Tytuly" << std::endl;
  return 0;
}
