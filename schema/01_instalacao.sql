-- Accounting database read by the generator: installation, entities, organisation and
-- classifications. Firebird, dialect 3, database character set WIN1252. Types vary on
-- purpose (DATE and TIMESTAMP, CHAR and VARCHAR, text BLOB, NUMERIC, INTEGER and DOUBLE
-- PRECISION) because the accounting product's own databases vary too.

-- The installation's single row.
CREATE TABLE CADCLI (
    MEXER             VARCHAR(4) NOT NULL,
    CLNT1             VARCHAR(60),
    EMPRESA           INTEGER,
    BLOQBANCO         CHAR(1) DEFAULT 'N',
    BLOQNOME          VARCHAR(30),
    BLOQMSG           VARCHAR(200),
    ZENTA_NEMPG_ENVIO CHAR(1),
    CGC               VARCHAR(18),
    CLNT2             VARCHAR(70),
    CLNT3             VARCHAR(30),
    CID               VARCHAR(30),
    ENDERE            VARCHAR(30),
    CONSTRAINT PK_CADCLI PRIMARY KEY (MEXER)
);

-- Parameters of the accounting product's modules.
CREATE TABLE CONFIG_VORN (
    MODULO    VARCHAR(20) NOT NULL,
    PARAMETRO VARCHAR(40) NOT NULL,
    VALOR     VARCHAR(100),
    CONSTRAINT PK_CONFIG_VORN PRIMARY KEY (MODULO, PARAMETRO)
);

-- Entities (organs of the remittance).
CREATE TABLE TABEMPRESA (
    EMPRESA     INTEGER NOT NULL,
    CGC         VARCHAR(18),
    NOME        VARCHAR(100),
    TIPO        SMALLINT,
    CODLO_TCE   VARCHAR(7),
    TRAVADIARIO DATE,
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

-- Budget units; CODLO is power, organ and unit together (an organ has two or three
-- characters: 02+02+01 is "020201", 02+005+01 is "0200501").
CREATE TABLE TABUNIDADE (
    PODER     CHAR(2) NOT NULL,
    ORGAO     VARCHAR(3) NOT NULL,
    UNIDADE   CHAR(2) NOT NULL,
    CODLO     VARCHAR(7),
    NOME      VARCHAR(100),
    CODAUDESP VARCHAR(3),
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);
CREATE INDEX IX_TABUNIDADE_CODLO ON TABUNIDADE (CODLO);

CREATE TABLE TABFUNCAO (
    FUNCAO CHAR(2) NOT NULL,
    NOME   VARCHAR(100),
    CONSTRAINT PK_TABFUNCAO PRIMARY KEY (FUNCAO)
);

CREATE TABLE TABSUBFUNCAO (
    SUBFUNCAO CHAR(3) NOT NULL,
    NOME      VARCHAR(100),
    CONSTRAINT PK_TABSUBFUNCAO PRIMARY KEY (SUBFUNCAO)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA CHAR(4) NOT NULL,
    NOME     VARCHAR(150),
    OBJETIVO VARCHAR(400),
    PUBLICO  VARCHAR(300),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

-- UNIDADE: the unit of measure of the project's or activity's physical target.
CREATE TABLE TABPROJATIV (
    PROJATIV CHAR(4) NOT NULL,
    NOME     VARCHAR(150),
    UNIDADE  VARCHAR(10),
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

-- Expense classification (9.9.99.99.99.99.99.99.99).
CREATE TABLE TABCATEC_SUB (
    CATECSUB VARCHAR(24) NOT NULL,
    NOME     VARCHAR(150),
    TIPO_CAT CHAR(1),
    VALIDO   CHAR(1),
    CONSTRAINT PK_TABCATEC_SUB PRIMARY KEY (CATECSUB)
);

-- Declared publication of the fiscal reports (TIPO 'RGF' or 'RREO') per bimester and
-- exercise: date, place and the declaration's text. No remittance file reads it.
CREATE TABLE VELTA_PUBL (
    TIPO      VARCHAR(4) NOT NULL,
    BIMESTRE  VARCHAR(1) NOT NULL,
    EXERCICIO VARCHAR(4) NOT NULL,
    LOCAL     VARCHAR(255),
    DATA      DATE,
    TEXTO     BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_VELTA_PUBL PRIMARY KEY (TIPO, BIMESTRE, EXERCICIO)
);
