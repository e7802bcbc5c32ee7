// The Spanish wording of the printer library's return codes.
#pragma once

#include <QString>
#include <cstdint>

// The code's text, or an empty text for a code without one.
QString MensajeRetorno(int32_t codigo);
