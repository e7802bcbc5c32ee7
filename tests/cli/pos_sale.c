/*
 * A point-of-sale program as an integrator writes it in C against the public
 * header, linked with libFiscalVE32.so: it asks the library's version,
 * switches the extended status on, sells a receipt of two items (one with a
 * text in Windows-1252, one first typed with a decimal point, which the
 * printer refuses, then with a comma) paid in cash, checking the status after
 * every command, and asks the subtotal and the receipt's number on the way.
 * Exits 0 when the printer accepted everything.
 */
#include <stdio.h>
#include <string.h>

#include "library/FiscalVE32.h"

static int fallos = 0;

/* As a careful program does: the return code, then the status of the call. */
static void comprueba(const char* que, int32_t retorno) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    const int32_t estado = FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    if (retorno != 1 || estado != 1 || ack != 6) {
        fprintf(stderr, "%s: retorno %d, ACK %d, ST1 %d, ST2 %d, ST3 %d\n", que, retorno, ack, st1, st2, st3);
        ++fallos;
    }
}

/* An output buffer of n+1 blanks and its zero byte. */
static char* blancos(char* buffer, size_t n) {
    memset(buffer, ' ', n + 1);
    buffer[n + 1] = '\0';
    return buffer;
}

int main(void) {
    char version[10], subtotal[16], cupon[8];
    /* The library's own calls leave the printer's status as it was. */
    if (FiscalVE_VersionDll(blancos(version, 8)) != 1 || FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1") != 1)
        return 1;
    comprueba("abrir", FiscalVE_AbreComprobanteDeVentaEx("J-12345678-9", "Cliente de Prueba", NULL));
    comprueba("cafe", FiscalVE_VendeArticulo("001", "Caf\xE9 con leche", "II", "I", "2", 2, "1,50", "%", "0"));
    if (FiscalVE_VendeArticulo("002", "Pan campesino", "FF", "F", "0.500", 2, "3,00", "$", NULL) != -2) {
        fprintf(stderr, "pan: la cantidad con punto no fue rechazada\n");
        ++fallos;
    }
    comprueba("pan", FiscalVE_VendeArticulo("002", "Pan campesino", "FF", "F", "0,500", 2, "3,00", "$", NULL));
    comprueba("subtotal", FiscalVE_SubTotal(blancos(subtotal, 14)));
    comprueba("totalizar", FiscalVE_IniciaCierreCupon("D", "%", "0"));
    comprueba("pago", FiscalVE_EfectuaFormaPago("Efectivo", "10,00"));
    comprueba("cierre", FiscalVE_FinalizarCierreCupon("Gracias por su compra\r\nVuelva pronto"));
    comprueba("cupon", FiscalVE_NumeroCupon(blancos(cupon, 6)));
    printf("subtotal %s, cupon %s\n", subtotal, cupon);
    return fallos == 0 ? 0 : 1;
}
