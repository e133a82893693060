// A child process with a known fault, built only with the sanitizers: "ubsan" overflows
// a signed integer, "asan" reads past a heap block. The canary test runs it to prove
// that a child's report fails the run.

#include <climits>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "ubsan") == 0) {
    volatile int largest = INT_MAX;
    volatile int beyond = largest + argc;  // signed overflow
    return beyond == 0 ? 1 : 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "asan") == 0) {
    int* block = new int[4]();
    volatile int past = block[argc + 2];  // index 4 of 4: one past the block
    delete[] block;
    return past;
  }
  return 0;
}
