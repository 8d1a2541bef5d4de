/*
 * Checks how errors become user messages. AppException maps an error kind and its text,
 * MostraErroServidor maps a numeric server status, and TrataErroBanco matches rules against raw
 * database text, some of which query the database again through an auxiliary callback. Table rows
 * compare every message flattened to "title | text", and a leading "~" in the expected value means
 * a prefix match. The real-refusal and lock cases build a scratch database from the basico.sql
 * fixture, so the translators see the driver's own wording. The lock case also adds a trigger
 * whose exception is read back through that auxiliary connection.
 */
#include "db/conexao.h"
#include "db/traducao.h"
#include "suporte/bancoteste.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;
using duduv::teste::InstalacaoTeste;

// Registers TipoErro as a metatype so addColumn and QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(duduv::TipoErro)

namespace {

// The expected texts below embed this site, name and e-mail, so changing a field here means
// changing those strings as well.
const Suporte kSuporte{u"www.suporte.exemplo"_s, u"Central de Atendimento"_s, u"atendimento@suporte.exemplo"_s};

// Flattens messages into one comparable string: each becomes "title | text" and they are joined by
// " || ". An empty list therefore gives an empty string, which is how rows expecting no message
// are written.
QString junta(const Mensagens& ms) {
    QStringList l;
    for (const Mensagem& m : ms)
        l << m.titulo + u" | "_s + m.texto;
    return l.join(u" || "_s);
}

// The auxiliary query throws Erro on every call, so any rule that needs an extra lookup sees a
// failed connection. That rule must give up quietly so the remaining rules still run, as
// detalheDeDesconto checks.
ConsultaAuxiliar semConexao() {
    return [](const QStringList&) -> QList<Consulta> { throw Erro(u"sem conexão"_s); };
}

} // namespace

// Each private slot is one test function; a slot ending in _data supplies the rows for the slot of
// the same name.
class TstTraducao : public QObject {
    Q_OBJECT

private slots:
    void appException_data();
    void appException();
    void statusServidor();
    void trataErroBanco_data();
    void trataErroBanco();
    void recusasReais_data();
    void recusasReais();
    void bancoBloqueado_data();
    void bancoBloqueado();
    void detalheDeDesconto();
    void nossosErros();
};

