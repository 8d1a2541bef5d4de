-- Revenue classifications (9999.99.99.99.99.99.99.99, 25 characters). IMPORTADO 'S' for an
-- account of the official plan, 'N' for one created locally under CODRE_ORIGEM;
-- ENVIADO_TCE 'S' for an account not to be sent.
CREATE TABLE RECTAB (
    CODRE        VARCHAR(25) NOT NULL,
    NOMRE        VARCHAR(255),
    NIVEL        SMALLINT,
    TIPO         CHAR(1),
    VALIDO       CHAR(1),
    CODRE_ORIGEM VARCHAR(25),
    IMPORTADO    CHAR(1),
    ENVIADO_TCE  CHAR(1),
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- The revenue budget: the amount TOTOR estimated for a revenue account of an entity.
CREATE TABLE RECORC (
    FICHA   INTEGER NOT NULL,
    EMPRESA INTEGER NOT NULL,
    CODRE   VARCHAR(25) NOT NULL,
    TOTOR   NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_RECORC PRIMARY KEY (FICHA)
);
CREATE INDEX IX_RECORC_CODRE ON RECORC (CODRE);

-- Revenue allocation sheets; EXTRA 'S' for an extra-budget one (FICHA_EXTRA its sheet).
CREATE TABLE RECDIS (
    FICHA     INTEGER NOT NULL,
    EMPRESA   INTEGER NOT NULL,
    CODRE     VARCHAR(25),
    EXTRA     CHAR(1) DEFAULT 'N' NOT NULL,
    VINGRUPO  SMALLINT,
    VINCODIGO VARCHAR(3),
    BALCO_TCE VARCHAR(21),
    FICHA_EXTRA INTEGER,
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA),
    CONSTRAINT FK_RECDIS_EMPRESA FOREIGN KEY (EMPRESA) REFERENCES TABEMPRESA (EMPRESA)
);
CREATE INDEX IX_RECDIS_EMPRESA ON RECDIS (EMPRESA);

-- Revenue collected. VAREC is held as DOUBLE PRECISION by some installations; NLANC is the
-- entry's number, CONTA the bank account that received it. A deduction (a negative entry on
-- a '95' sheet) names in FICHADEDUZ the sheet of the deduction budget it belongs to.
CREATE TABLE RECEIT (
    NUMREC INTEGER NOT NULL,
    FICHA  INTEGER NOT NULL,
    DTLAN  DATE NOT NULL,
    VAREC  DOUBLE PRECISION DEFAULT 0 NOT NULL,
    NLANC  INTEGER,
    CONTA  VARCHAR(12),
    FICHADEDUZ INTEGER,
    CONSTRAINT PK_RECEIT PRIMARY KEY (NUMREC),
    CONSTRAINT FK_RECEIT_FICHA FOREIGN KEY (FICHA) REFERENCES RECDIS (FICHA)
);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA);
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);
CREATE INDEX IX_RECEIT_FICHADEDUZ ON RECEIT (FICHADEDUZ);

-- Revenue deductions by allocation sheet: CODRE the revenue deducted, CODRE_REF the
-- deduction's own code ('9510...'), COD_TCE the audit court's deduction account it is
-- related to (digits, or with points).
CREATE TABLE RECORC_DEDUCOES (
    CODRE     VARCHAR(25) NOT NULL,
    CODRE_REF VARCHAR(25) NOT NULL,
    FICHA     INTEGER NOT NULL,
    VALOR     NUMERIC(15,2) DEFAULT 0,
    COD_TCE   VARCHAR(25),
    CONSTRAINT PK_RECORC_DEDUCOES PRIMARY KEY (CODRE, CODRE_REF, FICHA)
);

-- Changes of the revenue budget by sheet; a change of a deduction budget names its sheet in
-- FICHA_DEDUZ.
CREATE TABLE RECALP (
    FICHA       INTEGER NOT NULL,
    VALOR       NUMERIC(15,2) DEFAULT 0,
    DTLAN       DATE,
    FICHA_DEDUZ INTEGER
);
CREATE INDEX IX_RECALP_FICHA ON RECALP (FICHA);
