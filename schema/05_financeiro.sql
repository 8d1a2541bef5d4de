-- Bank and financial accounts. BALCO is the product's own chart ('3111...' for cash),
-- BALCO_TCE the audit court's; VINGRUPO and VINCODIGO the resource code; SALDOINICIAL the
-- opening balance and SALDO the current one; TIPO_AL and CLASS_AL the account's type and
-- classification for the audit court.
CREATE TABLE DESCON (
    CONTA        VARCHAR(12) NOT NULL,
    EMPRESA      INTEGER,
    BANCO        VARCHAR(3),
    AGENCIA      VARCHAR(6),
    BALCO        VARCHAR(18),
    BALCO_TCE    VARCHAR(21),
    CONTA_XML    VARCHAR(20),
    VINGRUPO     SMALLINT,
    VINCODIGO    VARCHAR(3),
    SALDOINICIAL NUMERIC(15,2),
    SALDO        NUMERIC(15,2),
    TIPO_AL      CHAR(1),
    CLASS_AL     CHAR(1),
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);
CREATE INDEX IX_DESCON_BALCO ON DESCON (BALCO);

-- Payment orders; COMP 'S' marks those split over commitments. ORDPGSEQ is the order's
-- number, NUMBOR the bordereau that paid it.
CREATE TABLE ORDPAG (
    ORDPG    INTEGER NOT NULL,
    EMPRESA  INTEGER,
    COMP     CHAR(1) DEFAULT 'N',
    DTPAG    DATE,
    ORDPGSEQ INTEGER,
    PRODU    VARCHAR(400),
    NUMBOR   VARCHAR(10),
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);
CREATE INDEX IX_ORDPAG_DTPAG ON ORDPAG (DTPAG);

-- Split of a payment order over commitments and their paid sub-records. A negative VALOR
-- reverses a payment; CHEQN holds the cheque number, or a text beginning "DESCON" for the
-- part withheld.
CREATE TABLE RATEIO_PAGAMENTO (
    ID           INTEGER NOT NULL,
    ORDPG        INTEGER NOT NULL,
    PKEMP        INTEGER,
    EMPRESA      INTEGER,
    NEMPG        INTEGER,
    NUMSUB       INTEGER,
    ORDPGSEQ     INTEGER,
    DTLAN        DATE,
    VALOR        NUMERIC(15,2) DEFAULT 0,
    CONTA        VARCHAR(12),
    CHEQN        VARCHAR(20),
    TIPODOCFINAN CHAR(1),
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID),
    CONSTRAINT FK_RATEIO_PAGAMENTO_ORDPG FOREIGN KEY (ORDPG) REFERENCES ORDPAG (ORDPG)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);

-- Extra-budget sheets: the audit court's account (BALCO_TCE) and type (TIPO_TCE) of the
-- expense and revenue allocations (FICHA_EXTRA) that move outside the budget.
CREATE TABLE EXTRA (
    EXTRA     INTEGER NOT NULL,
    EMPRESA   INTEGER,
    BALCO_TCE VARCHAR(21),
    DESCRICAO VARCHAR(100),
    TIPO_TCE  SMALLINT,
    CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA)
);

-- Cash orders of the cash module: a debit (in) or a credit (out) on a bank account; those
-- of a transfer between accounts carry its number NTRANSF.
CREATE TABLE ORDCAI (
    ID      INTEGER NOT NULL,
    CONTA   VARCHAR(12),
    DTLAN   DATE,
    DEBIT   NUMERIC(15,2),
    CREDI   NUMERIC(15,2),
    NOME    VARCHAR(100),
    NTRANSF INTEGER,
    CONSTRAINT PK_ORDCAI PRIMARY KEY (ID)
);
CREATE INDEX IX_ORDCAI_CONTA ON ORDCAI (CONTA);
CREATE INDEX IX_ORDCAI_NTRANSF ON ORDCAI (NTRANSF);

-- Transfers between bank accounts, from CONTAORIGEM.
CREATE TABLE TRANSFERENCIA (
    NTRANSF     INTEGER NOT NULL,
    CONTAORIGEM VARCHAR(12),
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF)
);