// (kind, text) -> the messages, joined "title | text"; "~" at the start means "starts with".
void TstTraducao::appException_data() {
    // tipo is the error kind fed to AppException, texto its raw text, and esperado the joined
    // output or, with a leading "~", the prefix it must start with.
    QTest::addColumn<TipoErro>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Short aliases keep the rows readable: C for dataset errors, O for everything else.
    const auto C = TipoErro::ConjuntoRegistros;
    const auto O = TipoErro::Outro;

    QTest::newRow("key violation exata") << C << "Key violation"
                                         << "Atenção | Não foi possível inserir este Registro. Violação de Chave!!";
    // Text that only contains "Key violation" gets the primary-key wording with the original text
    // appended after \r, unlike the exact match above.
    QTest::newRow("key violation contida") << C << "Key violation. Campo X"
                                           << "Atenção | Violação de chave primária! Código já existe! Verifique! \rKey "
                                              "violation. Campo X";
    QTest::newRow("must have a value") << C << "Field 'NOME' must have a value" << "Atenção | O Campo 'NOME' deve ser preenchido!!";
    // The dataset name before the colon and the quoted field name both reach the message, and the
    // site of kSuporte is placed in the download hint.
    QTest::newRow("campo nao encontrado")
        << C << "CdsLog: Field 'CODRE' not found"
        << u"ERRO DE ESTRUTURA | O Campo \"CODRE\" não foi encontrado na tabela CdsLog!! \rAtualize a estrutura dos "
           u"arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a "
           u"atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR "
           u"AUTOMÁTICO\" ou pela internet no site \"www.suporte.exemplo\" - \"Downloads\"."_s;
    QTest::newRow("tipo modificado")
        << C << "CdsLog: Field 'VALOR' is not of the expected type"
        << u"ERRO DE ESTRUTURA | O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\r"
           u"Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
           u"Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela "
           u"internet no site \"www.suporte.exemplo\" - \"Downloads\"."_s;
    // "Field:" at position 23 (counted from 1): the name is cut at 23 + 27 = 50 characters.
    const QString nome60 = QString(45, u'N') + u"ABCDEFGHIJKLMNO"_s;
    // nome60 has 60 characters, 45 'N' then 15 letters. The expected name keeps the N's and
    // "ABCDE" and loses "FGHIJKLMNO".
    QTest::newRow("value required nome longo") << C << u"Field value required. Field: "_s + nome60
                                               << u"Atenção | O Campo "_s + nome60.left(50) + u" deve ser preenchido!!"_s;
    // A 30-character name is under the 50-character cut and comes through whole.
    QTest::newRow("value required nome inteiro")
        << C << "Field value required. Field: CODIGO_DA_UNIDADE_ORCAMENTARIA"
        << "Atenção | O Campo CODIGO_DA_UNIDADE_ORCAMENTARIA deve ser preenchido!!";
    // The value, the field and both range limits are pulled out of the English text; the expected
    // wording puts a literal % after the value and after the upper limit.
    QTest::newRow("faixa") << C << "15 is not a valid value for field 'IDADE'. The allowed range is 1 to 10"
                           << "Atenção | O Valor Informado de: <15%> é Inválido!!  O Valor do Campo  <IDADE>  deve estar "
                              "entre  <1>  e  <10%>";
    // Without "The allowed range" the limits come out empty. The brackets and % of the template
    // stay anyway.
    QTest::newRow("faixa sem limites") << C << "15 is not a valid value for field 'IDADE'"
                                       << "Atenção | O Valor Informado de: <15%> é Inválido!!  O Valor do Campo  <IDADE>  "
                                          "deve estar entre  <>  e  <%>";
    // Without quotes no field name is found, so only the start of the structure message is
    // checked.
    QTest::newRow("field sem aspas") << C << "Field not found" << "~ERRO DE ESTRUTURA | O Campo \"";
    // With "Field:" or the leading text missing, the name is empty and leaves two spaces in the
    // sentence.
    QTest::newRow("value required sem Field:") << C << "Field value required" << "Atenção | O Campo  deve ser preenchido!!";
    QTest::newRow("must have a value sozinho") << C << "must have a value" << "Atenção | O Campo  deve ser preenchido!!";
    // The path after "File: " is copied after the arrow.
    QTest::newRow("tabela do arquivo") << C << "Table does not exist. File: C:\\X.DB"
                                       << "Atenção | O Arquivo não existe. -> C:\\X.DB";
    QTest::newRow("conjunto vazio") << C << "Cannot perform this operation on an empty dataset"
                                    << "Atenção | Operação inválida em uma tabela vazia!!";
    // A network failure reported as a dataset error still gets the connection message with the raw
    // text glued on, and appException checks that renovarConexao is set.
    QTest::newRow("conexao conjunto") << C << "unable to complete network request" << "~Atenção | FALHA DE CONEXÃO. TENTE NOVAMENTE!!unable";
    // Empty text of this kind yields no message at all.
    QTest::newRow("conjunto vazio sem texto") << C << "" << "";
    // Dataset text that matches no rule is shown as is under "Atenção".
    QTest::newRow("outro qualquer") << C << "algo" << "Atenção | algo";

    // The unknown column's name is read from the line after "Column unknown". This works whether
    // the lines are split by newlines, as here, or by " - ", as in the next row.
    QTest::newRow("coluna desconhecida com quebras")
        << O << "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nVALOR_X\nAt line 1, column 8"
        << "~ERRO DE ESTRUTURA | O Campo \"VALOR_X\" não foi encontrado na tabela !! ";
    QTest::newRow("coluna desconhecida do Qt")
        << O << "Dynamic SQL Error - SQL error code = -206 - Column unknown - VALOR_X - At line 1, column 8"
        << "~ERRO DE ESTRUTURA | O Campo \"VALOR_X\" não foi encontrado na tabela !! ";
    // The unknown table's name is read the same way, and the site of kSuporte again ends up in the
    // hint.
    QTest::newRow("tabela desconhecida")
        << O << "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nCADXYZ\nAt line 1, column 15"
        << u"ERRO DE ESTRUTURA | A Tabela \"CADXYZ\" não foi encontrada no banco de dados !! \rAtualize a estrutura dos "
           u"arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a "
           u"atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo atualizador "
           u"automático ou pela internet no site \"www.suporte.exemplo\" - \"Downloads\". "_s;
    // When the marker is the last text there is no name to read, but the message is still built
    // around an empty pair of quotes.
    QTest::newRow("tabela desconhecida no fim") << O << "Table unknown" << "~ERRO DE ESTRUTURA | A Tabela \"\" não foi";
    QTest::newRow("coluna desconhecida no fim") << O << "column unknown" << "~ERRO DE ESTRUTURA | O Campo \"\" não foi";
    // Both connection texts must also set renovarConexao, following the rule in appException.
    QTest::newRow("conexao perdida") << O << "Unable to complete network request to host \"srv\"."
                                     << "Atenção | FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request "
                                        "to host \"srv\".";
    QTest::newRow("conexao derrubada") << O << "Error reading data from the connection."
                                       << "Atenção | FALHA DE CONEXÃO. TENTE NOVAMENTE!!Error reading data from the "
                                          "connection.";
    // A deadlock or update-conflict text gets the concurrent-change message, with the raw error
    // kept after "Erro:".
    QTest::newRow("registros em uso") << O << "deadlock\nupdate conflicts with concurrent update"
                                      << "Atenção | Outro usuário ou programa está alterando os mesmos registros do "
                                         "banco de dados; nada desta operação foi gravado.\rAguarde o término da "
                                         "outra alteração e tente novamente.\r\rErro:deadlock\nupdate conflicts with "
                                         "concurrent update";
    // Anything else of kind Outro gets the generic sentence with the raw text after "Erro:".
    QTest::newRow("outro") << O << "arithmetic exception"
                           << "Atenção | O seguinte erro ocorreu...\rErro:arithmetic exception";
    // Conversion errors get the date-or-number message with the raw text appended.
    QTest::newRow("conversao") << TipoErro::Conversao << "'x' não é uma data válida"
                               << "Atenção | Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                                  "faixa permitida! O seguinte Erro Ocorreu:'x' não é uma data válida";
    // A memory violation gives no message, so appException also expects renovarConexao to be
    // false, because the list is empty.
    QTest::newRow("memoria") << TipoErro::ViolacaoMemoria << "Access violation" << "";
}

