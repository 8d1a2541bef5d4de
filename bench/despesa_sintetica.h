#pragma once

// A year of expense execution of a large municipality, shared by the expense benchmark and
// the synthetic municipality.
#include <QString>

namespace duduv::bench {

using namespace Qt::StringLiterals;

// Written by the database itself from one pseudo-random sequence. Sheets: entity 1 for half
// of them, powers, organs (one of three characters), units, 40 actions, ten elements and
// three links (one without the court's code) drawn so that most sheets are lines of their
// own; one in eight without dotation; kinds of credit null, "", "OR", "ES", "EX". Changes of
// funding 1 to 5, a quarter of them reductions, some late on their day. Commitments of this
// year on budget sheets and of 2022 on carried-over ones, 5 % "RD", 5 % without type, one
// in ten an annulment of an earlier one, one in twenty on another link than its sheet's.
// Every key is numbered from `base` + 1; `credor` is the creditor of every commitment (SQL).
inline QString execucao(int fichas, int empenhos, int base = 0, const QString& credor = u"NULL"_s) {
    return uR"(EXECUTE BLOCK AS
  DECLARE X BIGINT = 20230517;
  DECLARE R INTEGER;
  DECLARE I INTEGER;
  DECLARE K INTEGER;
  DECLARE NL INTEGER;
  DECLARE F INTEGER;
  DECLARE PA INTEGER;
  DECLARE PG INTEGER = 0;
  DECLARE EXTRA CHAR(1);
  DECLARE VINCULO VARCHAR(3);
  DECLARE DIA TIMESTAMP;
  DECLARE LIQ TIMESTAMP;
  DECLARE V NUMERIC(15,2);
BEGIN
  I = 1;
  WHILE (I <= %1) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    PA = MOD(R / 39, 40);
    INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, EXTRA,
                        VINGRUPO, VINCODIGO, DOTAC, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)
    VALUES (%3 + :I, IIF(MOD(:R, 2) = 0, 1, 2 + MOD(:R / 2, 3)), IIF(MOD(:R, 50) = 7, '01', '02'),
            IIF(MOD(:R / 3, 13) = 0, '005', LPAD(CAST(MOD(:R / 3, 13) AS VARCHAR(3)), 2, '0')),
            LPAD(CAST(1 + MOD(:R / 5, 3) AS VARCHAR(2)), 2, '0'), LPAD(CAST(1 + MOD(:PA, 28) AS VARCHAR(2)), 2, '0'),
            CAST(100 + 7 * :PA AS VARCHAR(3)), LPAD(CAST(1 + MOD(:PA, 20) AS VARCHAR(4)), 4, '0'),
            CAST(2000 + :PA AS VARCHAR(4)), IIF(MOD(:I, 10) = 0, 'S', 'N'), 1,
            CASE MOD(:R / 1601, 3) WHEN 0 THEN '001' WHEN 1 THEN '020' ELSE '099' END,
            IIF(MOD(:I, 10) = 0 OR MOD(:R / 11, 8) = 0, 0, (MOD(:R, 100000) + 1) * 10),
            CASE MOD(:R / 88, 10) WHEN 6 THEN 'OR' WHEN 7 THEN '' WHEN 8 THEN 'ES' WHEN 9 THEN 'EX' ELSE NULL END,
            IIF(MOD(:R / 17, 4) = 0, '4', '3'), IIF(MOD(:R / 17, 4) = 0, '4', '3'), '90',
            CAST(11 + 3 * MOD(:R / 23, 10) AS VARCHAR(2)), '00');
    I = I + 1;
  END

  I = 1;
  WHILE (I <= 7 * %1) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    DIA = DATEADD(MOD(R, 365) DAY TO TIMESTAMP '2023-01-01 00:00');
    IF (MOD(R, 7) = 0) THEN DIA = DATEADD(17 HOUR TO DIA);
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    INSERT INTO DESALD (CODALD, FICHA, IE, VALOR, DTLAN)
    VALUES (%3 + :I, %3 + 1 + MOD(:R, %1), 1 + MOD(:R / 7, 5), IIF(MOD(:R / 3, 4) = 0, -1, 1) * (MOD(:R, 50000) + 1) * 1.5, :DIA);
    I = I + 1;
  END

  INSERT INTO ORDPAG (ORDPG, EMPRESA, ORDPGSEQ) VALUES (%3 + 1, 1, 1);
  I = 1;
  WHILE (I <= %2) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    F = %3 + 1 + MOD(R, %1);
    SELECT EXTRA, VINCODIGO FROM DESDIS WHERE FICHA = :F INTO :EXTRA, :VINCULO;
    DIA = DATEADD(MOD(R / 3, 365) DAY TO TIMESTAMP '2023-01-01 00:00');
    IF (EXTRA = 'S') THEN DIA = DATEADD(-1 YEAR TO DIA);
    IF (MOD(R, 9) = 0) THEN DIA = DATEADD(15 HOUR TO DIA);
    IF (MOD(R / 5, 20) = 0) THEN VINCULO = IIF(VINCULO = '001', '020', '001');
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    V = (MOD(R, 20000) + 1) * 2.35;
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PKEMPA, VINGRUPO, VINCODIGO, CODIF)
    VALUES (%3 + :I, %3 + :I, :F, :DIA,
            CASE MOD(:R / 13, 20) WHEN 0 THEN 'RD' WHEN 1 THEN NULL WHEN 2 THEN 'GL' WHEN 3 THEN 'ES' ELSE 'OR' END,
            IIF(MOD(:R / 7, 10) = 0 AND :I > 1, -:V / 10, :V),
            IIF(MOD(:R / 7, 10) = 0 AND :I > 1, %3 + :I - 1 - MOD(:R, MINVALUE(:I - 1, 1000)), NULL), 1, :VINCULO, %4);
    NL = 1 + MOD(R / 3, 2);
    K = 1;
    WHILE (K <= NL) DO
    BEGIN
      X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
      LIQ = DATEADD(MOD(R, 45) DAY TO DIA);
      IF (EXTRA = 'S') THEN LIQ = DATEADD(1 YEAR TO LIQ);
      INSERT INTO DESSUB (PKEMP, NUMSUB, TIPO_SUB, DATAE, VADEM) VALUES (%3 + :I, 2 * :K - 1, 'L', :LIQ, :V / 2);
      IF (MOD(R / 45, 5) <> 0) THEN
      BEGIN
        PG = PG + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR)
        VALUES (%3 + :PG, %3 + 1, 1, 1, %3 + :I, %3 + :I, 2 * :K, CAST(DATEADD(MOD(:R / 225, 20) DAY TO :LIQ) AS DATE), :V / 2);
      END
      K = K + 1;
    END
    I = I + 1;
  END
END)"_s.arg(fichas)
        .arg(empenhos)
        .arg(base)
        .arg(credor);
}

} // namespace duduv::bench
