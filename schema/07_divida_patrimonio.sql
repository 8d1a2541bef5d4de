-- The debt module (consolidated debt and court-ordered payments) and the asset module.

-- Debts. ORIGEM 1 and 2 are consolidated debt (1 by contract, of kind TIPO; 2 any other),
-- 3 and 4 court-ordered payments of nature NATUREZA (3, 4 or 5) and origin of the
-- process ORIGEM_PROCESSO. CONTRATO names the contract
-- (CONTRATOS), or NATO_OUTROS and DTATO_OUTROS the act of a debt without one; CODIF the
-- creditor (DESFOR).
CREATE TABLE DIVIDA (
    PKDIV           INTEGER NOT NULL,
    EMPRESA         INTEGER,
    ORIGEM          SMALLINT,
    TIPO            SMALLINT,
    NATUREZA        SMALLINT,
    ORIGEM_PROCESSO VARCHAR(2),
    CONTRATO        VARCHAR(20),
    NATO_OUTROS     VARCHAR(20),
    DTATO_OUTROS    DATE,
    CODIF           INTEGER,
    CONSTRAINT PK_DIVIDA PRIMARY KEY (PKDIV)
);

-- Instalments of a debt: principal VLR_PRINC recognised on DTINCLUSAO; VLR_PAGO of it paid
-- on DTPAGTO and VLR_CANC cancelled on DTCANC.
CREATE TABLE DIVIDA_PARCELA (
    PKDIV      INTEGER NOT NULL,
    PARCELA    INTEGER NOT NULL,
    DTINCLUSAO DATE NOT NULL,
    VLR_PRINC  NUMERIC(15,2),
    DTPAGTO    DATE,
    VLR_PAGO   NUMERIC(15,2),
    DTCANC     DATE,
    VLR_CANC   NUMERIC(15,2),
    CONSTRAINT PK_DIVIDA_PARCELA PRIMARY KEY (PKDIV, PARCELA),
    CONSTRAINT FK_DIVIDA_PARCELA_DIVIDA FOREIGN KEY (PKDIV) REFERENCES DIVIDA (PKDIV)
);

-- Amounts of a court-ordered payment included in the budget.
CREATE TABLE DIVIDA_DOTACAO (
    PKDIV INTEGER NOT NULL,
    VALOR NUMERIC(15,2),
    CONSTRAINT FK_DIVIDA_DOTACAO_DIVIDA FOREIGN KEY (PKDIV) REFERENCES DIVIDA (PKDIV)
);

-- Every instalment as it stands at the end of DATA: whatever is dated up to and including
-- that day counts. An instalment recognised later is not listed; a payment or cancellation
-- dated later counts as not made. VLR_PRINC_APAGAR is the principal less what was paid and
-- cancelled; SALDO_ATUAL, the balance owed, is that same amount (no charges are kept).
SET TERM ^ ;
CREATE PROCEDURE DIVIDA_PARCELA_RESUMO (DATA DATE)
RETURNS (PKDIV INTEGER, VLR_PRINC NUMERIC(15,2), VLR_PRINC_PAGO NUMERIC(15,2),
         VLR_PRINC_CANC NUMERIC(15,2), VLR_PRINC_APAGAR NUMERIC(15,2), SALDO_ATUAL NUMERIC(15,2))
AS
BEGIN
  FOR SELECT P.PKDIV, P.VLR_PRINC,
             IIF(P.DTPAGTO <= :DATA, COALESCE(P.VLR_PAGO, 0), 0),
             IIF(P.DTCANC <= :DATA, COALESCE(P.VLR_CANC, 0), 0)
      FROM DIVIDA_PARCELA P
      WHERE P.DTINCLUSAO <= :DATA
      INTO :PKDIV, :VLR_PRINC, :VLR_PRINC_PAGO, :VLR_PRINC_CANC
  DO
  BEGIN
    VLR_PRINC_APAGAR = VLR_PRINC - VLR_PRINC_PAGO - VLR_PRINC_CANC;
    SALDO_ATUAL = VLR_PRINC_APAGAR;
    SUSPEND;
  END
END^
SET TERM ; ^

-- Assets: the group CODIGO_GRU_PAT and plate CHAPA_PAT make the register number;
-- CODIGO_CPL_PAT is the asset's account.
CREATE TABLE PT_CADPAT (
    CODIGO_PAT     INTEGER NOT NULL,
    CODIGO_GRU_PAT VARCHAR(5),
    CHAPA_PAT      VARCHAR(10),
    DISCR_PAT      VARCHAR(255),
    CODIGO_CPL_PAT VARCHAR(21),
    CONSTRAINT PK_PT_CADPAT PRIMARY KEY (CODIGO_PAT)
);

-- Asset units, with the entity, power, organ and budget unit they belong to.
CREATE TABLE PT_CADPATD (
    CODIGO_DES  INTEGER NOT NULL,
    EMPRESA_DES INTEGER,
    PODER_DES   VARCHAR(2),
    ORGAO_DES   VARCHAR(3),
    UNIDADE_DES VARCHAR(2),
    CONSTRAINT PK_PT_CADPATD PRIMARY KEY (CODIGO_DES)
);

-- Sectors of an asset unit.
CREATE TABLE PT_CADPATS (
    CODIGO_SET     INTEGER NOT NULL,
    CODIGO_DES_SET INTEGER,
    NOSET_SET      VARCHAR(100),
    CONSTRAINT PK_PT_CADPATS PRIMARY KEY (CODIGO_SET)
);

-- Asset movements: TIPO_MOV 'A' acquisition, 'R' revaluation (DEPRECIACAO_MOV 'S' for a
-- depreciation), 'B' disposal, with its own account CODIGO_CPL_MOV. No key of its own.
CREATE TABLE PT_MOVBEM (
    CODIGO_PAT_MOV  INTEGER NOT NULL,
    CODIGO_SET_MOV  INTEGER,
    TIPO_MOV        CHAR(1),
    DEPRECIACAO_MOV CHAR(1),
    DATA_MOV        DATE,
    VALOR_MOV       NUMERIC(15,2),
    PERCENTUAL_MOV  NUMERIC(9,4),
    CODIGO_CPL_MOV  VARCHAR(21)
);
CREATE INDEX IX_PT_MOVBEM_PAT ON PT_MOVBEM (CODIGO_PAT_MOV);

-- Commitments (DESPES) that bought an asset, in the order of CODIGO_PTE.
CREATE TABLE PT_CADPAT_EMPEN (
    CODIGO_PTE     INTEGER NOT NULL,
    CODIGO_PAT_PTE INTEGER NOT NULL,
    PKEMP_PTE      INTEGER,
    CONSTRAINT PK_PT_CADPAT_EMPEN PRIMARY KEY (CODIGO_PTE)
);
CREATE INDEX IX_PT_CADPAT_EMPEN_PAT ON PT_CADPAT_EMPEN (CODIGO_PAT_PTE);