void TstTraducao::appException() {
    QFETCH(TipoErro, tipo);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // ErroInformado carries the kind and the text directly, so each row reaches AppException
    // without raising a real error.
    const Mensagens ms = AppException(ErroInformado{tipo, texto}, kSuporte);
    // A leading "~" switches to a prefix check and prints the actual text on failure.
    if (esperado.startsWith(u'~'))
        QVERIFY2(junta(ms).startsWith(esperado.mid(1)), qPrintable(junta(ms)));
    else
        QCOMPARE(junta(ms), esperado);
    // Only texts containing "nable to complete" (case-insensitive, so both Unable and unable) or
    // "data from the connection" must ask for the connection to be renewed. An empty list counts
    // as no renewal.
    const bool renova = texto.contains(u"nable to complete"_s, Qt::CaseInsensitive) ||
                        texto.contains(u"data from the connection"_s);
    QCOMPARE(!ms.isEmpty() && ms.first().renovarConexao, renova);
    // Only the exact key-violation message is checked for the warning icon.
    if (esperado.startsWith(u"Atenção | Não foi possível inserir"_s))
        QCOMPARE(ms.first().icone, Icone::Aviso);

    // An empty support setting leaves the message readable.
    const QString semSite = junta(AppException(ErroInformado{tipo, texto}, Suporte{}));
    // This runs for every row, including the rows whose message has no download hint at all.
    QVERIFY(!semSite.contains(u"\"\" - \"Downloads\""_s));
}

