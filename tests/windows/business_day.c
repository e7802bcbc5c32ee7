/*
 * A point-of-sale program's business day in plain C against the public
 * header, built twice from this one source: for Linux against
 * libFiscalVE32.so and with MinGW against FiscalVE32.dll's import library.
 * Both runs write the same transcript, one line per call (its return code,
 * the status the status call hands out after it, its answers), so that the
 * test compares the DLL under Wine with the Linux emulator call by call, and
 * then their paper, status file and fiscal memory.
 *
 * The day: programming, a receipt paid by card, a malformed item refused, a
 * credit note, the card's linked voucher, a non-fiscal receipt, a managerial
 * report, the X reading printed and serial, the queries, the Z report, the
 * audit roll downloaded and converted to TXT, a sale refused after the Z.
 *
 * Minutes and seconds are what two runs cannot share: they are masked ('m')
 * in the answers that carry a time. Dates and hours are kept: the test sets
 * both printers' clocks to noon of the same day, in the same time zone.
 */
#include <stdio.h>
#include <string.h>

#include "library/FiscalVE32.h"

static int llamada = 0;
static int malas = 0;

/* An output buffer of n+1 blanks and its zero byte. */
static char* blancos(char* buffer, size_t n) {
    memset(buffer, ' ', n + 1);
    buffer[n + 1] = '\0';
    return buffer;
}

/* The minutes and seconds of a time (HHMMSS) in an answer. */
static void tapa(char* buffer, size_t desde, size_t n) {
    size_t i;
    for (i = desde; i < desde + n && buffer[i] != '\0'; ++i) buffer[i] = 'm';
}

/* Bytes as they are, but for those a line of text cannot hold. */
static void escribe(const char* texto) {
    const unsigned char* c;
    putchar('"');
    for (c = (const unsigned char*)texto; *c; ++c) {
        if (*c < 0x20 || *c == '"' || *c == '\\' || *c >= 0x7F)
            printf("\\x%02X", *c);
        else
            putchar(*c);
    }
    putchar('"');
}

/* One line of the transcript: the call, its return code, the status after
   it, and its answers; `esperado` is what the day expects it to answer. */
static void anota(const char* que, int32_t retorno, int32_t esperado, const char* a, const char* b, const char* c) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    const int32_t estado = FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    printf("%02d %s = %d (%d) ACK %d ST1 %d ST2 %d ST3 %d", ++llamada, que, retorno, estado, ack, st1, st2, st3);
    if (a) printf(" "), escribe(a);
    if (b) printf(" "), escribe(b);
    if (c) printf(" "), escribe(c);
    printf("\n");
    if (retorno != esperado) {
        fprintf(stderr, "%s: %d en lugar de %d (ST3 %d)\n", que, retorno, esperado, st3);
        ++malas;
    }
}

#define ORDEN(llamada) anota(#llamada, llamada, 1, NULL, NULL, NULL)

