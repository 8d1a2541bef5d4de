-- The audit court's chart of accounts. N1..N11 hold the codes of the account's ancestors at
-- levels 1 to 11, its own code at its level; TIPO 'S' marks a synthetic account. FUNCAO
-- says what the account is for (the resource links it serves, as "0010.00.000"); USUARIO
-- is set on accounts the user created.
CREATE TABLE CONPLA_TCE (
    BALCO VARCHAR(18) NOT NULL,
    TITCO VARCHAR(200),
    TIPO  CHAR(1),
    IDENTIFICADOR_SUP_FINAN CHAR(1),
    GRUPO CHAR(1),
    D_C   CHAR(1),
    N1    VARCHAR(18),
    N2    VARCHAR(18),
    N3    VARCHAR(18),
    N4    VARCHAR(18),
    N5    VARCHAR(18),
    N6    VARCHAR(18),
    N7    VARCHAR(18),
    N8    VARCHAR(18),
    N9    VARCHAR(18),
    N10   VARCHAR(18),
    N11   VARCHAR(18),
    ESPECIFIC VARCHAR(50),
    FUNCAO    BLOB SUB_TYPE TEXT,
    USUARIO   CHAR(1),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- The current-account details the chart's accounts may take, by account.
CREATE TABLE GRUPO (
    CONTA VARCHAR(18) NOT NULL
);
CREATE TABLE PLANO_TCE (
    CONTA     VARCHAR(18) NOT NULL,
    ESPECIFIC VARCHAR(50)
);

-- Monthly trial balance computed by the diary module.
CREATE TABLE CONPLA_TCE_MES (
    UG    INTEGER NOT NULL,
    MES   SMALLINT NOT NULL,
    BALCO VARCHAR(18) NOT NULL,
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (UG, MES, BALCO)
);

-- The audit court's diary: one row per journal line, SEQUENCIA its key. DATAE is a
-- TIMESTAMP here (a period's last day must count whole) and the key a DOUBLE PRECISION, as
-- the accounting product's own databases vary. SEQ_SAGRES is the entry number that the
-- accounting-movement file draws from GEN_CONPLA_SAGRES_ID. CONTA is the bank account
-- (DESCON) a line of a bank's audit-court account moves.
CREATE TABLE CONDIA_TCE (
    SEQUENCIA  DOUBLE PRECISION NOT NULL,
    UG         INTEGER NOT NULL,
    DATAE      TIMESTAMP NOT NULL,
    BALCO      VARCHAR(18),
    IE         SMALLINT,
    EVENTO     VARCHAR(10),
    CHAVE      VARCHAR(30),
    DEBIT      NUMERIC(15,2) DEFAULT 0,
    CREDI      NUMERIC(18,2) DEFAULT 0,
    DISCRI     VARCHAR(400),
    SEQ_SAGRES INTEGER,
    CONTA      VARCHAR(12),
    CONSTRAINT PK_CONDIA_TCE PRIMARY KEY (SEQUENCIA)
);
CREATE INDEX IX_CONDIA_TCE_UG_DATAE ON CONDIA_TCE (UG, DATAE);
CREATE INDEX IX_CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);
CREATE INDEX IX_CONDIA_TCE_BALCO ON CONDIA_TCE (BALCO);
CREATE INDEX IX_CONDIA_TCE_IE ON CONDIA_TCE (IE);

CREATE SEQUENCE GEN_CONPLA_SAGRES_ID;