void TstTraducao::statusServidor() {
    // Each numeric status picks a fixed message. The second argument is appended to some messages,
    // such as the access one at 155, and ignored by others.
    QCOMPARE(junta(MostraErroServidor(335544665, u"x"_s, kSuporte)),
             u"Atenção | Chave Primária já existente. Regitro não pode ser duplicado"_s);
    QCOMPARE(junta(MostraErroServidor(335544472, u" (usuário X)"_s, kSuporte)),
             u"Atenção | Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador (usuário X)"_s);
    // With support details set, the contact name and e-mail are written into the message.
    QCOMPARE(junta(MostraErroServidor(335544404, u"x"_s, kSuporte)),
             u"Atenção | Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Central de "
             u"Atendimento\rou email atendimento@suporte.exemplo"_s);
    // With an empty Suporte the same status falls back to a generic technical-support phrase.
    QCOMPARE(junta(MostraErroServidor(335544404, u"x"_s, Suporte{})),
             u"Atenção | Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate o suporte "
             u"técnico"_s);
    // Some statuses produce no message at all.
    QVERIFY(MostraErroServidor(335544752, u"x"_s, kSuporte).isEmpty());
    // An ErroBanco that carries a status goes through AppException and gives exactly one message.
    QCOMPARE(AppException(ErroBanco(u"x"_s, 335544665), kSuporte).size(), 1);
}

void TstTraducao::trataErroBanco_data() {
    // esperado lists every message in order; encerra is whether the last one asks to close the
    // program.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<bool>("encerra");
    // Common start of the foreign-key message. Rows append a newline and then the constraint name,
    // taken from its start up to and including the closing quote when there is one.
    const QString fk = u"Erro | Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
                       u"excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:"_s;
    QTest::newRow("chave estrangeira")
        << u"violation of FOREIGN KEY constraint \"FK_DESSUB_1\" on table \"DESSUB\""_s
        << QStringList{fk + u"\nFK_DESSUB_1\""_s} << false;
    // One text can match several rules. "PK_" gives the key message with the whole text
    // upper-cased, and "must have a value" adds the mandatory-field message after it.
    QTest::newRow("chave e obrigatorio")
        << u"PK_X must have a value"_s
        << QStringList{u"Erro | Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                       u"cancelada.\rPK_X MUST HAVE A VALUE"_s,
                       u"Erro | Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"_s}
        << false;
    // Text that matches no rule gets the generic message with the raw text after \r.
    QTest::newRow("nenhuma regra") << u"algo estranho"_s << QStringList{u"Erro | Ocorreram Problemas...\ralgo estranho"_s}
                                   << false;
    // This is the only row whose message closes the program; lower-case "deadlock" is enough to
    // trigger it.
    QTest::newRow("deadlock minusculo")
        << u"deadlock - update conflicts"_s
        << QStringList{u"Atenção | Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                       u"problema entre em contato com seu representante ou suporte técnico, informando o problema "
                       u"abaixo.\r\rDescrição do problema: \rdeadlock - update conflicts"_s}
        << true;
    // A CHECK constraint mentioning "anulado" gives the negative-value message, with the unquoted
    // constraint name placed after a newline.
    QTest::newRow("anulado sem aspas")
        << u"Operation violates CHECK constraint valor_menor_anulado"_s
        << QStringList{u"Erro | Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
                       u"existir uma anulação! \rA Operação será cancelada.\r\r Checagem:\nvalor_menor_anulado"_s}
        << false;
    // Without a closing quote the foreign-key name runs to the end of the text.
    QTest::newRow("fk sem fechar aspas") << u"FK_ABC"_s << QStringList{fk + u"\nFK_ABC"_s} << false;
    // The lock text needs the auxiliary query, so with semConexao it falls through to the generic
    // message.
    QTest::newRow("bloqueio sem conexao")
        << u"exception 1 - Operação não permitida, banco de dados bloqueado!"_s
        << QStringList{u"Erro | Ocorreram Problemas...\rexception 1 - Operação não permitida, banco de dados bloqueado!"_s}
        << false;
    // A null text still yields the generic message with nothing after \r.
    QTest::newRow("vazio") << QString() << QStringList{u"Erro | Ocorreram Problemas...\r"_s} << false;
}

void TstTraducao::trataErroBanco() {
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    QFETCH(bool, encerra);
    // semConexao makes every rule that queries the database fail, so these rows show only what the
    // text alone decides.
    const Mensagens ms = TrataErroBanco(texto, semConexao());
    QCOMPARE(junta(ms), esperado.join(u" || "_s));
    // ms.last() needs a non-empty list, and every row here yields at least one message.
    QCOMPARE(ms.last().encerrarPrograma, encerra);
}

