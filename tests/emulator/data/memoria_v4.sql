PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE impresora (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    serial TEXT NOT NULL,
    serial_memoria TEXT NOT NULL,
    marca TEXT NOT NULL,
    modelo TEXT NOT NULL,
    tipo TEXT NOT NULL,
    firmware TEXT NOT NULL,
    tienda INTEGER NOT NULL,
    caja INTEGER NOT NULL,
    cliche TEXT NOT NULL,
    instalada TEXT NOT NULL
);
INSERT INTO impresora VALUES(1,'1FC1300001','MF1FC1300001','EMULADOR FISCAL','IF-40 TH','ECF-IF','010000',1,1,replace('EMULADOR DE IMPRESORA FISCAL\nRIF J-00000000-0\nCARACAS - VENEZUELA','\n',char(10)),'2026-12-14 12:00:00');
CREATE TABLE contadores (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    coo INTEGER NOT NULL,
    facturas INTEGER NOT NULL,
    notas_credito INTEGER NOT NULL,
    anulados INTEGER NOT NULL,
    reducciones INTEGER NOT NULL,
    gran_total INTEGER NOT NULL,
    gran_total_notas INTEGER NOT NULL,
    venta_una_linea INTEGER NOT NULL,
    desfase_reloj INTEGER NOT NULL,
    ultimo_documento TEXT NOT NULL,
    fecha_movimiento TEXT NOT NULL,
    documento_abierto INTEGER,
    ultimo_fiscal INTEGER
, no_fiscal_abierto INTEGER);
INSERT INTO contadores VALUES(1,14,4,1,2,1,4301,100,0,72000,'2026-12-15 08:00:00','2026-12-15',14,14,NULL);
CREATE TABLE alicuota (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 16),
    tasa INTEGER NOT NULL CHECK (tasa > 0 AND tasa < 10000),
    incluido INTEGER NOT NULL
);
INSERT INTO alicuota VALUES(1,1600,0);
INSERT INTO alicuota VALUES(2,800,1);
CREATE TABLE forma_pago (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 20),
    descripcion TEXT NOT NULL,
    vinculado INTEGER NOT NULL
);
INSERT INTO forma_pago VALUES(1,'Efectivo',0);
INSERT INTO forma_pago VALUES(2,'Tarjeta',1);
CREATE TABLE totalizador_no_fiscal (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 30),
    descripcion TEXT NOT NULL
);
INSERT INTO totalizador_no_fiscal VALUES(3,'Recibos');
CREATE TABLE informe_gerencial (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 20),
    descripcion TEXT NOT NULL
);
INSERT INTO informe_gerencial VALUES(1,'Ventas');
CREATE TABLE departamento (
    indice INTEGER PRIMARY KEY CHECK (indice BETWEEN 1 AND 20),
    descripcion TEXT NOT NULL
);
INSERT INTO departamento VALUES(1,'Víveres');
CREATE TABLE documento (
    id INTEGER PRIMARY KEY,
    coo INTEGER NOT NULL,
    tipo TEXT NOT NULL,
    numero INTEGER NOT NULL,
    jornada INTEGER NOT NULL,
    emitido TEXT NOT NULL,
    cerrado TEXT NOT NULL DEFAULT '',
    anulado TEXT NOT NULL DEFAULT '',
    estado TEXT NOT NULL CHECK (estado IN ('abierto', 'cerrado', 'anulado')),
    subtotalizado INTEGER NOT NULL DEFAULT 0,
    ajuste INTEGER NOT NULL DEFAULT 0,
    cliente_rif TEXT NOT NULL DEFAULT '',
    cliente_nombre TEXT NOT NULL DEFAULT '',
    cliente_direccion TEXT NOT NULL DEFAULT '',
    ref_serial TEXT NOT NULL DEFAULT '',
    ref_momento TEXT NOT NULL DEFAULT '',
    ref_coo INTEGER NOT NULL DEFAULT 0,
    documento_anulado INTEGER REFERENCES documento(id),
    venta_bruta INTEGER NOT NULL DEFAULT 0,
    descuentos INTEGER NOT NULL DEFAULT 0,
    agregados INTEGER NOT NULL DEFAULT 0,
    cancelados INTEGER NOT NULL DEFAULT 0,
    impuesto INTEGER NOT NULL DEFAULT 0,
    total INTEGER NOT NULL DEFAULT 0,
    cambio INTEGER NOT NULL DEFAULT 0
, texto TEXT NOT NULL DEFAULT '', copias INTEGER NOT NULL DEFAULT 0);
INSERT INTO documento VALUES(1,1,'fondo_caja',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'','','','','',0,NULL,0,0,0,0,0,10000,0,'',0);
INSERT INTO documento VALUES(2,2,'factura',1,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',1,-151,'V-12345678','Cliente Uno','Calle 1, Caracas','','',0,NULL,3889,173,0,459,380,3257,2743,'',0);
INSERT INTO documento VALUES(3,3,'vinculado',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'V-12345678','Cliente Uno','','','',2,NULL,0,0,0,0,0,1000,0,replace('Firma: ____________\n','\n',char(10)),1);
INSERT INTO documento VALUES(4,4,'factura',2,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','2026-12-14 12:00:00','anulado',1,100,'','','','','',0,NULL,1044,0,100,0,144,1044,956,'',0);
INSERT INTO documento VALUES(5,5,'anulacion',2,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'','','','','',0,4,0,0,0,1044,0,0,0,'',0);
INSERT INTO documento VALUES(6,6,'factura',3,1,'2026-12-14 12:00:00','','2026-12-14 12:00:00','anulado',0,0,'','','','','',0,NULL,300,0,0,300,0,0,0,'',0);
INSERT INTO documento VALUES(7,7,'nota_credito',1,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',1,0,'V-12345678','Cliente Uno','','1FC1300001','2024-03-05 09:05:07',2,NULL,100,0,0,0,0,100,0,'',0);
INSERT INTO documento VALUES(8,8,'recibo_no_fiscal',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',1,125,'V-1','Socio','','','',0,NULL,0,125,250,0,0,2625,375,'',0);
INSERT INTO documento VALUES(9,9,'recibo_no_fiscal',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',1,0,'','','','','',0,NULL,0,0,0,0,0,2000,0,'',0);
INSERT INTO documento VALUES(10,10,'gerencial',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'','','','','',0,NULL,0,0,0,0,0,0,0,'',0);
INSERT INTO documento VALUES(11,11,'retirada_caja',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'','','','','',0,NULL,0,0,0,0,0,3000,0,'',0);
INSERT INTO documento VALUES(12,12,'lectura_x',0,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'','','','','',0,NULL,0,0,0,0,0,0,0,'',0);
INSERT INTO documento VALUES(13,13,'reduccion_z',1,1,'2026-12-14 12:00:00','2026-12-14 12:00:00','','cerrado',0,0,'','','','','',0,NULL,0,0,0,0,0,0,0,'',0);
INSERT INTO documento VALUES(14,14,'factura',4,2,'2026-12-15 08:00:00','','','abierto',0,0,'','','','','',0,NULL,0,0,0,0,0,0,0,'',0);
CREATE TABLE articulo (
    documento INTEGER NOT NULL REFERENCES documento(id),
    numero INTEGER NOT NULL,
    codigo TEXT NOT NULL,
    descripcion TEXT NOT NULL,
    grupo TEXT NOT NULL,
    tasa INTEGER NOT NULL,
    incluido INTEGER NOT NULL,
    cantidad INTEGER NOT NULL,
    precio INTEGER NOT NULL,
    decimales INTEGER NOT NULL,
    bruto INTEGER NOT NULL,
    descuento INTEGER NOT NULL,
    anulado INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (documento, numero)
) WITHOUT ROWID;
INSERT INTO articulo VALUES(2,1,'001','Café molido','01',1600,0,2000,12500,2,2500,0,0);
INSERT INTO articulo VALUES(2,2,'002','Azúcar','02',800,1,1500,3125,3,469,10,1);
INSERT INTO articulo VALUES(2,3,'003','Pan','II',0,0,3000,1000,2,300,0,0);
INSERT INTO articulo VALUES(2,4,'004','Leche entera','FF',0,0,1000,2400,2,240,12,0);
INSERT INTO articulo VALUES(4,1,'010','Arroz','01',1600,0,4000,2000,2,800,0,0);
INSERT INTO articulo VALUES(6,1,'011','Harina','NN',0,0,1000,3000,2,300,0,0);
INSERT INTO articulo VALUES(7,1,'003','Pan','II',0,0,1000,1000,2,100,0,0);
INSERT INTO articulo VALUES(14,1,'001','Café molido','01',1600,0,1000,12500,2,1250,0,0);
CREATE TABLE pago (
    documento INTEGER NOT NULL REFERENCES documento(id),
    orden INTEGER NOT NULL,
    forma_pago INTEGER NOT NULL,
    descripcion TEXT NOT NULL,
    monto INTEGER NOT NULL,
    neto INTEGER NOT NULL,
    PRIMARY KEY (documento, orden)
) WITHOUT ROWID;
INSERT INTO pago VALUES(1,1,1,'Efectivo',10000,10000);
INSERT INTO pago VALUES(2,1,2,'Tarjeta',1000,1000);
INSERT INTO pago VALUES(2,2,1,'Efectivo',5000,2257);
INSERT INTO pago VALUES(3,1,2,'Tarjeta',1000,1000);
INSERT INTO pago VALUES(4,1,1,'Efectivo',2000,1044);
INSERT INTO pago VALUES(7,1,1,'Efectivo',100,100);
INSERT INTO pago VALUES(8,1,2,'Tarjeta',3000,2625);
INSERT INTO pago VALUES(9,1,1,'Efectivo',2000,2000);
INSERT INTO pago VALUES(11,1,1,'Efectivo',3000,3000);
CREATE TABLE documento_grupo (
    documento INTEGER NOT NULL REFERENCES documento(id),
    grupo TEXT NOT NULL,
    tasa INTEGER NOT NULL,
    incluido INTEGER NOT NULL,
    base INTEGER NOT NULL,
    impuesto INTEGER NOT NULL,
    PRIMARY KEY (documento, grupo)
) WITHOUT ROWID;
INSERT INTO documento_grupo VALUES(2,'01',1600,0,2375,380);
INSERT INTO documento_grupo VALUES(2,'FF',0,0,217,0);
INSERT INTO documento_grupo VALUES(2,'II',0,0,285,0);
INSERT INTO documento_grupo VALUES(4,'01',1600,0,900,144);
INSERT INTO documento_grupo VALUES(7,'II',0,0,100,0);
CREATE TABLE registro_no_fiscal (
    documento INTEGER NOT NULL REFERENCES documento(id),
    numero INTEGER NOT NULL,
    totalizador INTEGER NOT NULL,
    monto INTEGER NOT NULL,
    anulado INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (documento, numero)
) WITHOUT ROWID;
INSERT INTO registro_no_fiscal VALUES(8,1,3,5000,1);
INSERT INTO registro_no_fiscal VALUES(8,2,3,2500,0);
INSERT INTO registro_no_fiscal VALUES(9,1,3,2000,0);
CREATE TABLE memoria_fiscal (
    z INTEGER PRIMARY KEY,
    momento TEXT NOT NULL,
    fecha_movimiento TEXT NOT NULL,
    coo_inicial INTEGER NOT NULL,
    coo_final INTEGER NOT NULL,
    ultima_factura INTEGER NOT NULL,
    ultima_nota INTEGER NOT NULL,
    gran_total INTEGER NOT NULL,
    gran_total_notas INTEGER NOT NULL,
    venta_bruta INTEGER NOT NULL,
    descuentos INTEGER NOT NULL,
    agregados INTEGER NOT NULL,
    cancelados INTEGER NOT NULL,
    impuesto INTEGER NOT NULL,
    notas_credito INTEGER NOT NULL,
    no_fiscal INTEGER NOT NULL,
    facturas INTEGER NOT NULL,
    anulados INTEGER NOT NULL,
    notas INTEGER NOT NULL,
    sustitucion INTEGER NOT NULL,
    exento INTEGER NOT NULL,
    no_sujeto INTEGER NOT NULL
);
INSERT INTO memoria_fiscal VALUES(1,'2026-12-14 12:00:00','2026-12-14',1,13,3,1,4301,100,5233,173,100,1803,380,100,4500,3,2,1,217,285,0);
CREATE TABLE memoria_fiscal_tasa (
    z INTEGER NOT NULL REFERENCES memoria_fiscal(z),
    indice INTEGER NOT NULL,
    tasa INTEGER NOT NULL,
    incluido INTEGER NOT NULL,
    base INTEGER NOT NULL,
    impuesto INTEGER NOT NULL,
    PRIMARY KEY (z, indice)
) WITHOUT ROWID;
INSERT INTO memoria_fiscal_tasa VALUES(1,1,1600,0,2375,380);
INSERT INTO memoria_fiscal_tasa VALUES(1,2,800,1,0,0);
CREATE TABLE memoria_fiscal_pago (
    z INTEGER NOT NULL REFERENCES memoria_fiscal(z),
    indice INTEGER NOT NULL,
    descripcion TEXT NOT NULL,
    monto INTEGER NOT NULL,
    PRIMARY KEY (z, indice)
) WITHOUT ROWID;
INSERT INTO memoria_fiscal_pago VALUES(1,1,'Efectivo',2257);
INSERT INTO memoria_fiscal_pago VALUES(1,2,'Tarjeta',1000);
CREATE TABLE cinta (
    linea INTEGER PRIMARY KEY,
    coo INTEGER NOT NULL,
    momento TEXT NOT NULL,
    texto TEXT NOT NULL
);
INSERT INTO cinta VALUES(1,1,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(2,1,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(3,1,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(4,1,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(5,1,'2026-12-14 12:00:00','                 FONDO DE CAJA');
INSERT INTO cinta VALUES(6,1,'2026-12-14 12:00:00','COO: 000001                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(7,1,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(8,1,'2026-12-14 12:00:00','Efectivo                                  100,00');
INSERT INTO cinta VALUES(9,1,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(10,1,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(11,1,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(12,1,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(13,2,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(14,2,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(15,2,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(16,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(17,2,'2026-12-14 12:00:00','RIF/C.I.: V-12345678');
INSERT INTO cinta VALUES(18,2,'2026-12-14 12:00:00','RAZÓN SOCIAL: Cliente Uno');
INSERT INTO cinta VALUES(19,2,'2026-12-14 12:00:00','DIRECCIÓN: Calle 1, Caracas');
INSERT INTO cinta VALUES(20,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(21,2,'2026-12-14 12:00:00','                    FACTURA');
INSERT INTO cinta VALUES(22,2,'2026-12-14 12:00:00','FACTURA: 00000001              FECHA: 14-12-2026');
INSERT INTO cinta VALUES(23,2,'2026-12-14 12:00:00','COO: 000002                       HORA: 12:00:00');
INSERT INTO cinta VALUES(24,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(25,2,'2026-12-14 12:00:00','001 001 Café molido');
INSERT INTO cinta VALUES(26,2,'2026-12-14 12:00:00','    2 x 12,50 (T01)                        25,00');
INSERT INTO cinta VALUES(27,2,'2026-12-14 12:00:00','002 002 Azúcar');
INSERT INTO cinta VALUES(28,2,'2026-12-14 12:00:00','    1,500 x 3,125 (T02)                     4,69');
INSERT INTO cinta VALUES(29,2,'2026-12-14 12:00:00','    DESCUENTO                              -0,10');
INSERT INTO cinta VALUES(30,2,'2026-12-14 12:00:00','003 003 Pan');
INSERT INTO cinta VALUES(31,2,'2026-12-14 12:00:00','    3 x 1,00 (E)                            3,00');
INSERT INTO cinta VALUES(32,2,'2026-12-14 12:00:00','ANULACIÓN ITEM 002                         -4,59');
INSERT INTO cinta VALUES(33,2,'2026-12-14 12:00:00','004 004 Leche');
INSERT INTO cinta VALUES(34,2,'2026-12-14 12:00:00','    1 x 2,40 (F)                            2,40');
INSERT INTO cinta VALUES(35,2,'2026-12-14 12:00:00','    DESCUENTO                              -0,12');
INSERT INTO cinta VALUES(36,2,'2026-12-14 12:00:00','    NUEVA DESCRIPCIÓN ITEM 004:');
INSERT INTO cinta VALUES(37,2,'2026-12-14 12:00:00','    Leche entera');
INSERT INTO cinta VALUES(38,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(39,2,'2026-12-14 12:00:00','SUBTOTAL                                   30,28');
INSERT INTO cinta VALUES(40,2,'2026-12-14 12:00:00','DESCUENTO 5,00%                            -1,51');
INSERT INTO cinta VALUES(41,2,'2026-12-14 12:00:00','BI T01 (16,00%)                            23,75');
INSERT INTO cinta VALUES(42,2,'2026-12-14 12:00:00','IVA T01 (16,00%)                            3,80');
INSERT INTO cinta VALUES(43,2,'2026-12-14 12:00:00','SUSTITUCIÓN TRIBUTARIA (F)                  2,17');
INSERT INTO cinta VALUES(44,2,'2026-12-14 12:00:00','EXENTO (E)                                  2,85');
INSERT INTO cinta VALUES(45,2,'2026-12-14 12:00:00','TOTAL                                   Bs 32,57');
INSERT INTO cinta VALUES(46,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(47,2,'2026-12-14 12:00:00','Tarjeta                                    10,00');
INSERT INTO cinta VALUES(48,2,'2026-12-14 12:00:00','Efectivo                                   50,00');
INSERT INTO cinta VALUES(49,2,'2026-12-14 12:00:00','CAMBIO                                     27,43');
INSERT INTO cinta VALUES(50,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(51,2,'2026-12-14 12:00:00','Gracias');
INSERT INTO cinta VALUES(52,2,'2026-12-14 12:00:00','Vuelva pronto');
INSERT INTO cinta VALUES(53,2,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(54,2,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(55,3,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(56,3,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(57,3,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(58,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(59,3,'2026-12-14 12:00:00','RIF/C.I.: V-12345678');
INSERT INTO cinta VALUES(60,3,'2026-12-14 12:00:00','RAZÓN SOCIAL: Cliente Uno');
INSERT INTO cinta VALUES(61,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(62,3,'2026-12-14 12:00:00','        COMPROBANTE DE CRÉDITO O DÉBITO');
INSERT INTO cinta VALUES(63,3,'2026-12-14 12:00:00','COO: 000003                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(64,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(65,3,'2026-12-14 12:00:00','COO VINCULADO:                            000002');
INSERT INTO cinta VALUES(66,3,'2026-12-14 12:00:00','FORMA DE PAGO:                           Tarjeta');
INSERT INTO cinta VALUES(67,3,'2026-12-14 12:00:00','VALOR                                      10,00');
INSERT INTO cinta VALUES(68,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(69,3,'2026-12-14 12:00:00','Firma: ____________');
INSERT INTO cinta VALUES(70,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(71,3,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(72,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(73,3,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(74,3,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(75,3,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(76,3,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(77,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(78,3,'2026-12-14 12:00:00','RIF/C.I.: V-12345678');
INSERT INTO cinta VALUES(79,3,'2026-12-14 12:00:00','RAZÓN SOCIAL: Cliente Uno');
INSERT INTO cinta VALUES(80,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(81,3,'2026-12-14 12:00:00','        COMPROBANTE DE CRÉDITO O DÉBITO');
INSERT INTO cinta VALUES(82,3,'2026-12-14 12:00:00','                  REIMPRESIÓN');
INSERT INTO cinta VALUES(83,3,'2026-12-14 12:00:00','COO: 000003                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(84,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(85,3,'2026-12-14 12:00:00','COO VINCULADO:                            000002');
INSERT INTO cinta VALUES(86,3,'2026-12-14 12:00:00','FORMA DE PAGO:                           Tarjeta');
INSERT INTO cinta VALUES(87,3,'2026-12-14 12:00:00','VALOR                                      10,00');
INSERT INTO cinta VALUES(88,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(89,3,'2026-12-14 12:00:00','Firma: ____________');
INSERT INTO cinta VALUES(90,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(91,3,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(92,3,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(93,3,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(94,4,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(95,4,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(96,4,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(97,4,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(98,4,'2026-12-14 12:00:00','                    FACTURA');
INSERT INTO cinta VALUES(99,4,'2026-12-14 12:00:00','FACTURA: 00000002              FECHA: 14-12-2026');
INSERT INTO cinta VALUES(100,4,'2026-12-14 12:00:00','COO: 000004                       HORA: 12:00:00');
INSERT INTO cinta VALUES(101,4,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(102,4,'2026-12-14 12:00:00','001 010 Arroz');
INSERT INTO cinta VALUES(103,4,'2026-12-14 12:00:00','    4 x 2,00 (T01)                          8,00');
INSERT INTO cinta VALUES(104,4,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(105,4,'2026-12-14 12:00:00','SUBTOTAL                                    8,00');
INSERT INTO cinta VALUES(106,4,'2026-12-14 12:00:00','RECARGO                                     1,00');
INSERT INTO cinta VALUES(107,4,'2026-12-14 12:00:00','BI T01 (16,00%)                             9,00');
INSERT INTO cinta VALUES(108,4,'2026-12-14 12:00:00','IVA T01 (16,00%)                            1,44');
INSERT INTO cinta VALUES(109,4,'2026-12-14 12:00:00','TOTAL                                   Bs 10,44');
INSERT INTO cinta VALUES(110,4,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(111,4,'2026-12-14 12:00:00','Efectivo                                   20,00');
INSERT INTO cinta VALUES(112,4,'2026-12-14 12:00:00','CAMBIO                                      9,56');
INSERT INTO cinta VALUES(113,4,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(114,4,'2026-12-14 12:00:00','Hasta luego');
INSERT INTO cinta VALUES(115,4,'2026-12-14 12:00:00','||| |||  |   ||  |  ||| ||   ||  |  ||| ||   || ');
INSERT INTO cinta VALUES(116,4,'2026-12-14 12:00:00','                 7501234567893');
INSERT INTO cinta VALUES(117,4,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(118,4,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(119,5,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(120,5,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(121,5,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(122,5,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(123,5,'2026-12-14 12:00:00','                   ANULACIÓN');
INSERT INTO cinta VALUES(124,5,'2026-12-14 12:00:00','FACTURA: 00000002              FECHA: 14-12-2026');
INSERT INTO cinta VALUES(125,5,'2026-12-14 12:00:00','COO: 000005                       HORA: 12:00:00');
INSERT INTO cinta VALUES(126,5,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(127,5,'2026-12-14 12:00:00','COO ANULADO: 000004');
INSERT INTO cinta VALUES(128,5,'2026-12-14 12:00:00','TOTAL ANULADO                              10,44');
INSERT INTO cinta VALUES(129,5,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(130,5,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(131,6,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(132,6,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(133,6,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(134,6,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(135,6,'2026-12-14 12:00:00','                    FACTURA');
INSERT INTO cinta VALUES(136,6,'2026-12-14 12:00:00','FACTURA: 00000003              FECHA: 14-12-2026');
INSERT INTO cinta VALUES(137,6,'2026-12-14 12:00:00','COO: 000006                       HORA: 12:00:00');
INSERT INTO cinta VALUES(138,6,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(139,6,'2026-12-14 12:00:00','001 011 Harina');
INSERT INTO cinta VALUES(140,6,'2026-12-14 12:00:00','    1 x 3,00 (N)                            3,00');
INSERT INTO cinta VALUES(141,6,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(142,6,'2026-12-14 12:00:00','RIF/C.I.: J-000');
INSERT INTO cinta VALUES(143,6,'2026-12-14 12:00:00','RAZÓN SOCIAL: Otro cliente');
INSERT INTO cinta VALUES(144,6,'2026-12-14 12:00:00','            *** FACTURA ANULADA ***');
INSERT INTO cinta VALUES(145,6,'2026-12-14 12:00:00','TOTAL ANULADO                               3,00');
INSERT INTO cinta VALUES(146,6,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(147,6,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(148,7,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(149,7,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(150,7,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(151,7,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(152,7,'2026-12-14 12:00:00','RIF/C.I.: V-12345678');
INSERT INTO cinta VALUES(153,7,'2026-12-14 12:00:00','RAZÓN SOCIAL: Cliente Uno');
INSERT INTO cinta VALUES(154,7,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(155,7,'2026-12-14 12:00:00','                NOTA DE CRÉDITO');
INSERT INTO cinta VALUES(156,7,'2026-12-14 12:00:00','NOTA DE CRÉDITO: 00000001      FECHA: 14-12-2026');
INSERT INTO cinta VALUES(157,7,'2026-12-14 12:00:00','COO: 000007                       HORA: 12:00:00');
INSERT INTO cinta VALUES(158,7,'2026-12-14 12:00:00','FACTURA AFECTADA: 000002');
INSERT INTO cinta VALUES(159,7,'2026-12-14 12:00:00','SERIAL: 1FC1300001');
INSERT INTO cinta VALUES(160,7,'2026-12-14 12:00:00','FECHA FACTURA: 05-03-2024 09:05:07');
INSERT INTO cinta VALUES(161,7,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(162,7,'2026-12-14 12:00:00','001 003 Pan');
INSERT INTO cinta VALUES(163,7,'2026-12-14 12:00:00','    1 x 1,00 (E)                            1,00');
INSERT INTO cinta VALUES(164,7,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(165,7,'2026-12-14 12:00:00','SUBTOTAL                                    1,00');
INSERT INTO cinta VALUES(166,7,'2026-12-14 12:00:00','EXENTO (E)                                  1,00');
INSERT INTO cinta VALUES(167,7,'2026-12-14 12:00:00','TOTAL                                    Bs 1,00');
INSERT INTO cinta VALUES(168,7,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(169,7,'2026-12-14 12:00:00','Efectivo                                    1,00');
INSERT INTO cinta VALUES(170,7,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(171,7,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(172,8,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(173,8,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(174,8,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(175,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(176,8,'2026-12-14 12:00:00','RIF/C.I.: V-1');
INSERT INTO cinta VALUES(177,8,'2026-12-14 12:00:00','RAZÓN SOCIAL: Socio');
INSERT INTO cinta VALUES(178,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(179,8,'2026-12-14 12:00:00','                RECIBO NO FISCAL');
INSERT INTO cinta VALUES(180,8,'2026-12-14 12:00:00','COO: 000008                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(181,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(182,8,'2026-12-14 12:00:00','001 03 Recibos                             50,00');
INSERT INTO cinta VALUES(183,8,'2026-12-14 12:00:00','002 03 Recibos                             25,00');
INSERT INTO cinta VALUES(184,8,'2026-12-14 12:00:00','ANULACIÓN ITEM 001                        -50,00');
INSERT INTO cinta VALUES(185,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(186,8,'2026-12-14 12:00:00','SUBTOTAL                                   25,00');
INSERT INTO cinta VALUES(187,8,'2026-12-14 12:00:00','RECARGO 10,00%                              2,50');
INSERT INTO cinta VALUES(188,8,'2026-12-14 12:00:00','DESCUENTO 5,00%                            -1,25');
INSERT INTO cinta VALUES(189,8,'2026-12-14 12:00:00','TOTAL                                   Bs 26,25');
INSERT INTO cinta VALUES(190,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(191,8,'2026-12-14 12:00:00','Tarjeta                                    30,00');
INSERT INTO cinta VALUES(192,8,'2026-12-14 12:00:00','CAMBIO                                      3,75');
INSERT INTO cinta VALUES(193,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(194,8,'2026-12-14 12:00:00','Recibido');
INSERT INTO cinta VALUES(195,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(196,8,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(197,8,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(198,8,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(199,9,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(200,9,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(201,9,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(202,9,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(203,9,'2026-12-14 12:00:00','                RECIBO NO FISCAL');
INSERT INTO cinta VALUES(204,9,'2026-12-14 12:00:00','COO: 000009                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(205,9,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(206,9,'2026-12-14 12:00:00','001 03 Recibos                             20,00');
INSERT INTO cinta VALUES(207,9,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(208,9,'2026-12-14 12:00:00','TOTAL                                   Bs 20,00');
INSERT INTO cinta VALUES(209,9,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(210,9,'2026-12-14 12:00:00','Efectivo                                   20,00');
INSERT INTO cinta VALUES(211,9,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(212,9,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(213,9,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(214,9,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(215,10,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(216,10,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(217,10,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(218,10,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(219,10,'2026-12-14 12:00:00','               INFORME GERENCIAL');
INSERT INTO cinta VALUES(220,10,'2026-12-14 12:00:00','COO: 000010                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(221,10,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(222,10,'2026-12-14 12:00:00','Resumen del día');
INSERT INTO cinta VALUES(223,10,'2026-12-14 12:00:00','Sin novedad');
INSERT INTO cinta VALUES(224,10,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(225,10,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(226,10,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(227,10,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(228,11,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(229,11,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(230,11,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(231,11,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(232,11,'2026-12-14 12:00:00','                RETIRADA DE CAJA');
INSERT INTO cinta VALUES(233,11,'2026-12-14 12:00:00','COO: 000011                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(234,11,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(235,11,'2026-12-14 12:00:00','Efectivo                                  -30,00');
INSERT INTO cinta VALUES(236,11,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(237,11,'2026-12-14 12:00:00','                   NO FISCAL');
INSERT INTO cinta VALUES(238,11,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(239,11,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(240,12,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(241,12,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(242,12,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(243,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(244,12,'2026-12-14 12:00:00','                   LECTURA X');
INSERT INTO cinta VALUES(245,12,'2026-12-14 12:00:00','COO: 000012                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(246,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(247,12,'2026-12-14 12:00:00','MOVIMIENTO:                           14-12-2026');
INSERT INTO cinta VALUES(248,12,'2026-12-14 12:00:00','COO INICIAL:                              000001');
INSERT INTO cinta VALUES(249,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(250,12,'2026-12-14 12:00:00','VENTA BRUTA                                52,33');
INSERT INTO cinta VALUES(251,12,'2026-12-14 12:00:00','CANCELAMIENTOS                            -18,03');
INSERT INTO cinta VALUES(252,12,'2026-12-14 12:00:00','DESCUENTOS                                 -1,73');
INSERT INTO cinta VALUES(253,12,'2026-12-14 12:00:00','VENTA NETA                                 32,57');
INSERT INTO cinta VALUES(254,12,'2026-12-14 12:00:00','RECARGOS                                    1,00');
INSERT INTO cinta VALUES(255,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(256,12,'2026-12-14 12:00:00','BI T01 (16,00%)                            23,75');
INSERT INTO cinta VALUES(257,12,'2026-12-14 12:00:00','IVA T01 (16,00%)                            3,80');
INSERT INTO cinta VALUES(258,12,'2026-12-14 12:00:00','BI T02 (8,00%)                              0,00');
INSERT INTO cinta VALUES(259,12,'2026-12-14 12:00:00','IVA T02 (8,00%)                             0,00');
INSERT INTO cinta VALUES(260,12,'2026-12-14 12:00:00','SUSTITUCIÓN TRIBUTARIA (F)                  2,17');
INSERT INTO cinta VALUES(261,12,'2026-12-14 12:00:00','EXENTO (E)                                  2,85');
INSERT INTO cinta VALUES(262,12,'2026-12-14 12:00:00','NO SUJETO (N)                               0,00');
INSERT INTO cinta VALUES(263,12,'2026-12-14 12:00:00','TOTAL IVA                                   3,80');
INSERT INTO cinta VALUES(264,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(265,12,'2026-12-14 12:00:00','FACTURAS                                       3');
INSERT INTO cinta VALUES(266,12,'2026-12-14 12:00:00','FACTURAS ANULADAS                              2');
INSERT INTO cinta VALUES(267,12,'2026-12-14 12:00:00','ÚLTIMA FACTURA                            000003');
INSERT INTO cinta VALUES(268,12,'2026-12-14 12:00:00','NOTAS DE CRÉDITO                               1');
INSERT INTO cinta VALUES(269,12,'2026-12-14 12:00:00','TOTAL NOTAS DE CRÉDITO                      1,00');
INSERT INTO cinta VALUES(270,12,'2026-12-14 12:00:00','ÚLTIMA NOTA DE CRÉDITO                    000001');
INSERT INTO cinta VALUES(271,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(272,12,'2026-12-14 12:00:00','FORMAS DE PAGO');
INSERT INTO cinta VALUES(273,12,'2026-12-14 12:00:00','Efectivo                                   22,57');
INSERT INTO cinta VALUES(274,12,'2026-12-14 12:00:00','Tarjeta                                    10,00');
INSERT INTO cinta VALUES(275,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(276,12,'2026-12-14 12:00:00','NO FISCAL                                  45,00');
INSERT INTO cinta VALUES(277,12,'2026-12-14 12:00:00','03 Recibos (2)                             45,00');
INSERT INTO cinta VALUES(278,12,'2026-12-14 12:00:00','FONDO DE CAJA                             100,00');
INSERT INTO cinta VALUES(279,12,'2026-12-14 12:00:00','RETIRADA DE CAJA                          -30,00');
INSERT INTO cinta VALUES(280,12,'2026-12-14 12:00:00','EFECTIVO EN CAJA                          111,57');
INSERT INTO cinta VALUES(281,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(282,12,'2026-12-14 12:00:00','GRAN TOTAL                                 43,01');
INSERT INTO cinta VALUES(283,12,'2026-12-14 12:00:00','GRAN TOTAL NOTAS DE CRÉDITO                 1,00');
INSERT INTO cinta VALUES(284,12,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(285,12,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(286,13,'2026-12-14 12:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(287,13,'2026-12-14 12:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(288,13,'2026-12-14 12:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(289,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(290,13,'2026-12-14 12:00:00','                   REPORTE Z');
INSERT INTO cinta VALUES(291,13,'2026-12-14 12:00:00','COO: 000013                  14-12-2026 12:00:00');
INSERT INTO cinta VALUES(292,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(293,13,'2026-12-14 12:00:00','REPORTE Z Nº                                0001');
INSERT INTO cinta VALUES(294,13,'2026-12-14 12:00:00','MOVIMIENTO:                           14-12-2026');
INSERT INTO cinta VALUES(295,13,'2026-12-14 12:00:00','COO INICIAL:                              000001');
INSERT INTO cinta VALUES(296,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(297,13,'2026-12-14 12:00:00','VENTA BRUTA                                52,33');
INSERT INTO cinta VALUES(298,13,'2026-12-14 12:00:00','CANCELAMIENTOS                            -18,03');
INSERT INTO cinta VALUES(299,13,'2026-12-14 12:00:00','DESCUENTOS                                 -1,73');
INSERT INTO cinta VALUES(300,13,'2026-12-14 12:00:00','VENTA NETA                                 32,57');
INSERT INTO cinta VALUES(301,13,'2026-12-14 12:00:00','RECARGOS                                    1,00');
INSERT INTO cinta VALUES(302,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(303,13,'2026-12-14 12:00:00','BI T01 (16,00%)                            23,75');
INSERT INTO cinta VALUES(304,13,'2026-12-14 12:00:00','IVA T01 (16,00%)                            3,80');
INSERT INTO cinta VALUES(305,13,'2026-12-14 12:00:00','BI T02 (8,00%)                              0,00');
INSERT INTO cinta VALUES(306,13,'2026-12-14 12:00:00','IVA T02 (8,00%)                             0,00');
INSERT INTO cinta VALUES(307,13,'2026-12-14 12:00:00','SUSTITUCIÓN TRIBUTARIA (F)                  2,17');
INSERT INTO cinta VALUES(308,13,'2026-12-14 12:00:00','EXENTO (E)                                  2,85');
INSERT INTO cinta VALUES(309,13,'2026-12-14 12:00:00','NO SUJETO (N)                               0,00');
INSERT INTO cinta VALUES(310,13,'2026-12-14 12:00:00','TOTAL IVA                                   3,80');
INSERT INTO cinta VALUES(311,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(312,13,'2026-12-14 12:00:00','FACTURAS                                       3');
INSERT INTO cinta VALUES(313,13,'2026-12-14 12:00:00','FACTURAS ANULADAS                              2');
INSERT INTO cinta VALUES(314,13,'2026-12-14 12:00:00','ÚLTIMA FACTURA                            000003');
INSERT INTO cinta VALUES(315,13,'2026-12-14 12:00:00','NOTAS DE CRÉDITO                               1');
INSERT INTO cinta VALUES(316,13,'2026-12-14 12:00:00','TOTAL NOTAS DE CRÉDITO                      1,00');
INSERT INTO cinta VALUES(317,13,'2026-12-14 12:00:00','ÚLTIMA NOTA DE CRÉDITO                    000001');
INSERT INTO cinta VALUES(318,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(319,13,'2026-12-14 12:00:00','FORMAS DE PAGO');
INSERT INTO cinta VALUES(320,13,'2026-12-14 12:00:00','Efectivo                                   22,57');
INSERT INTO cinta VALUES(321,13,'2026-12-14 12:00:00','Tarjeta                                    10,00');
INSERT INTO cinta VALUES(322,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(323,13,'2026-12-14 12:00:00','NO FISCAL                                  45,00');
INSERT INTO cinta VALUES(324,13,'2026-12-14 12:00:00','03 Recibos (2)                             45,00');
INSERT INTO cinta VALUES(325,13,'2026-12-14 12:00:00','FONDO DE CAJA                             100,00');
INSERT INTO cinta VALUES(326,13,'2026-12-14 12:00:00','RETIRADA DE CAJA                          -30,00');
INSERT INTO cinta VALUES(327,13,'2026-12-14 12:00:00','EFECTIVO EN CAJA                          111,57');
INSERT INTO cinta VALUES(328,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(329,13,'2026-12-14 12:00:00','GRAN TOTAL                                 43,01');
INSERT INTO cinta VALUES(330,13,'2026-12-14 12:00:00','GRAN TOTAL NOTAS DE CRÉDITO                 1,00');
INSERT INTO cinta VALUES(331,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(332,13,'2026-12-14 12:00:00','RELOJ AJUSTADO               15-12-2026 08:00:00');
INSERT INTO cinta VALUES(333,13,'2026-12-14 12:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(334,13,'2026-12-14 12:00:00','MH                                    1FC1300001');
INSERT INTO cinta VALUES(335,14,'2026-12-15 08:00:00','          EMULADOR DE IMPRESORA FISCAL');
INSERT INTO cinta VALUES(336,14,'2026-12-15 08:00:00','                RIF J-00000000-0');
INSERT INTO cinta VALUES(337,14,'2026-12-15 08:00:00','              CARACAS - VENEZUELA');
INSERT INTO cinta VALUES(338,14,'2026-12-15 08:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(339,14,'2026-12-15 08:00:00','                    FACTURA');
INSERT INTO cinta VALUES(340,14,'2026-12-15 08:00:00','FACTURA: 00000004              FECHA: 15-12-2026');
INSERT INTO cinta VALUES(341,14,'2026-12-15 08:00:00','COO: 000014                       HORA: 08:00:00');
INSERT INTO cinta VALUES(342,14,'2026-12-15 08:00:00','------------------------------------------------');
INSERT INTO cinta VALUES(343,14,'2026-12-15 08:00:00','001 001 Café molido');
INSERT INTO cinta VALUES(344,14,'2026-12-15 08:00:00','    1 x 12,50 (T01)                        12,50');
CREATE TABLE papel (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    lineas INTEGER NOT NULL,
    bytes INTEGER
);
INSERT INTO papel VALUES(1,344,14681);
CREATE TABLE suma_dia (
    jornada INTEGER PRIMARY KEY,
    venta_bruta INTEGER NOT NULL,
    notas_credito INTEGER NOT NULL,
    no_fiscal INTEGER NOT NULL
);
INSERT INTO suma_dia VALUES(1,5233,100,4500);
INSERT INTO suma_dia VALUES(2,0,0,0);
CREATE TRIGGER impresora_fija_update BEFORE UPDATE ON impresora
BEGIN SELECT RAISE(ABORT, 'la identidad de la impresora es fija'); END;
CREATE TRIGGER impresora_fija_delete BEFORE DELETE ON impresora
BEGIN SELECT RAISE(ABORT, 'la identidad de la impresora es fija'); END;
CREATE TRIGGER contadores_unicos BEFORE DELETE ON contadores
BEGIN SELECT RAISE(ABORT, 'los contadores no se borran'); END;
CREATE INDEX documento_coo ON documento (coo);
CREATE INDEX memoria_fiscal_momento ON memoria_fiscal (momento);
CREATE INDEX cinta_coo ON cinta (coo);
CREATE INDEX cinta_momento ON cinta (momento);
CREATE TRIGGER memoria_fiscal_sin_update BEFORE UPDATE ON memoria_fiscal
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se modifica'); END;
CREATE TRIGGER memoria_fiscal_sin_delete BEFORE DELETE ON memoria_fiscal
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se borra'); END;
CREATE TRIGGER memoria_fiscal_tasa_sin_update BEFORE UPDATE ON memoria_fiscal_tasa
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se modifica'); END;
CREATE TRIGGER memoria_fiscal_tasa_sin_delete BEFORE DELETE ON memoria_fiscal_tasa
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se borra'); END;
CREATE TRIGGER memoria_fiscal_pago_sin_update BEFORE UPDATE ON memoria_fiscal_pago
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se modifica'); END;
CREATE TRIGGER memoria_fiscal_pago_sin_delete BEFORE DELETE ON memoria_fiscal_pago
BEGIN SELECT RAISE(ABORT, 'la memoria fiscal no se borra'); END;
CREATE TRIGGER cinta_sin_update BEFORE UPDATE ON cinta
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se modifica'); END;
CREATE TRIGGER cinta_sin_delete BEFORE DELETE ON cinta
BEGIN SELECT RAISE(ABORT, 'el rollo de auditoría no se borra'); END;
CREATE INDEX documento_ref_coo ON documento (ref_coo) WHERE ref_coo != 0;
CREATE VIEW aporte_dia AS
SELECT id, jornada,
    CASE WHEN tipo IN ('factura', 'anulacion') AND estado != 'abierto' THEN venta_bruta ELSE 0 END AS venta_bruta,
    CASE WHEN tipo = 'nota_credito' AND estado = 'cerrado' THEN total ELSE 0 END AS notas_credito,
    CASE WHEN tipo = 'recibo_no_fiscal' AND estado = 'cerrado' THEN
        (SELECT COALESCE(SUM(monto), 0) FROM registro_no_fiscal r WHERE r.documento = documento.id AND r.anulado = 0)
    ELSE 0 END AS no_fiscal
FROM documento;
CREATE TRIGGER suma_dia_alta AFTER INSERT ON documento
BEGIN
    INSERT INTO suma_dia (jornada, venta_bruta, notas_credito, no_fiscal)
    SELECT jornada, venta_bruta, notas_credito, no_fiscal FROM aporte_dia WHERE id = NEW.id
    ON CONFLICT (jornada) DO UPDATE SET venta_bruta = venta_bruta + excluded.venta_bruta,
        notas_credito = notas_credito + excluded.notas_credito, no_fiscal = no_fiscal + excluded.no_fiscal;
END;
CREATE TRIGGER suma_dia_antes BEFORE UPDATE OF estado, venta_bruta, total ON documento
WHEN OLD.estado != NEW.estado OR OLD.venta_bruta != NEW.venta_bruta OR OLD.total != NEW.total
BEGIN
    UPDATE suma_dia SET venta_bruta = suma_dia.venta_bruta - a.venta_bruta,
        notas_credito = suma_dia.notas_credito - a.notas_credito, no_fiscal = suma_dia.no_fiscal - a.no_fiscal
    FROM aporte_dia a WHERE a.id = OLD.id AND suma_dia.jornada = OLD.jornada;
END;
CREATE TRIGGER suma_dia_despues AFTER UPDATE OF estado, venta_bruta, total ON documento
WHEN OLD.estado != NEW.estado OR OLD.venta_bruta != NEW.venta_bruta OR OLD.total != NEW.total
BEGIN
    UPDATE suma_dia SET venta_bruta = suma_dia.venta_bruta + a.venta_bruta,
        notas_credito = suma_dia.notas_credito + a.notas_credito, no_fiscal = suma_dia.no_fiscal + a.no_fiscal
    FROM aporte_dia a WHERE a.id = NEW.id AND suma_dia.jornada = NEW.jornada;
END;
CREATE INDEX documento_jornada ON documento (jornada, tipo);
COMMIT;
PRAGMA application_id = 1180058929;
PRAGMA user_version = 4;