int main(void) {
    char version[10], fecha[8], hora[8], total[20], cupon[8], sub[16], serie[22], formas[921], parciales[891];
    char cliche[188], datos[1280], fechaHora[14], reducciones[6], marca[17], modelo[22], tipo[9];
    char dia[3], mes[3], anio[3], hoy[11];
    int32_t retorno;

    anota("VersionDll", FiscalVE_VersionDll(blancos(version, 8)), 1, version, NULL, NULL);
    ORDEN(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"));
    retorno = FiscalVE_FechaHoraImpresora(blancos(fecha, 6), blancos(hora, 6));
    tapa(hora, 2, 4);
    anota("FechaHoraImpresora", retorno, 1, fecha, hora, NULL);
    /* The printer's date as the credit note and the Z report take it. */
    memcpy(dia, fecha, 2), memcpy(mes, fecha + 2, 2), memcpy(anio, fecha + 4, 2);
    dia[2] = mes[2] = anio[2] = '\0';
    snprintf(hoy, sizeof hoy, "%s/%s/20%s", dia, mes, anio);

    ORDEN(FiscalVE_ProgramaAlicuota("16,00", 0));
    ORDEN(FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"));
    ORDEN(FiscalVE_CrearTotalizadorSinIcms(3, "Recibos"));
    ORDEN(FiscalVE_CrearInformeGerencialMFD("02", "Resumen de Ventas"));

    /* COO 1: a receipt with customer data, a Windows-1252 text, paid by card. */
    ORDEN(FiscalVE_AbreComprobanteDeVentaEx("J-12345678-9", "Comercial Prueba", "Av. Principal 1"));
    ORDEN(FiscalVE_VendeArticulo("7591", "Harina", "01", "I", "1", 2, "10,00", "", ""));
    ORDEN(FiscalVE_VendeArticulo("001", "Caf\xE9 con leche", "II", "I", "2", 2, "1,50", "%", "0"));
    anota("FiscalVE_VendeArticulo(\"002\", \"Pan\", \"FF\", \"F\", \"0.500\", ...)",
          FiscalVE_VendeArticulo("002", "Pan", "FF", "F", "0.500", 2, "3,00", "$", NULL), -2, NULL, NULL, NULL);
    anota("SubTotal", FiscalVE_SubTotal(blancos(sub, 14)), 1, sub, NULL, NULL);
    ORDEN(FiscalVE_IniciaCierreCupon("D", "%", "0"));
    ORDEN(FiscalVE_EfectuaFormaPago("Tarjeta", "14,60"));
    ORDEN(FiscalVE_FinalizarCierreCupon("Gracias por su compra\r\nVuelva pronto"));

    /* COO 2: a credit note for the coffee of COO 1. */
    ORDEN(FiscalVE_AbreNotaDeCredito("Nombre Apellido", "1FC1300001", "10.123.154-98", dia, mes, anio, "12", "00", "00",
                                     "000001"));
    ORDEN(FiscalVE_VendeArticulo("001", "Caf\xE9 con leche", "II", "I", "1", 2, "1,50", "", ""));
    ORDEN(FiscalVE_IniciaCierreCupon("D", "%", "0"));
    ORDEN(FiscalVE_EfectuaFormaPago("Efectivo", "1,50"));
    ORDEN(FiscalVE_FinalizarCierreCupon(""));

    /* COO 3 to 5: the card's voucher for COO 1, a non-fiscal receipt, a
       managerial report. */
    ORDEN(FiscalVE_AbreComprobanteNoFiscalVinculado("Tarjeta", "14,60", "000001"));
    ORDEN(FiscalVE_ImprimeComprobanteNoFiscalVinculado("Firma: ____________\r\n"));
    ORDEN(FiscalVE_CierraComprobanteNoFiscalVinculado());
    ORDEN(FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo"));
    ORDEN(
        FiscalVE_InformeGerencial("Ventas del d\xED"
                                  "a sin novedad"));
    ORDEN(FiscalVE_CierraInformeGerencial());

    /* COO 6: the X reading; then the same figures in Retorno.txt. */
    ORDEN(FiscalVE_LecturaX());
    ORDEN(FiscalVE_LecturaXSerial());
    anota("GranTotal", FiscalVE_GranTotal(blancos(total, 18)), 1, total, NULL, NULL);
    anota("NumeroCupon", FiscalVE_NumeroCupon(blancos(cupon, 6)), 1, cupon, NULL, NULL);
    anota("NumeroSerieMFD", FiscalVE_NumeroSerieMFD(blancos(serie, 20)), 1, serie, NULL, NULL);
    anota("ClichePropietario", FiscalVE_ClichePropietario(blancos(cliche, 186)), 1, cliche, NULL, NULL);
    anota("MarcaModeloTipoImpresoraMFD",
          FiscalVE_MarcaModeloTipoImpresoraMFD(blancos(marca, 15), blancos(modelo, 20), blancos(tipo, 7)), 1, marca,
          modelo, tipo);
    anota("VerificaFormasPagoMFD", FiscalVE_VerificaFormasPagoMFD(blancos(formas, 919)), 1, formas, NULL, NULL);
    anota("VerificaTotalizadoresParcialesMFD", FiscalVE_VerificaTotalizadoresParcialesMFD(blancos(parciales, 889)), 1,
          parciales, NULL, NULL);
    retorno = FiscalVE_FechaHoraUltimoDocumentoMFD(blancos(fechaHora, 12));
    tapa(fechaHora, 8, 4);
    anota("FechaHoraUltimoDocumentoMFD", retorno, 1, fechaHora, NULL, NULL);

    /* COO 7: the Z report and its record in the fiscal memory. */
    ORDEN(FiscalVE_ReduccionZ(hoy, NULL));
    retorno = FiscalVE_DatosUltimaReduccionMFD(blancos(datos, 1278));
    tapa(datos, 18, 4);
    anota("DatosUltimaReduccionMFD", retorno, 1, datos, NULL, NULL);
    retorno = FiscalVE_FechaHoraReduccion(blancos(fecha, 6), blancos(hora, 6));
    tapa(hora, 2, 4);
    anota("FechaHoraReduccion", retorno, 1, fecha, hora, NULL);
    anota("NumeroReducciones", FiscalVE_NumeroReducciones(blancos(reducciones, 4)), 1, reducciones, NULL, NULL);
    ORDEN(FiscalVE_LecturaMemoriaFiscalSerialReduccion("0001", "0001"));

    /* The day's roll, downloaded into the printer's directory and converted. */
    ORDEN(FiscalVE_DownloadMFD("rollo.mfd", "0", NULL, NULL, "1"));
    ORDEN(FiscalVE_FormatoDatosMFD("rollo.mfd", "rollo.txt", "0", "0", NULL, NULL, "1"));
    /* A name that leads out of the printer's directory is refused. */
    anota("FiscalVE_DownloadMFD(\"../fuera.mfd\", ...)", FiscalVE_DownloadMFD("../fuera.mfd", "0", NULL, NULL, "1"), -2,
          NULL, NULL, NULL);

    /* The day is closed: a sale now waits for tomorrow (ST3 63). */
    ORDEN(FiscalVE_VendeArticulo("1", "Pan", "II", "I", "1", 2, "1,00", "", ""));
    return malas == 0 ? 0 : 1;
}