// What Firebird really says through Qt's driver, translated.
void TstTraducao::recusasReais_data() {
    // comando is the statement the database must refuse; the two other columns are the expected
    // output of each translator for that same refusal.
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("appException");
    QTest::addColumn<QString>("trataErroBanco");
    // AppException shows the foreign-key text generically, while TrataErroBanco extracts the
    // constraint name with its closing quote.
    QTest::newRow("chave estrangeira") << "INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (1, 99)"
                                       << "~Atenção | O seguinte erro ocorreu...\rErro:violation of FOREIGN KEY"
                                       << "~Erro | Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                                          "tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
                                          "estrangeira:\nFK_DESDIS_EMPRESA\"";
    QTest::newRow("chave primaria") << "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'X')"
                                    << "~Atenção | O seguinte erro ocorreu...\rErro:violation of PRIMARY or UNIQUE KEY"
                                    << "~Erro | Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...";
    // The not-null row is the only one whose TrataErroBanco output is compared in full.
    QTest::newRow("nao nulo") << "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (NULL, 'X')"
                              << "~Atenção | O seguinte erro ocorreu...\rErro:validation error for column"
                              << "Erro | Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor";
    // Both translators recognise an unknown column.
    QTest::newRow("coluna") << "SELECT VALOR_X FROM TABEMPRESA" << "~ERRO DE ESTRUTURA | O Campo \"VALOR_X\" não foi"
                            << "~Erro | Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados";
    // Only AppException names the unknown table; TrataErroBanco falls back to the generic message
    // with the driver text.
    QTest::newRow("tabela") << "SELECT * FROM CADXYZ" << "~ERRO DE ESTRUTURA | A Tabela \"CADXYZ\" não foi"
                            << "~Erro | Ocorreram Problemas...\rDynamic SQL Error";
}

void TstTraducao::recusasReais() {
    QFETCH(QString, comando);
    QFETCH(QString, appException);
    QFETCH(QString, trataErroBanco);
    // Each run builds a fresh installation from basico.sql, so the refusals come from real
    // constraints.
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    TDM dm(inst.instalacao());
    QVERIFY(dm.conectar().conectado);
    try {
        dm.executar(comando);
        // Reaching this line means the statement was accepted, which fails the row.
        QFAIL("esperava recusa");
    } catch (const ErroBanco& e) {
        const QString a = junta(AppException(e, kSuporte));
        // Every appException value here starts with "~", so only the prefix is compared.
        QVERIFY2(a.startsWith(appException.mid(1)), qPrintable(a));
        // Here the rules get dm's live auxiliary query, unlike trataErroBanco, which uses
        // semConexao.
        const QString t = junta(TrataErroBanco(e.mensagem(), dm.consultaAuxiliar()));
        if (trataErroBanco.startsWith(u'~'))
            QVERIFY2(t.startsWith(trataErroBanco.mid(1)), qPrintable(t));
        else
            QCOMPARE(t, trataErroBanco);
    }
}

// The maintenance lock, raised the way the accounting product raises it: an exception of
// a trigger, read back on an auxiliary connection.
void TstTraducao::bancoBloqueado_data() {
    // bloqueio is the BLOQBANCO value written into CADCLI; esperado is the message text before the
    // raw error, which the test appends.
    QTest::addColumn<QString>("bloqueio");
    QTest::addColumn<QString>("esperado");
    // With 'S' the message names the lock's user and note, both read from CADCLI, and ends with
    // "Erro:" followed by the raw text.
    QTest::newRow("bloqueado") << "S"
                               << "Erro | Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                  "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: "
                                  "ANA\rMensagem do usuário: Fechamento\r\rErro:";
    // With 'N' the rule adds nothing, leaving only "Erro | " and the raw text.
    QTest::newRow("liberado") << "N" << "Erro | ";
}

