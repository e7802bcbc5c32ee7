// The values that live for the whole run and carry one click's outcome into
// the next: the last return code, the last status and the last message.
#pragma once

#include <QString>
#include <cstdint>

struct ValoresConsola {
    int32_t iRetorno = 0;
    int32_t iACK = 0;
    int32_t iST1 = 0;
    int32_t iST2 = 0;
    int32_t iST3 = 0;
    bool bEstadoOk = false;
    QString sMensaje;
};
