/*
 * A point of sale for the kill test of FiscalVE32.dll under Wine, built with
 * MinGW against the import library. The test kills it at random instants
 * while it sells, and after every kill starts it again to open the printer.
 *
 *   vende  LISTO     sells receipts until killed, first voiding one that a
 *                    killed process left open; writes the file LISTO once
 *                    its first receipt went through, so that the test kills
 *                    it at work rather than while it starts;
 *   dias   LISTO     the same, each receipt followed by the Z report that
 *                    closes its day and moves the printer to the next one;
 *   abre   DIRECTORIO
 *                    opens the printer afresh (its paper brought in step with
 *                    its audit roll as it opens), then checks that the paper
 *                    in DIRECTORIO is the roll's printed lines, in order;
 *   uno    -         sells one whole receipt and ends.
 *
 * Exits 0 when everything went as it must, 1 when the printer refused or the
 * paper is not its roll, 2 for a wrong command line.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "library/FiscalVE32.h"

static int acepta(int32_t retorno) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    if (retorno != 1 || ack != 6) fprintf(stderr, "rechazado: %d ACK %d ST3 %d\n", retorno, ack, st3);
    return retorno == 1 && ack == 6;
}

/* A receipt of two untaxed items, 6,00 in all, after voiding an open one. */
static int recibo(void) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    if (FiscalVE_VerificaEstadoImpresoraMFD(&ack, &st1, &st2, &st3) != 1) return 0;
    if ((st1 & 0x02) && !acepta(FiscalVE_AnulaCupon())) return 0;
    return acepta(FiscalVE_AbreComprobanteDeVentaEx(NULL, NULL, NULL)) &&
           acepta(FiscalVE_VendeArticulo("1", "Pan", "FF", "I", "1", 2, "1,00", "%", "0")) &&
           acepta(FiscalVE_VendeArticulo("2", "Leche", "II", "I", "2", 2, "2,50", "%", "0")) &&
           acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) &&
           acepta(FiscalVE_EfectuaFormaPago("Efectivo", "10,00")) && acepta(FiscalVE_FinalizarCierreCupon("Gracias"));
}

/* The printer's date plus one day, "dd/mm/aaaa", for the Z report that
   closes the day and moves the printer's clock there. */
static void manana(char texto[16]) {
    char fecha[8] = "      ", hora[8] = "      ";
    struct tm tm;
    FiscalVE_FechaHoraImpresora(fecha, hora);
    memset(&tm, 0, sizeof tm);
    tm.tm_mday = (fecha[0] - '0') * 10 + (fecha[1] - '0') + 1;
    tm.tm_mon = (fecha[2] - '0') * 10 + (fecha[3] - '0') - 1;
    tm.tm_year = 100 + (fecha[4] - '0') * 10 + (fecha[5] - '0');
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    mktime(&tm);
    strftime(texto, 16, "%d/%m/%Y", &tm);
}

static int vende(const char* listo, int conReduccion) {
    long i;
    char fecha[16];
    if (FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1") != 1) return 1;
    for (i = 0; i < 100000; ++i) {
        if (!recibo()) return 1;
        if (conReduccion) {
            manana(fecha);
            if (!acepta(FiscalVE_ReduccionZ(fecha, NULL))) return 1;
        }
        if (i == 0) {
            FILE* f = fopen(listo, "w");
            if (!f) return 2;
            fclose(f);
        }
    }
    return 0;
}

/* The whole file, or NULL. */
static char* leeTodo(const char* ruta, long* largo) {
    FILE* f = fopen(ruta, "rb");
    char* texto;
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    *largo = ftell(f);
    fseek(f, 0, SEEK_SET);
    texto = malloc((size_t)*largo + 1);
    if (texto && fread(texto, 1, (size_t)*largo, f) != (size_t)*largo) {
        free(texto);
        texto = NULL;
    }
    fclose(f);
    if (texto) texto[*largo] = '\0';
    return texto;
}

/* The paper against the roll: every "L" line of a download of the whole
   roll holds, after its fourth tab, one printed line; the paper holds the
   same lines, each ended by a line feed, and nothing else. */
static int papelEsLaCinta(const char* directorio) {
    char ruta[4096];
    long largoCinta = 0, largoPapel = 0;
    char *cinta, *papel, *linea, *esperado, *p;
    size_t desde = 0;
    int32_t r;
    int bien = 1;
    snprintf(ruta, sizeof ruta, "%s\\cinta-de-prueba.mfd", directorio);
    r = FiscalVE_DownloadMFD(ruta, "0", NULL, NULL, "1");
    snprintf(ruta, sizeof ruta, "%s\\Papel.txt", directorio);
    papel = leeTodo(ruta, &largoPapel);
    if (r == -28) { /* nothing printed yet: no paper, or an empty one */
        bien = papel == NULL || largoPapel == 0;
        free(papel);
        return bien;
    }
    if (r != 1 || !papel) {
        fprintf(stderr, "descarga %d, papel %s\n", r, papel ? "leído" : "ilegible");
        free(papel);
        return 0;
    }
    snprintf(ruta, sizeof ruta, "%s\\cinta-de-prueba.mfd", directorio);
    cinta = leeTodo(ruta, &largoCinta);
    if (!cinta) return 0;
    esperado = malloc((size_t)largoCinta + 1);
    esperado[0] = '\0';
    for (linea = strtok(cinta, "\n"); linea; linea = strtok(NULL, "\n")) {
        int tabs = 0;
        if (strncmp(linea, "L\t", 2) != 0) continue;
        for (p = linea; *p && tabs < 4; ++p)
            if (*p == '\t') ++tabs;
        memcpy(esperado + desde, p, strlen(p));
        desde += strlen(p);
        esperado[desde++] = '\n';
    }
    bien = (long)desde == largoPapel && memcmp(esperado, papel, desde) == 0;
    if (!bien) fprintf(stderr, "el papel (%ld bytes) no es la cinta (%ld bytes)\n", largoPapel, (long)desde);
    free(esperado);
    free(cinta);
    free(papel);
    return bien;
}

int main(int argc, char** argv) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    if (argc != 3) return 2;
    if (strcmp(argv[1], "vende") == 0) return vende(argv[2], 0);
    if (strcmp(argv[1], "dias") == 0) return vende(argv[2], 1);
    if (strcmp(argv[1], "uno") == 0)
        return FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1") == 1 && recibo() ? 0 : 1;
    if (strcmp(argv[1], "abre") != 0) return 2;
    if (FiscalVE_ReloadINIFile() != 1 || FiscalVE_VerificaEstadoImpresoraMFD(&ack, &st1, &st2, &st3) != 1) return 1;
    return papelEsLaCinta(argv[2]) ? 0 : 1;
}