void TstTraducao::bancoBloqueado() {
    QFETCH(QString, bloqueio);
    QFETCH(QString, esperado);
    // The trigger raises on every update of TABEMPRESA while BLOQBANCO is 'S' or 'N'. Both rows
    // therefore get the same database error, and only the lookup through the auxiliary connection
    // tells them apart.
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s) + uR"(
        UPDATE CADCLI SET BLOQNOME = 'ANA', BLOQMSG = 'Fechamento', BLOQBANCO = ')"_s + bloqueio + uR"(';
        CREATE EXCEPTION E_BLOQUEIO 'Operação não permitida, banco de dados bloqueado!';
        SET TERM ^ ;
        CREATE TRIGGER T_BLOQUEIO FOR TABEMPRESA BEFORE UPDATE AS
        BEGIN
          IF ((SELECT BLOQBANCO FROM CADCLI) IN ('S', 'N')) THEN EXCEPTION E_BLOQUEIO;
        END^
        SET TERM ; ^
        COMMIT;)"_s);
    TDM dm(inst.instalacao());
    QVERIFY(dm.conectar().conectado);
    try {
        dm.executar(u"UPDATE TABEMPRESA SET NOME = 'X'"_s);
        QFAIL("esperava recusa");
    } catch (const ErroBanco& e) {
        // The message comes from the text of the caught error plus that lookup; exactly one
        // message is expected.
        const Mensagens ms = TrataErroBanco(e.mensagem(), dm.consultaAuxiliar());
        QCOMPARE(ms.size(), 1);
        QCOMPARE(junta(ms), esperado + e.mensagem());
    }
}

void TstTraducao::detalheDeDesconto() {
    // Adds the CONTAS/RECEITA_DETALHE setting that the detail rule reads through the auxiliary
    // query.
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s) +
                         u"INSERT INTO CONFIG_VORN VALUES ('CONTAS', 'RECEITA_DETALHE', ' N '); COMMIT;"_s);
    TDM dm(inst.instalacao());
    // Duplicate-value text naming the unique index UNQ1_DESCON_DETALHE, followed by further
    // tokens.
    const QString texto = u"attempt to store duplicate value in unique index \"UNQ1_DESCON_DETALHE\" "
                          u"_RECEIT_DESCON_DETALHE _DESCSUB _SUBORD"_s;
    const Mensagens ms = TrataErroBanco(texto, dm.consultaAuxiliar());
    QCOMPARE(ms.size(), 2); // the detail message, then the key message
    QVERIFY(ms[0].texto.startsWith(u"Violação de Chave Única de Detalhamento"_s));
    QCOMPARE(ms[0].icone, Icone::Aviso);
    QVERIFY(ms[1].texto.contains(u"Violação de Chave Primária"_s));
    // Without the auxiliary connection the rule shows nothing and the others go on.
    QCOMPARE(TrataErroBanco(texto, semConexao()).size(), 1);
}

// Our own errors reach the messages of their situations.
void TstTraducao::nossosErros() {
    // classificar gives ErroConjunto the dataset kind, so it goes through the same rules as the
    // driver's texts.
    QCOMPARE(classificar(ErroConjunto(ErroConjunto::Situacao::CampoNaoEncontrado, u"CdsLog"_s, u"X"_s, u"m"_s)).tipo,
             TipoErro::ConjuntoRegistros);
    // The situation, the dataset name and the field name build the structure message.
    QVERIFY(junta(AppException(ErroConjunto(ErroConjunto::Situacao::CampoNaoEncontrado, u"CdsLog"_s, u"X"_s, u"m"_s),
                               kSuporte))
                .startsWith(u"ERRO DE ESTRUTURA | O Campo \"X\" não foi encontrado na tabela CdsLog!! "_s));
    // Situations without a field get fixed sentences.
    QCOMPARE(junta(AppException(ErroConjunto(ErroConjunto::Situacao::ForaDeEdicao, u"C"_s, {}, u"m"_s), kSuporte)),
             u"Atenção | O Arquivo não está em modo edição ou inserção!!"_s);
    QCOMPARE(junta(AppException(ErroConjunto(ErroConjunto::Situacao::ConjuntoVazio, u"C"_s, {}, u"m"_s), kSuporte)),
             u"Atenção | Operação inválida em uma tabela vazia!!"_s);
    // ErroConversao reaches the date-or-number message.
    QVERIFY(junta(AppException(ErroConversao(u"'x' não é uma data válida"_s), kSuporte)).contains(u"Data ou Número"_s));
    // A plain Erro falls into the generic branch, with its text after "Erro:".
    QCOMPARE(junta(AppException(Erro(u"Não é possível criar o diretório: /x"_s), kSuporte)),
             u"Atenção | O seguinte erro ocorreu...\rErro:Não é possível criar o diretório: /x"_s);
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TstTraducao)
#include "tst_traducao.moc"
