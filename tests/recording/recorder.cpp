/*
 * Exports the symbol "grabador", which hands tests the library's single recorder.
 */
#include "tests/recording/recording_calls.h"

extern "C" FISCALVE_API Grabador* grabador() {
    // Function-local static, so every call returns the same recorder.
    static Grabador g;
    return &g;
}
