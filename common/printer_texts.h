// The printer's words, shared by the console (its status panel, its warning
// box, the call records) and the emulated printer (Status.txt, its session
// records): the captions of the ST1 and ST2 bits, the text of each extended
// status code ST3, and what each return code of the library means. Written
// once, so the console can never show one text for a status and the printer
// another. UTF-8, upper case where the printer documents it so.
#pragma once

#include <cstdint>

namespace textos {

// TextoCodigo pairs a code with its text, and each of kSt3 and kRetornos is a plain array of it
// searched by detalle::buscar. The search looks at every row in order, so the rows need not be
// sorted or contiguous: kSt3 skips 216, and kRetornos jumps from -8 to -18 and from -26 to -28.
// Because the struct holds only an integer and a pointer to a literal, the tables and every lookup
// in them can be constexpr.
struct TextoCodigo {
    // The code is signed because return codes run from 1 down through 0 into negative values.
    // buscar compares it for plain equality. If two rows ever shared a code, only the earlier one
    // could be found, since the search stops at its first match.
    int32_t codigo;
    // Each entry points to a string literal with static storage. The pointer that st3 or retorno
    // hands back therefore stays valid for the whole run, and the caller never frees it or copies
    // it to keep it alive.
    const char* texto;  // UTF-8
};

// clang-format off
// Captions of the status bits, indexed by bit (0 = weight 1 .. 7 = weight 128).
inline constexpr const char* kBitsSt1[8] = {
    "Algún parámetro de comando no es válido.",                // bit 0
    "El cupón de venta o la factura ya está abierta.",         // bit 1
    "El comando de envío no existe en la impresora fiscal.",   // bit 2
    "El primer byte del comando enviado no es ESC (Escape).",  // bit 3
    "La impresora fiscal tiene un error.",                     // bit 4
    "La impresora fiscal tiene un error de reloj.",            // bit 5
    "La impresora fiscal tiene poco papel en el rollo.",       // bit 6
    "El rollo de papel de la impresora fiscal se ha agotado.", // bit 7
};

// The captions of the ST2 bits are indexed like kBitsSt1: index 0 is the bit of weight 1 and index
// 7 the bit of weight 128. The index must be a bit number from 0 to 7, not the byte's value. For
// example, an ST2 byte of 65 (0x41) sets bits 0 and 6, which read "El comando de envío no se
// ejecutó." and "La memoria fiscal de la impresora está llena.". Bit 7 has the same text as bit 0
// of kBitsSt1, so a caption alone does not say which status byte raised it.
inline constexpr const char* kBitsSt2[8] = {
    "El comando de envío no se ejecutó.",                                  // bit 0
    "Los datos del propietario no se registran en la impresora fiscal.",   // bit 1
    "No se permite anulación del cupón fiscal o factura de venta.",        // bit 2
    "Todas las alicuotas ya están programadas.",                           // bit 3
    "La alicuota utilizada no se programó en la impresora fiscal.",        // bit 4
    "Hubo un error en la memoria de trabajo.",                             // bit 5
    "La memoria fiscal de la impresora está llena.",                       // bit 6
    "Algún parámetro de comando no es válido.",                            // bit 7
};

// The extended status codes. No text for 0, 216 or anything above 218.
inline constexpr TextoCodigo kSt3[] = {
    {1, "COMANDO INVÁLIDO"},
    {2, "ERROR DESCONOCIDO"},
    {3, "NÚMERO DE PARÁMETRO NO VÁLIDO"},
    {4, "TIPO DE PARÁMETRO NO VÁLIDO"},
    {5, "TODAS LAS ALICUOTAS YA PROGRAMADAS"},
    {6, "TOTALIZADOR NO FISCAL YA PROGRAMADO"},
    {7, "CUPÓN FISCAL ABIERTO"},
    {8, "CUPÓN FISCAL CERRADO"},
    {9, "IMPRESORA FISCAL OCUPADA"},
    {10, "IMPRESORA EM ERROR"},
    {11, "IMPRESORA SIN PAPEL"},
    {12, "IMPRESORA CON CABEZAL ELEVADO"},
    {13, "IMPRESORA OFF LINE"},
    {14, "ALICUOTA NO PROGRAMADA"},
    {15, "TERMINADOR DE string FALTA"},
    {16, "INCREMENTO O DESCUENTO MAYOR QUE EL VALOR TOTAL DE CUPÓN FISCAL"},
    {17, "CUPÓN FISCAL SIN ARTÍCULO VENDIDO"},
    {18, "COMANDO NO EJECUTADO"},
    {19, "NO HAY ESPACIO PARA NUEVAS FORMAS DE PAGO"},
    {20, "FORMA DE PAGO NO PROGRAMADA"},
    {21, "ÍNDICE MAYOR AL NÚMERO DE FORMA DE PAGO"},
    {22, "FORMAS DE PAGO CERRADOS"},
    {23, "CUPÓN NO TOTALIZADO"},
    {24, "COMANDO MAYOR DE 7Fh (127d)"},
    {25, "CUPÓN FISCAL ABIERTO SIN ARTÍCULO"},
    {26, "ANULACIÓN NO INMEDIATAMENTE DESPUÉS"},
    {27, "ANULACIÓN YA EJECUTADO"},
    {28, "COMPROBANTE DE CRÉDITO O DÉBITO NO PERMITIDO O YA EMITIDO"},
    {29, "FORMA DE PAGO NO PERMITE COMPROBANTE NO FISCAL VINCULADO"},
    {30, "SIN COMPROBANTE NO FISCAL ABIERTO"},
    {31, "COMPROBANTE DE CRÉDITO O DÉBITO YA ABIERTO"},
    {32, "REIMPRESIÓN NO PERMITIDA"},
    {33, "COMPROBANTE NO FISCAL YA ABIERTO"},
    {34, "TOTALIZADOR NO FISCAL NO PROGRAMADO"},
    {35, "CUPÓN NO FISCAL SIN ARTÍCULO VENDIDO"},
    {36, "INCREMENTO O DESCUENTO MÁS DEL TOTAL CNF"},
    {37, "FORMA DE PAGO NO INDICADA"},
    {38, "FORMA DE PAGO DIFERENTE DEL TOTAL DE RECIBO"},
    {39, "NO MÁS DE UNA RETIRADA DE CAJA O FONDO DE CAJA PERMITIDO"},
    {40, "REPORTE GENERAL YA PROGRAMADO"},
    {41, "REPORTE GENERAL NO PROGRAMADO"},
    {42, "REPORTE GENERAL NO PERMITIDO"},
    {43, "MEMORIA DE AUDITORIA NO INICIALIZADA"},
    {44, "FALTA MEMORIA DE AUDITORIA"},
    {45, "MEMORIA DE AUDITORIA SIN NÚMERO SERIAL"},
    {46, "MEMORIA DE AUDITORIA YA INICIALIZADA"},
    {47, "MEMORIA DE AUDITORIA LLENA"},
    {48, "CUPÓN NO FISCAL ABIERTO"},
    {49, "MEMORIA FISCAL DESCONECTADA"},
    {50, "MEMORIA FISCAL SIN NUMERO SERIAL DE LA MEOMORIA DE AUDITORIA"},
    {51, "MEMORIA FISCAL LLENA"},
    {52, "FECHA INICIAL NO VÁLIDA"},
    {53, "FECHA FINAL NO VÁLIDA"},
    {54, "CONTADOR DE REPORTE Z INICIAL NO VÁLIDO"},
    {55, "CONTADOR DE REPORTE Z FINAL NO VÁLIDO"},
    {56, "ERROR DE ASIGNACIÓN"},
    {57, "DATOS RTC (REAL TIME CLOCK) INCORRECTOS"},
    {58, "FECHA ANTES DEL ÚLTIMO DOCUMENTO EMITIDO"},
    {59, "FUERA DE INTERVENCIÓN TÉCNICA"},
    {60, "EN INTERVENCIÓN TÉCNICA"},
    {61, "ERROR EN LA MEMORIA DE TRABAJO"},
    {62, "HUBO MOVIMIENTO EN EL DIA"},
    {63, "BLOQUEO POR RZ"},
    {64, "FORMA DE PAGO ABIERTA"},
    {65, "ESPERANDO EL PRIMER PROPIETARIO"},
    {66, "ESPERANDO RZ"},
    {67, "IMPRESORA FISCAL O TIENDA IGUAL A CERO"},
    {68, "CUPÓN ADICIONAL NO PERMITIDO"},
    {69, "DESCUENTO MAYOR QUE EL VALOR TOTAL VENDIDO EM IMPUESTOS"},
    {70, "RECIBO NO FISCAL NULO NO PERMITIDO"},
    {71, "INCREMENTO O DESCUENTO MAYOR QUE TOTAL NO FISCAL"},
    {72, "MEMORIA FISCAL LLENA PARA CARTUCHO NUEVO"},
    {73, "ERROR DE GRABACIÓN EN MF"},
    {74, "ERROR DE GRABACIÓN EN MEMORIA DE AUDITORIA"},
    {75, "DATOS RTC ANTES DEL ÚLTIMO DOCUMENTO ALMACENADO"},
    {76, "SIN ESPACIO DE MEMORIA FISCAL PARA REGISTRAR LAS LECTURAS DEL MEMORIA DE AUDITORIA"},
    {77, "MEMORIA FISCAL SIN ESPACIO PARA GRABAR VERSIÓN DE FIRMWARE"},
    {78, "DESCRIPCIÓN IGUAL AL POR DEFECTO NO PERMITIDO"},
    {79, "NÚMERO EXTRAPOLADO DE REPETICIONES PERMITIDAS"},
    {80, "SEGUNDO COMPROBANTE DE CRÉDITO O DÉBITO NO PERMITIDO"},
    {81, "PLAZO FUERA DE SECUENCIA"},
    {82, "COMPROBANTE DE CRÉDITO O DÉBITO ABIERTO"},
    {83, "TEXTO CON SECUENCIA ESC NO VÁLIDO"},
    {84, "TEXTO CON SECUENCIA ESC INCOMPLETO"},
    {85, "VENTA CON VALOR NULO"},
    {86, "REEMBOLSO DE VALOR NULO"},
    {87, "FORMA DE PAGO DIFERENTE DEL VALOR TOTAL DE RETIRADA DE CAJA"},
    {88, "REDUCCIÓN NO PERMITIDA EN INTERVENCIÓN TÉCNICA"},
    {89, "ESPERANDO REPORTE Z PARA LA ENTRADA EN INTERVECIÓN TÉCNICA"},
    {90, "FORMA DE PAGO CON VALOR NULO NO PERMITIDO"},
    {91, "INCREMENTO Y DESCUENTO MAYOR QUE EL VALOR DEL ARTÍCULO"},
    {92, "AUTENTICACIÓN NO PERMITIDA"},
    {93, "TIMEOUT EM LA VALIDACIÓN"},
    {94, "COMANDO NO EJECUTADO EN IMPRESORA DE BILLETE DE PASAJE"},
    {95, "COMANDO NO EJECUTADO EN IMPRESORA DE CUPÓN FISCAL"},
    {96, "CUPÓN NO FISCAL CERRADO"},
    {97, "PARÁMETRO NO ASCII EN EL CAMPO ASCII"},
    {98, "PARÁMETRO NO NUMÉRICO ASCII EN CAMPO NUMÉRICO ASCII"},
    {99, "TIPO DE TRANSPORTE NO VÁLIDO"},
    {100, "FECHA Y HORA NO VÁLIDAS"},
    {101, "SIN REPORTE GENERAL O COMPROBANTE DE CRÉDITO O DÉBITO ABIERTO"},
    {102, "NÚMERO DE TOTALIZADOR NO FISCAL NO VÁLIDO"},
    {103, "PARÁMETRO DE INCREMENTO O DESCUENTO NO VÁLIDO"},
    {104, "INCREMENTO O DESCUENTO EN RETIRADA DE CAJA O FONDO DE CAJA NO PERMITIDO"},
    {105, "NÚMERO DE REPORTE GENERAL NO VÁLIDO"},
    {106, "FORMA DE PAGO ORIGEN NO PROGRAMADO"},
    {107, "FORMA DE PAGO DESTINO NO PROGRAMADO"},
    {108, "REEMBOLSO MAYOR QUE LA FORMA DE PAGO"},
    {109, "CARÁCTER NUMÉRICO EN CODIFICACIÓN GT NO PERMITIDO"},
    {110, "ERROR DE INICIALIZACIÓN MF"},
    {111, "DESCRIPCIÓN DEL TOTALIZADOR EN BLANCO NO PERMITIDO"},
    {112, "FECHA Y HORA ANTES DEL ÚLTIMO DOCUMENTO ALMACENADO"},
    {113, "PARÁMETRO DE INCREMENTO O DESCUENTO NO VÁLIDO"},
    {114, "ARTÍCULO ANTES DE LOS ÚLTIMOS TRESCIENTOS"},
    {115, "EL ARTÍCULO NO EXISTE O YA ESTÁ CANCELADO"},
    {116, "CÓDIGO CON ESPACIOS NO PERMITIDOS"},
    {117, "DESCRIPCIÓN SIN CARÁCTER ALFABÉTICO NO PERMITIDO"},
    {118, "INCREMENTO MAYOR QUE EL VALOR DEL ARTÍCULO"},
    {119, "DESCUENTO MAYOR QUE EL VALOR DEL ARTÍCULO"},
    {120, "NO SE PERMITE DESCUENTO"},
    {121, "INCREMENTO EN ARTÍCULO YA HECHO"},
    {122, "DESCUENTO EN ARTÍCULO YA HECHO"},
    {123, "ERROR DE MEMORIA FISCAL LLAMA POR ASISTENCIA TÉCNICA"},
    {124, "ESPERANDO GRABACIÓN DE MEMORIA FISCAL"},
    {125, "CARÁCTER REPETIDO EN CODIFICACIÓN GT"},
    {126, "VERSIÓN YA GUARDADA EN MEMORIA FISCAL"},
    {127, "CAPACIDAD LLENA EN CHEQUE"},
    {128, "TIMEOUT EN LECTURA DEL CHEQUE"},
    {129, "MES NO VÁLIDO"},
    {130, "COORDENADA NO VÁLIDA"},
    {131, "SUPERPOSICIÓN DE TEXTO"},
    {132, "SUPERPOSICIÓN DE TEXTO DE VALOR"},
    {133, "SUPERPOSICIÓN DE TEXTO EXTENDIDO"},
    {134, "SUPERPOSICIÓN DE TEXTO EN FAVORITO"},
    {135, "SUPERPOSICIÓN DE TEXTO DE LOCALIDAD"},
    {136, "SUPERPOSICIÓN DE TEXTO OPCIONAL"},
    {137, "SUPERPOSICIÓN DE TEXTO EN EL DÍA"},
    {138, "SUPERPOSICIÓN DE TEXTO EN EL MES"},
    {139, "SUPERPOSICIÓN DE TEXTO EN EL AÑO"},
    {140, "USANDO MEMORIA DE AUDITORIA DE OTRA IMPRESORA FISCAL"},
    {141, "PRIMER DATO DIFERENTE DE ESC O 1C"},
    {142, "NO SE PERMITE CAMBIAR SIN INTERVENCIÓN TÉCNICA"},
    {143, "ÚLTIMOS DATOS RZ DAÑADOS"},
    {144, "COMANDO NO PERMITIDO EN MODO DE INICIALIZACIÓN"},
    {145, "ESPERANDO EL AJUSTE DEL RELOJ"},
    {146, "MEMORIA DE AUDITORIA YA INICIALIZADA PARA OTRA MF"},
    {147, "ESPERANDO A QUE EL RELOJ SE PUEDA FIJAR O DESBLOQUEAR CON EL TECLADO"},
    {148, "VALOR DE FORMA DE PAGO SUPERIOR AL MÁXIMO PERMITIDO"},
    {149, "CLICHÉ EN BLANCO"},
    {150, "NOMBRE DE FANTASÍA EN BLANCO"},
    {151, "DIRECCIÓN EN BLANCO"},
    {152, "REEMBOLSO DE CDC NO PERMITIDO"},
    {153, "DATOS DEL PROPIETARIO IGUALES A ACTUALES"},
    {154, "REEMBOLSO DE FORMA DE PAGO NO PERMITIDO"},
    {155, "DESCRIPCIÓN DE FORMA DE PAGAO IGUAL YA PROGRAMADA"},
    {156, "AJUSTE DE LA HORA DE VERANO SOLO INMEDIATAMENTE DESPUÉS DE RZ"},
    {157, "NO PERMITIDO MF RESERVADO PARA RZ"},
    {158, "CONTRASEÑA RIF NO VÁLIDA"},
    {159, "TIMEOUT EN LA INICIALIZACIÓN DEL NUEVO MF"},
    {160, "NO SE ENCONTRARON DATOS EN MFD"},
    {161, "RETIRADA DE CAJA O FONDO DE CAJA DEBE SER ÚNICO EN CNF"},
    {162, "ÍNDICE DE FORMA DE PAGO NULO NO PERMITIDO"},
    {163, "UNIDAD FEDERAL DE DESTINO NO VÁLIDO"},
    {164, "TIPO DE TRANSPORTE INCOMPATIBLE CON UNIDAD FEDERAL DE DESTINO"},
    {165, "DESCRIPCIÓN DEL PRIMER ARTÍCULO DEL BILLETE DE PASAJE DIFERENTE DE \"TARIFA\""},
    {166, "ESPERA DE IMPRESIÓN O AUTENTICACIÓN DEL CHEQUE"},
    {167, "PROGRAMACIÓN CLICHÉ NO PERMITIDA CON ESPACIOS EN BLANCO"},
    {168, "PROGRAMACIÓN UNIDAD FEDERAL CON ESPACIOS EN BLANCO NO PERMITIDOS"},
    {169, "NÚMERO LLENO DE IMPRESIONES DE CINTA DETALLE EN ESTA INTERVENCIÓN TÉCNICA"},
    {170, "CUPÓN FISCAL YA SUBOTALIZADO"},
    {171, "CUPÓN FISCAL NO SUBTOTALIZADO"},
    {172, "INCREMENTO EN SUBTOTAL YA REALIZADO"},
    {173, "DESCUENTO EN SUBTOTAL YA REALIZADO"},
    {174, "INCREMENTO NULO NO PERMITIDO"},
    {175, "DESCUENTO NULO NO PERMITIDO"},
    {176, "ANULACIÓN DE INCREMENTO O DESCUENTO EN SUBTOTAL NO PERMITIDO"},
    {177, "FECHA INVÁLIDA"},
    {178, "VALOR DEL CHEQUE NULO NO PERMITIDO"},
    {179, "VALOR DEL CHEQUE INVÁLIDO"},
    {180, "CHEQUE SIN UBICACIÓN NO PERMITIDA"},
    {181, "ANULACIÓN INCREMENTO EN ARTÍCULO NO PERMITIDO"},
    {182, "ANULACIÓN DESCUENTO EN ARTÍCULO NO PERMITIDO"},
    {183, "NÚMERO MÁXIMO DE ARTÍCULOS LOGRADOS"},
    {184, "NÚMERO DE ARTÍCULO NULO NO PERMITIDO"},
    {185, "MÁS DE DOS TARIFAS DIFERENTES EN EL BILLETE DE PASAJE NO PERMITIDAS"},
    {186, "INCREMENTO O DESCUENTO EN ARTÍCULO NO PERMITIDO"},
    {187, "ANULACIÓN DE INCREMENTO O DESCUENTO EN ARTÍCULO NO PERMITIDO"},
    {188, "CLICHÉ YA IMPRESO"},
    {189, "EL TEXTO OPCIONAL DE CHEQUE SUPERÓ EL MÁXIMO PERMITIDO"},
    {190, "IMPRESIÓN AUTOMÁTICA EN LA PARTE POSTERIOR NO PERMITIDA EN ESTE EQUIPO"},
    {191, "TIMEOUT EN PONER EL CHEQUE"},
    {192, "OVERFLOW EN LA CAPACIDAD DE TEXTO DEL COMPROBANTE DE CRÉDITO O DÉBITO"},
    {193, "PROGRAMACIÓN DE ESPACIO ENTRE CUPONES MENOS DEL MÍNIMO PERMITIDO"},
    {194, "EL EQUIPO NO TIENE LECTOR DE CHEQUES"},
    {195, "PROGRAMACIÓN DE ALICUOTA CON VALOR NULO NO PERMITIDO"},
    {196, "PARÁMETRO BAUD RATE NO VÁLIDO"},
    {197, "CONFIGURACIÓN PERMITIDA ÚNICAMENTE POR EL PUERTO FISCO"},
    {198, "EL VALOR TOTAL DEL ARTÍCULO SUPERA 11 DÍGITOS"},
    {199, "PROGRAMACIÓN DE MONEDA CON ESPACIOS EN BLANCO NO PERMITIDOS"},
    {200, "LAS CASAS DECIMALES SE DEBEN PROGRAMAR CON 2 O 3"},
    {201, "NO PERMITE REGISTRAR A DIFERENTES USUARIOS EN EL MISMO MEMORIA DE AUDITORIA"},
    {202, "IDENTIFICACIÓN DEL CONSUMIDOR NO PERMITIDA PARA RETIRADA DE CAJA O FONDO DE CAJA"},
    {203, "CASAS DECIMALES EN CANTIDAD MAS DE LO PERMITIDO"},
    {204, "CASAS UNITARIAS DECIMALES MAYORES DE LO PERMITIDO"},
    {205, "POSICIÓN RESERVADA DEL IMPUESTO"},
    {206, "POSICIÓN RESERVADA PARA IMPUESTO DE SERVICIO"},
    {207, "NO SE ADMITEN TODAS LAS ALICUOTAS CON LA MISMA VINCULACIÓN"},
    {208, "FECHA DE EMBARQUE ANTES DE LA FECHA DE EMISIÓN"},
    {209, "NO SE PERMITE IMPUESTO SIN REGISTRO MUNICIPAL"},
    {210, "RETORNO PAQUETE HAGA CLICHÉ FUERA DE SECUENCIA"},
    {211, "ESPACIO DE ALMACENAMIENTO DE CLICHÉ AGOTADO"},
    {212, "CLICHÉ GRÁFICO NO DISPONIBLE PARA CONFIRMACIÓN"},
    {213, "CRC DEL CLICHÉ GRÁFICO DIFERENTE DEL INFORMADO"},
    {214, "INTERVALO NO VÁLIDO"},
    {215, "USUARIO PROGRAMADO"},
    {217, "APERTURA DETECTADA DEL EQUIPO"},
    {218, "ANULACIÓN DE INCREMENTO/DESCUENTO NO PERMITIDO"},
};

// The return codes of the library, in the words of the console's warning
// box. A code without a row has no words.
inline constexpr TextoCodigo kRetornos[] = {
    {1, "Función ejecutada con éxito."},
    {0, "Ha ocurrido un error de comunicación. Verifícalo por favor."},
    {-1, "Ha ocurrido un error de ejecución en la función.  Verifícalo por favor."},
    {-2, "Se informó un parámetro no válido. Verifícalo por favor."},
    {-3, "Alícuota no programada previamente. Verifícalo por favor."},
    {-4, "Archivo de configuración FiscalVE32.INI no encontrado. Verifícalo por favor."},
    {-5, "Ocurrió un error al abrir la puerta de comunicación. Verifícalo por favor."},
    {-6, "La impresora fiscal está colgada o desconectada.  Verifícalo por favor."},
    {-7, "Número do Banco no registrado en el archivo FiscalVE32.ini. Verifícalo por favor."},
    {-8, "Ha ocurrido un error al crear o grabar en el archivo Retorno.txt o Status.txt. Verifícalo por favor."},
    {-18, "No fue posible abrir el archivo INTPOS.001. Verifícalo por favor."},
    {-19, "Algunos parámetro informados son diferentes Verifícalo por favor."},
    {-20, "La transación fue cancelada por el operador de caja.  Verifícalo por favor."},
    {-21, "La transación no fue aprobada. Verifícalo por favor."},
    {-22, "No fue posible terminar la impresión. Verifícalo por favor."},
    {-23, "No fue posible terminar la operação. Verifícalo por favor."},
    {-24, "La forma de pago no fue programada previamente. Verifícalo por favor."},
    {-25, "El totalizador no fiscal no fue programado previamente. Verifícalo por favor."},
    {-26, "La transación ya fue efectuada!.  Verifícalo por favor."},
    {-28, "No hay informaciones para serem impresas. Verifícalo por favor."},
};
// clang-format on

namespace detalle {
// buscar is a template over the table's type so that one function serves both tables, each of a
// different length. Taking the array by reference keeps its bound, which the range-for below
// needs. Any range whose elements are TextoCodigo would work as well. As a constexpr function, a
// call with a constant code can be evaluated at compile time.
template <typename Tabla>
constexpr const char* buscar(const Tabla& tabla, int32_t codigo) {
    // The scan runs linearly in table order and returns at the first row whose code is equal. Cost
    // grows with the table, about two hundred rows for kSt3. For example, code -4 in kRetornos
    // matches the fifth row, "Archivo de configuración FiscalVE32.INI no encontrado. Verifícalo
    // por favor.", after four comparisons.
    for (const TextoCodigo& t : tabla)
        if (t.codigo == codigo) return t.texto;
    // Control reaches here for any code without a row: 0, 216 or 219 in kSt3, and -9 through -17,
    // -27 or 2 in kRetornos. The caller must test for null before using the result, because
    // building a std::string from a null char pointer, or writing one to a stream, is undefined
    // behaviour.
    return nullptr;
}
}  // namespace detalle

// The text of an ST3 code; null when the code has none.
constexpr const char* st3(int32_t codigo) {
    // st3 works on the extended status table. For example, st3(15) gives "TERMINADOR DE string
    // FALTA", while st3(216) and st3(0) give null because neither has a row. A negative code also
    // finds no row and gives null, since every ST3 code listed runs from 1 to 218.
    return detalle::buscar(kSt3, codigo);
}

// The words of a return code; null when the code has none.
constexpr const char* retorno(int32_t codigo) {
    // retorno works on the library's return codes. Here 1 means success and 0 is a communication
    // error, so an error cannot be told from success by the sign alone. For example, retorno(1)
    // gives "Función ejecutada con éxito." and retorno(0) gives the communication message.
    // retorno(-27) gives null, because the table has no row for it.
    return detalle::buscar(kRetornos, codigo);
}

}  // namespace textos
