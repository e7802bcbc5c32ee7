// The 83 exported functions of the recording library, one per line of the
// signature list, each declared as FiscalVE32.h declares it.
#include "library/signatures.h"
#include "tests/recording/recording_calls.h"

#define FISCALVE_RECORDING(name, ...)                                               \
    FISCALVE_API int32_t FiscalVE_##name(FISCALVE_PARAMETERS(__VA_ARGS__)) {        \
        return grabar("FiscalVE_" #name __VA_OPT__(, FISCALVE_NAMES(__VA_ARGS__))); \
    }

extern "C" {
FISCALVE_FUNCTIONS(FISCALVE_RECORDING)
}
