-- Budget execution beyond the commitment itself: creditors, licitations, contracts,
-- agreements and works named by commitments; the commitments' sub-records (liquidations and
-- the parts paid) with their documents; the links of payment orders to sub-records and the
-- amounts withheld from them.

-- Creditors. CODTIP '01' company (CNPJ), '02' person (CPF).
CREATE TABLE DESFOR (
    CODIF  INTEGER NOT NULL,
    NOME   VARCHAR(100),
    INSMF  VARCHAR(18),
    CODTIP CHAR(2),
    DTCAD  DATE,
    ENDER  VARCHAR(100),
    CEPCI  VARCHAR(50),
    TELEF  VARCHAR(20),
    INEST  VARCHAR(20),
    INSCIM VARCHAR(20),
    UF     CHAR(2),
    CEP    VARCHAR(10),
    FAX    VARCHAR(20),
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

-- Licitations; REGISTROPRECO 'S' for a price registration.
CREATE TABLE CADLIC (
    NUMLIC        INTEGER NOT NULL,
    REGISTROPRECO CHAR(1),
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);

-- Contracts, keyed by their number as typed ("12/2018"); VALCON the contracted value.
CREATE TABLE CONTRATOS (
    CODIGO VARCHAR(20) NOT NULL,
    DTASSI DATE,
    VALCON NUMERIC(15,2),
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

-- Agreements: CONVENIO the key, NUMCONV the number as typed ("845/2022"), DATA a TIMESTAMP
-- like the commitments' dates it stands in for; CODIF the partner (DESFOR), TIPO the kind
-- of agreement, DTPUB and DTVENC the term, VALORCONTRAPARTIDA the municipality's share.
CREATE TABLE CADCONV (
    CONVENIO INTEGER NOT NULL,
    EMPRESA  INTEGER,
    NUMCONV  VARCHAR(20),
    DATA     TIMESTAMP,
    CODIF    INTEGER,
    VINGRUPO SMALLINT,
    VINCODIGO VARCHAR(3),
    TIPO     SMALLINT,
    DTPUB    DATE,
    DTVENC   DATE,
    VALOR    NUMERIC(15,2),
    VALORCONTRAPARTIDA NUMERIC(15,2),
    CONSTRAINT PK_CADCONV PRIMARY KEY (CONVENIO)
);

-- Public works.
CREATE TABLE CADOBRA (
    SEQUENCIAL INTEGER NOT NULL,
    NUMERO     VARCHAR(15),
    CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);

-- Sub-records of a commitment, numbered within it. TIPO_SUB 'L' is a liquidation movement:
-- a liquidation (positive VADEM), or the annulment of part of liquidation NUMLIQ (negative
-- VADEM). TIPO_SUB 'P' is a part paid, NUMLIQ the liquidation it settles. NUMLIQ_TCE is the
-- liquidation number the audit court already knows; NUMSUBA the sub-record a carried-over
-- commitment had in its year of origin. DATAE is a TIMESTAMP.
CREATE TABLE DESSUB (
    PKEMP      INTEGER NOT NULL,
    NUMSUB     INTEGER NOT NULL,
    TIPO_SUB   CHAR(1) NOT NULL,
    DATAE      TIMESTAMP NOT NULL,
    VADEM      NUMERIC(15,2) DEFAULT 0 NOT NULL,
    PRODU      BLOB SUB_TYPE TEXT,
    DOC        VARCHAR(30),
    NUMLIQ     INTEGER,
    NUMLIQ_TCE VARCHAR(7),
    NUMSUBA    INTEGER,
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB),
    CONSTRAINT FK_DESSUB_1 FOREIGN KEY (PKEMP) REFERENCES DESPES (PKEMP)
);
CREATE INDEX IX_DESSUB_DATAE ON DESSUB (DATAE);

-- Liquidation movements: every liquidation and every annulment of one, the annulment under
-- the number of the liquidation it annuls.
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC) AS
SELECT S.PKEMP, CASE WHEN S.VADEM < 0 THEN COALESCE(S.NUMLIQ, S.NUMSUB) ELSE S.NUMSUB END, S.DATAE, S.VADEM,
       S.PRODU, S.DOC
FROM DESSUB S
WHERE S.TIPO_SUB = 'L';

-- Ticket of a liquidation (travel).
CREATE TABLE DESPESAD (
    PKEMP     INTEGER NOT NULL,
    NUMSUB    INTEGER NOT NULL,
    NUMBILH   VARCHAR(20),
    VALORBILH DOUBLE PRECISION,
    CONSTRAINT PK_DESPESAD PRIMARY KEY (PKEMP, NUMSUB)
);

-- Invoices of a liquidation.
CREATE TABLE NOTA (
    PKEMP      INTEGER NOT NULL,
    NUMSUB     INTEGER NOT NULL,
    NOTA       VARCHAR(15) NOT NULL,
    AUTORIZANF VARCHAR(50),
    SERIE      VARCHAR(5),
    VALOR      NUMERIC(15,2),
    CONSTRAINT PK_NOTA PRIMARY KEY (PKEMP, NUMSUB, NOTA)
);

-- Payment orders linked to the sub-records they pay (or reverse).
CREATE TABLE SUBORD (
    ORDPG  INTEGER NOT NULL,
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB),
    CONSTRAINT FK_SUBORD_ORDPG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG)
);
CREATE INDEX IX_SUBORD_SUB ON SUBORD (PKEMP, NUMSUB);

-- Amounts withheld from a paid sub-record, per extra-budget revenue sheet.
CREATE TABLE DESCSUB (
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    FICHA  INTEGER NOT NULL,
    VALOR  DOUBLE PRECISION DEFAULT 0,
    CONSTRAINT PK_DESCSUB PRIMARY KEY (PKEMP, NUMSUB, FICHA)
);
