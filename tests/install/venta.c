/* A point-of-sale program as an integrator writes one: compiled in C against
 * the installed header and linked with what fiscalve32.pc gives, it opens,
 * sells, pays and closes a receipt on the emulated printer, and reads the
 * library's version. Exit status 0 when every call was accepted. */
#include <FiscalVE32.h>
#include <stdio.h>
#include <string.h>

static int fallos = 0;

static void comprueba(const char* funcion, int32_t retorno) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    printf("%s: %d (ACK %d, ST1 %d, ST2 %d, ST3 %d)\n", funcion, (int)retorno, (int)ack, (int)st1, (int)st2, (int)st3);
    if (retorno != 1) ++fallos;
}

int main(int argc, char** argv) {
    char version[] = "         "; /* nine blanks, as the header asks */
    comprueba("FiscalVE_VersionDll", FiscalVE_VersionDll(version));
    if (argc > 1 && strcmp(version, argv[1]) != 0) {
        printf("versión %s, se esperaba %s\n", version, argv[1]);
        ++fallos;
    }
    comprueba("FiscalVE_AbreComprobanteDeVentaEx",
              FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"));
    comprueba("FiscalVE_VendeArticulo",
              FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"));
    comprueba("FiscalVE_IniciaCierreCupon", FiscalVE_IniciaCierreCupon("D", "%", "05,00"));
    comprueba("FiscalVE_EfectuaFormaPago", FiscalVE_EfectuaFormaPago("Efectivo", "10,00"));
    comprueba("FiscalVE_FinalizarCierreCupon", FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"));
    return fallos == 0 ? 0 : 1;
}
