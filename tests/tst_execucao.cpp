/*
 * Tests whole generation runs of TdmGerador over the registers and execution fixtures. Each test's
 * extra SQL breaks or adds one condition. `Ambiente::gerar` builds the request from its bimester
 * and entity, and outcomes are read as Interrompido, Gerado or Cancelado. The tests cover the
 * period table, the pre-checks that stop a run, and warnings that do not. They also check which
 * files each reference writes, the closing messages with the log file, and cancelling, errors, the
 * window parameters and a missing data folder. `arquivosDoCronograma` gives each reference's
 * expected files from the schedule.
 */
#include "db/ini.h"
#include "engine/gerador.h"
#include "engine/preverificacoes.h"
#include "generators/cronograma.h"
#include "suporte/geracao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// A run over the registers fixture, which passes every pre-check as it stands.
struct Ambiente : teste::AmbienteGeracao {
    QString bim;
    qint64 entidade;

    // The extra SQL runs after both fixtures, so it can alter their rows. The entity text becomes
    // a number, so "9" names an entity absent from the data.
    explicit Ambiente(const QString& bim_, const QString& entidade_ = u"1"_s, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) + sqlExtra),
          bim(bim_), entidade(entidade_.toLongLong()) {}

    // Each call runs a full generation. Later calls in the same test see changes made to the
    // database in between.
    TdmGerador::Desfecho gerar() { return g.Gerar(pedido(bim, entidade)); }
};

// The files the schedule gives a reference, sorted.
QStringList arquivosDoCronograma(const QString& bim) {
    // Only the schedule steps whose references contain bim are kept.
    QStringList arquivos;
    for (const Etapa& e : geradores::cronograma())
        if (e.referencias.contains(bim))
            arquivos << e.arquivo();
    // Sorted because the file-list comparison in referencias depends on order.
    arquivos.sort();
    return arquivos;
}

// These stop messages are compared verbatim as the last text shown.
const QString kPlano =
    u"Existem Atualizações do Plano de Contas que devem ser aplicadas, atualize o plano de contas "
    u"antes de continuar."_s;
const QString kOrgao = u"Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!"_s;
const QString kAuxiliar =
    u"Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos Auxiliares do TABDEF(AUXTD8)!"_s;
const QString kBalancete =
    u"Não foram encontrados Lançamentos do Balancete de Verificação!\rCalcule ou Recalcule os "
    u"Balancetes dos Meses de Referência ao Bimestre no Módulo Diário/Razão!"_s;

} // namespace

class TstExecucao : public QObject {
    Q_OBJECT

private slots:
    void periodo_data();
    void periodo();
    void preVerificacoes_data();
    void preVerificacoes();
    void planoDeContas_data();
    void planoDeContas();
    void colunasDeNivelCorrigidasMesmoSeParar();
    void avisosNaoParam();
    void referencias_data();
    void referencias();
    void encerramento_eLog();
    void cancelamento();
    void erroNoGeradorParaARun();
    void parametrosDaJanela();
    void semPastaDeDados();
    void logQueNaoSeGrava();
};

void TstExecucao::periodo_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("esperado"); // Mes1 Mes2 dtini dtfim passos
    // For "01", February ends on the 29th in 2016 and 2000 but on the 28th in 2018 and 2100. That
    // is the leap-year rule: 2100 is a century year not divisible by 400.
    QTest::newRow("01 bissexto") << "01"
                                 << "2016"
                                 << "01 02 01/01/2016 29/02/2016 27";
    QTest::newRow("01 comum") << "01"
                              << "2018"
                              << "01 02 01/01/2018 28/02/2018 27";
    QTest::newRow("01 centenario") << "01"
                                   << "2100"
                                   << "01 02 01/01/2100 28/02/2100 27";
    QTest::newRow("01 400") << "01"
                            << "2000"
                            << "01 02 01/01/2000 29/02/2000 27";
    QTest::newRow("02") << "02"
                        << "2018"
                        << "03 04 01/03/2018 30/04/2018 27";
    QTest::newRow("03") << "03"
                        << "2018"
                        << "05 06 01/05/2018 30/06/2018 27";
    QTest::newRow("04") << "04"
                        << "2018"
                        << "07 08 01/07/2018 31/08/2018 27";
    QTest::newRow("05") << "05"
                        << "2018"
                        << "09 10 01/09/2018 31/10/2018 27";
    QTest::newRow("06") << "06"
                        << "2018"
                        << "11 12 01/11/2018 31/12/2018 27";
    // The 7th and 8th remittances span the whole year with months 11 and 12, but take 19 and 18
    // steps. A regular bimester takes 27.
    QTest::newRow("07") << "07"
                        << "2018"
                        << "11 12 01/01/2018 31/12/2018 19";
    QTest::newRow("08") << "08"
                        << "2018"
                        << "11 12 01/01/2018 31/12/2018 18";
    // For "00", the months and dates are empty, so the joined text is four spaces, then 18.
    QTest::newRow("00") << "00"
                        << "2018"
                        << "    18";
}

void TstExecucao::periodo() {
    QFETCH(QString, bim);
    QFETCH(QString, ano);
    QFETCH(QString, esperado);
    const Periodo p = periodoDaReferencia(bim, ano);
    QCOMPARE(QStringList({p.Mes1, p.Mes2, p.dtini, p.dtfim, QString::number(p.passos)}).join(u' '), esperado);
    // "09" is outside the table and throws whatever the year.
    QVERIFY_THROWS_EXCEPTION(Erro, periodoDaReferencia(u"09"_s, ano));
}

// Each stop: its message (and report), nothing written, the previous registry kept.
void TstExecucao::preVerificacoes_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("entidade");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("semAuxiliar");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("relatorio");

    // Deleting the account that 2016 introduced makes the chart check fail for 2018.
    QTest::newRow("plano sem a conta de 2016")
        << "03"
        << "2018"
        << "1"
        << "DELETE FROM CONPLA_TCE WHERE BALCO = '11214710000000000';" << false << kPlano << "";
    // In 2015, the unchanged current chart fails the same check.
    QTest::newRow("plano de 2016 em 2015") << "03"
                                           << "2015"
                                           << "1"
                                           << "" << false << kPlano << "";
    QTest::newRow("conta sintetica") << "03"
                                     << "2018"
                                     << "1"
                                     << "UPDATE CONPLA_TCE SET TIPO = 'S' WHERE BALCO = '43391090000000000';"
                                     << false << kPlano << "";
    QTest::newRow("unidade das receitas vazia")
        << "03"
        << "2018"
        << "1"
        << "UPDATE TABEMPRESA SET CODLO_TCE = '02' WHERE EMPRESA = 1;" << false << kOrgao << "";
    QTest::newRow("entidade inexistente") << "03"
                                          << "2018"
                                          << "9"
                                          << "" << false << kOrgao << "";
    // This row removes the auxiliary TABDEF file instead of running SQL.
    QTest::newRow("tabela auxiliar ausente") << "03"
                                             << "2018"
                                             << "1"
                                             << "" << true << kAuxiliar << "";
    QTest::newRow("vinculos diferentes")
        << "03"
        << "2018"
        << "1"
        << "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '001', '0010');"
           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '040', '0040');"
           "UPDATE DESDIS SET VINGRUPO = 1, VINCODIGO = '001', DOTAC = 100 WHERE FICHA = 1;"
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, VINGRUPO, VINCODIGO) "
           "VALUES (10, 77, 1, '02.05.2018 10:00', 'OR', 1234.5, 1, '040');"
        << false << "Inconsistência encontrada, operação cancelada!"
        << "ERRO DE INCONSISTÊNCIA - PROBLEMAS NO RELACIONAMENTO DE VINCULOS";
    // A commitment with a null type is still checked for the link mismatch.
    QTest::newRow("vinculos diferentes sem tipo")
        << "03"
        << "2018"
        << "1"
        << "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '001', '0010');"
           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '040', '0040');"
           "UPDATE DESDIS SET VINGRUPO = 1, VINCODIGO = '001', DOTAC = 100 WHERE FICHA = 1;"
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, VINGRUPO, VINCODIGO) "
           "VALUES (10, 77, 1, '02.05.2018 10:00', NULL, 1234.5, 1, '040');"
        << false << "Inconsistência encontrada, operação cancelada!"
        << "ERRO DE INCONSISTÊNCIA - PROBLEMAS NO RELACIONAMENTO DE VINCULOS";
    QTest::newRow("sem balancete do mes")
        << "03"
        << "2018"
        << "1"
        << "DELETE FROM CONPLA_TCE_MES WHERE MES = 6;" << false << kBalancete << "";
    // Without any finalization entries, the 7th remittance stops.
    QTest::newRow("setima sem finalizacao")
        << "07"
        << "2018"
        << "1"
        << "DELETE FROM CONDIA_TCE;" << false
        << u"Não foram encontrados Lançamentos de Finalização!\rFinalize o Diário "
           u"antes de Gerar as Remessas 7ª e 8ª"_s
        << "";
    // The 8th message names entity 2 even though entity 1 was requested. This agrees with
    // referencias, where the 8th is the only reference without entity filtering.
    QTest::newRow("oitava nomeia a entidade")
        << "08"
        << "2018"
        << "1"
        << "DELETE FROM CONDIA_TCE WHERE UG = 2;" << false
        << u"Não foram encontrados Lançamentos de Finalização para Entidade: 2 "
           u"!\rFinalize o Diário antes de Gerar as Remessas 7ª e 8ª"_s
        << "";
    // A revenue code at level 11 stops the run with its own report.
    QTest::newRow("receita de nivel 11")
        << "03"
        << "2018"
        << "1"
        << "INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO) VALUES ('1112.5.0.0.01.01.01.01.01', 'IPTU "
           "DESDOBRADO', 11, 'A');"
        << false << "Corrija antes de Continuar!"
        << "ERRO DE INCONSISTÊNCIA - PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA";
}

void TstExecucao::preVerificacoes() {
    QFETCH(QString, bim);
    QFETCH(QString, ano);
    QFETCH(QString, entidade);
    QFETCH(QString, sql);
    QFETCH(bool, semAuxiliar);
    QFETCH(QString, mensagem);
    QFETCH(QString, relatorio);
    // The year is set through CADCLI.MEXER after the row's SQL. The COMMIT makes both persist
    // before the run.
    Ambiente a(bim, entidade, sql + u"UPDATE CADCLI SET MEXER = '"_s + ano + u"'; COMMIT;"_s);
    if (semAuxiliar)
        QFile::remove(a.inst.pastaTabdef() + u"ZENTA_RECEITAS_2013.XML"_s);
    // The registry of an earlier run stays as it was.
    a.g.CdsGerando.recriar(TdmGerador::layoutGerando());
    a.g.CdsGerando.acrescentar();
    a.g.CdsGerando.definir(u"ARQUIVO", u"Anterior.xml"_s);
    a.g.CdsGerando.gravar();

    // Every stop gives Interrompido, shows the expected message last, writes no file and saves no
    // log.
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Interrompido);
    QVERIFY2(a.textos().contains(mensagem), qPrintable(a.textos().join(u" | "_s)));
    QCOMPARE(a.textos().last(), mensagem);
    QCOMPARE(a.pessoa.relatorios, relatorio.isEmpty() ? QStringList() : QStringList{relatorio});
    QCOMPARE(a.arquivosGerados(), QStringList());
    QCOMPARE(a.g.CdsGerando.quantidade(), 1);
    QVERIFY(!QFileInfo::exists(a.g.arquivoLog()));
    QVERIFY(!a.trava().isValid()); // the diary lock is only moved by runs that generate
    // The link report's HTML shows each link as group and code, the amount in Brazilian format,
    // and the commitment number.
    if (!relatorio.isEmpty() && relatorio.contains(u"VINCULOS"_s)) {
        const QString& html = a.pessoa.htmlRelatorios.first();
        QVERIFY(html.contains(u"<b>1 040</b>"_s) && html.contains(u"<b>1 001</b>"_s));
        QVERIFY(html.contains(u"1.234,50"_s));
        QVERIFY(html.contains(u"EMPENHO: 77"_s));
    }
}

// The chart of accounts changed in 2016: each exercise passes with its own chart only.
void TstExecucao::planoDeContas_data() {
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("passa");
    // Together these two statements undo the 2016 change: the new account is removed and the other
    // account becomes synthetic.
    const QString antigo = u"DELETE FROM CONPLA_TCE WHERE BALCO = '11214710000000000';"
                           u"UPDATE CONPLA_TCE SET TIPO = 'S' WHERE BALCO = '43391090000000000';"_s;
    QTest::newRow("2016 com o plano atual") << "2016"
                                            << "" << true;
    QTest::newRow("2016 com o plano antigo") << "2016" << antigo << false;
    QTest::newRow("2015 com o plano antigo") << "2015" << antigo << true;
    // Removing only the 2016 account fails for 2015, because 43391090000000000 is still analytic.
    QTest::newRow("2015 com a conta analitica de 2016")
        << "2015" << u"DELETE FROM CONPLA_TCE WHERE BALCO = '11214710000000000';"_s << false;
}

void TstExecucao::planoDeContas() {
    QFETCH(QString, ano);
    QFETCH(QString, sql);
    QFETCH(bool, passa);
    Ambiente a(u"03"_s, u"1"_s, sql + u"UPDATE CADCLI SET MEXER = '"_s + ano + u"'; COMMIT;"_s);
    // definirPedido sets the context's year without running, so the first pre-check can be called
    // on its own.
    a.g.definirPedido(a.pedido(u"03"_s));
    QCOMPARE(a.g.ctx.Ano, ano);
    QCOMPARE(duduv::preVerificacoes().first().verificar(a.g), passa);
    QCOMPARE(a.textos(), passa ? QStringList() : QStringList{kPlano});
}

void TstExecucao::colunasDeNivelCorrigidasMesmoSeParar() {
    // An 18-digit N1/N2 is written, and the month balances are emptied, so the run stops at the
    // balancete check.
    Ambiente a(u"03"_s, u"1"_s,
               u"UPDATE CONPLA_TCE SET N1 = '100000000000000000', N2 = '110000000000000000' WHERE BALCO = "
               u"'11111021000000000'; DELETE FROM CONPLA_TCE_MES; COMMIT;"_s);
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Interrompido);
    QCOMPARE(a.textos().last(), kBalancete);
    const Consulta q = a.dm.consultar(u"SELECT N1, N2 FROM CONPLA_TCE WHERE BALCO = '11111021000000000'"_s);
    // The columns are back to 17 digits: '100000000000000000' became '10000000000000000'. The
    // correction is done before the stopping check and is kept.
    QCOMPARE(q.texto(u"N1"), u"10000000000000000"_s);
    QCOMPARE(q.texto(u"N2"), u"11000000000000000"_s);
}

// Payments without a split and diary differences are shown, and the run goes on.
void TstExecucao::avisosNaoParam() {
    // A payment marked COMP 'S' without a split triggers the first warning. The revenue of 30/06
    // counts, while the one of 01/07 lies outside the 3rd bimester. The diary holds 1000 in
    // revenue and nothing for the 300 expense.
    Ambiente a(u"03"_s, u"1"_s,
               u"INSERT INTO ORDPAG (ORDPG, EMPRESA, COMP, DTPAG) VALUES (1, 1, 'S', '10.05.2018');"
               u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N');"
               u"INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC) VALUES (1, 1, '30.06.2018', 1500.255);"
               u"INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC) VALUES (2, 1, '01.07.2018', 99);"
               u"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, DEBIT, CREDI) "
               u"VALUES (10, 1, '15.05.2018', '62120000000000000', 1, 0, 1000);"
               u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (20, 5, 1, '30.06.2018 "
               u"23:00', 'OR', 300);"
               u"COMMIT;"_s);
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    const QStringList t = a.textos();
    // Three warnings plus the closing message. None of them stops the run.
    QCOMPARE(t.size(), 4);
    QVERIFY(t[0].startsWith(u"Foram encontrados alguns pagamentos sem especificação do empenho!\r"_s));
    // The split warning is the only one asserted to carry the error icon.
    QCOMPARE(a.pessoa.mensagens[0].icone, Icone::Erro);
    // 1500.255 is shown rounded as 1.500,26 against the diary's 1.000,00. A line of 61 dashes
    // closes the box.
    QCOMPARE(
        t[1],
        u"Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\rEfetue "
        u"novamente "
        u"no diário razão os lançamentos de rotina do periodo! \r\r----------------TOTAL ORÇAMENTÁRIO DE "
        u"RECEITAS---------------\rMÓDULO CONTAS           = 1.500,26\rMÓDULO DIÁRIO-SICAP = 1.000,00\r"_s +
            QString(61, u'-'));
    QCOMPARE(
        t[2],
        u"Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. "
        u"\rEfetue novamente no diário razão os lançamentos de rotina do periodo!\r\r-------------TOTAL "
        u"ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-----------\rMÓDULO CONTAS           = 300,00\rMÓDULO "
        u"DIÁRIO-SICAP = 0,00\r"_s +
            QString(65, u'-'));
    // The run still writes every scheduled file despite the warnings.
    QVERIFY(t[3].startsWith(u"Arquivos gerados com erros"_s));
    QCOMPARE(a.arquivosGerados().size(), arquivosDoCronograma(u"03"_s).size());
}

// Which files each reference produces among the generators built, where and with which
// labels; the diary lock moves to the period's last day.
void TstExecucao::referencias_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QString>("rotulos"); // of the first file and of InfoRemessa
    // The folder is ORC_INICIAL for "00", otherwise BIM plus the bimester plus the year. The first
    // file is labelled Relacional except for the 7th and 8th remittances.
    QTest::newRow("00") << "00"
                        << "ORC_INICIAL"
                        << "Relacional|Orçamento";
    QTest::newRow("01") << "01"
                        << "BIM012018"
                        << "Relacional|01º Bimestre";
    QTest::newRow("03") << "03"
                        << "BIM032018"
                        << "Relacional|03º Bimestre";
    QTest::newRow("06") << "06"
                        << "BIM062018"
                        << "Relacional|06º Bimestre";
    QTest::newRow("07") << "07"
                        << "BIM072018"
                        << "07ª Remessa|07ª Remessa";
    QTest::newRow("08") << "08"
                        << "BIM082018"
                        << "08ª Remessa|08ª Remessa";
}

void TstExecucao::referencias() {
    QFETCH(QString, bim);
    QFETCH(QString, pasta);
    QFETCH(QString, rotulos);
    Ambiente a(bim);
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    QStringList arquivos = a.arquivosGerados();
    // The written files must be exactly the schedule's files for this reference, each under the
    // reference's folder.
    QCOMPARE(arquivos, [&] {
        QStringList l;
        for (const QString& e : arquivosDoCronograma(bim))
            l << pasta + u'/' + e;
        return l;
    }());
    // Orgao, InfoRemessa and Funcao belong to every reference.
    for (const char16_t* registro : {u"Orgao.xml", u"InfoRemessa.xml", u"Funcao.xml"})
        QVERIFY(arquivos.contains(pasta + u'/' + QString::fromUtf16(registro)));
    // Pasta ends in the native separator while PathXML ends in '/'.
    QCOMPARE(a.g.ctx.Pasta, pasta + QDir::separator());
    QCOMPARE(a.g.ctx.PathXML, a.saida.path() + u'/' + pasta + u'/');
    // Only the 8th remittance turns off entity filtering.
    QCOMPARE(a.g.ctx.FiltraEntidade, bim != u"08"_s);
    Cds& r = a.g.CdsGerando;
    // Orgao opens the registry and InfoRemessa closes it.
    r.primeiro();
    QCOMPARE(r.texto(u"ARQUIVO"), u"Orgao.xml"_s);
    const QStringList l = rotulos.split(u'|');
    QCOMPARE(r.texto(u"TIPO_ARQUIVO"), l[0]);
    r.ultimo();
    QCOMPARE(r.texto(u"ARQUIVO"), u"InfoRemessa.xml"_s);
    QCOMPARE(r.texto(u"TIPO_ARQUIVO"), l[1]);
    // A finished run ends with the bar full, however many files the schedule holds.
    QCOMPARE(a.g.tela.passos, periodoDaReferencia(bim, u"2018"_s).passos);
    QCOMPARE(a.g.tela.concluidos, a.g.tela.passos);
    QCOMPARE(a.g.arquivosDaRemessa.size(), arquivos.size());
    QCOMPARE(a.g.arquivosDaRemessa.last().arquivo, u"InfoRemessa.xml"_s);
    // The budget reference "00" leaves the diary lock unset. Every other reference sets it to the
    // period's last day, parsed from dtfim.
    QCOMPARE(a.trava(), bim == u"00"_s ? QDate() : QDate::fromString(a.g.ctx.dtfim, u"dd/MM/yyyy"_s));
}

// Closing messages and the log file: problems logged, then a clean run saves an empty log.
void TstExecucao::encerramento_eLog() {
    Ambiente a(u"03"_s);
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    // Programmes without objective (indicative) and a unit without type (impeditive).
    QCOMPARE(a.textos().last(), u"Arquivos gerados com erros Impeditivos!"_s);
    QCOMPARE(a.pessoa.mensagens.last().icone, Icone::Aviso);
    QCOMPARE(a.pessoa.relatorios, QStringList{u"Log de Erros da Geração de Arquivos do TCE/TO"_s});
    QVERIFY(QFileInfo::exists(a.g.arquivoLog()));
    // Two indicative programme entries and one impeditive unit entry.
    const qsizetype entradas = a.g.CdsLog.quantidade();
    QCOMPARE(entradas, 3);

    // The log is closed and reloaded from disk, which proves the saved file holds the same
    // entries.
    a.g.CdsLog.fechar();
    QVERIFY(a.g.carregarLog());
    QCOMPARE(a.g.CdsLog.quantidade(), entradas);
    a.g.CdsLog.primeiro();
    QCOMPARE(a.g.CdsLog.texto(u"ARQUIVO"), u"UnidadeOrcamentaria.xml"_s);
    QCOMPARE(a.g.CdsLog.texto(u"TIPOERRO"), u"Impeditivo"_s);

    // Only indicative problems.
    a.inst.executar(u"UPDATE TABUNIDADE SET CODAUDESP = '2' WHERE CODAUDESP IS NULL; COMMIT;"_s);
    a.pessoa.mensagens.clear();
    a.pessoa.relatorios.clear();
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    QCOMPARE(a.textos().last(), u"Arquivos gerados com erros Indicativos!"_s);

    // No problem at all: the success message, no report, and an empty log file.
    a.inst.executar(u"UPDATE TABPROGRAMA SET OBJETIVO = 'x', PUBLICO = 'y'; COMMIT;"_s);
    a.pessoa.mensagens.clear();
    a.pessoa.relatorios.clear();
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    QCOMPARE(a.pessoa.mensagens.last(),
             (Mensagem{u"Informação"_s, Icone::Informacao, u"Arquivos gerados com sucesso!"_s}));
    QVERIFY(a.pessoa.relatorios.isEmpty());
    QVERIFY(a.g.carregarLog());
    QCOMPARE(a.g.CdsLog.quantidade(), 0);
    // The registry holds only this run's files, not the three runs' files added together.
    QCOMPARE(a.g.CdsGerando.quantidade(), arquivosDoCronograma(u"03"_s).size()); // only this run's files
}

// A cancel: the files finished so far stay whole, no log file, no closing message, and the
// diary lock still moves.
void TstExecucao::cancelamento() {
    Ambiente a(u"03"_s);
    int arquivos = 0;
    // Counts each event processing, and the flag is raised on the third.
    a.pessoa.aoProcessarEventos = [&] {
        if (++arquivos == 3)
            a.g.ctx.cancelar = true; // during the third file's start
    };
    // The first two files are complete when the flag is seen. The third has a registry row but no
    // file.
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Cancelado);
    QCOMPARE(a.arquivosGerados(),
             (QStringList{u"BIM032018/Orgao.xml"_s, u"BIM032018/UnidadeOrcamentaria.xml"_s}));
    QFile orgao(a.g.ctx.PathXML + u"Orgao.xml"_s);
    QVERIFY(orgao.open(QIODevice::ReadOnly));
    QVERIFY(orgao.readAll().endsWith("</Sicap>\r\n"));
    QVERIFY(!QFileInfo::exists(a.g.arquivoLog()));
    QVERIFY(a.pessoa.mensagens.isEmpty());
    // 30/06/2018 is the last day of the 3rd bimester, so the lock moves even on a cancel.
    QCOMPARE(a.trava(), QDate(2018, 6, 30));
    QCOMPARE(a.g.CdsGerando.quantidade(), 3);
}

// A query refused inside a generator ends the run with the error; finished files stay.
void TstExecucao::erroNoGeradorParaARun() {
    Ambiente a(u"00"_s, u"1"_s, u"ALTER TABLE PPA_ACAOALT DROP CONSTRAINT FK_PPA_ACAOALT_ACAO; DROP TABLE PPA_ACOES; COMMIT;"_s); // the budget remittance reads the plan
    QVERIFY_THROWS_EXCEPTION(ErroBanco, a.gerar());
    // Orgao was finished before the failing generator and is kept.
    QCOMPARE(a.arquivosGerados(), QStringList{u"ORC_INICIAL/Orgao.xml"_s});
    QVERIFY(!QFileInfo::exists(a.g.arquivoLog()));
}

void TstExecucao::parametrosDaJanela() {
    Ambiente a(u"03"_s);
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    // The run stores the output folder, with its trailing slash, and the unit in ZENTAPARAM.INI.
    const IniFile ini = IniFile::ler(a.inst.pastaDados() + u"ZENTAPARAM.INI"_s);
    QCOMPARE(ini.valor(u"PZENTA", u"CAMINHO"), a.saida.path() + u"/"_s);
    QCOMPARE(ini.valor(u"PZENTA", u"UNIDADE"), u"2"_s);

    // Each item's text is the code padded to five digits, " - " and the name. The order is not by
    // code, since 00003 comes before 00001.
    const QList<ItemEntidade> lista = listaEntidades(a.dm);
    QCOMPARE(lista.size(), 3);
    QCOMPARE(lista[0].texto, u"00003 - CÂMARA MUNICIPAL"_s);
    QCOMPARE(lista[2].texto, u"00001 - PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
}

// Without the data folder the run cannot remember the choices: an error before any check.
void TstExecucao::semPastaDeDados() {
    Ambiente a(u"03"_s);
    // The server settings are rewritten so that the data folder points to a folder that does not
    // exist.
    auto chaves = a.inst.chavesPadrao();
    chaves[u"Servidor"_s] = u"localhost"_s;
    chaves[u"Diretorio_Servidor"_s] = a.inst.raiz() + u"nao-existe/"_s;
    a.inst.escreverVornIni(chaves);
    try {
        a.gerar();
        QFAIL("esperava erro");
    } catch (const Erro& e) {
        QVERIFY2(e.mensagem().startsWith(u"A pasta de dados da instalação não existe: "_s),
                 qPrintable(e.mensagem()));
    }
    // The error comes before any pre-check, so nothing is shown and nothing is written.
    QVERIFY(a.pessoa.mensagens.isEmpty());
    QCOMPARE(a.arquivosGerados(), QStringList());
}

// The log file cannot be written (here a folder stands under its name): the closing still
// runs: the warning with the cause, the closing message and report, the diary lock.
void TstExecucao::logQueNaoSeGrava() {
    Ambiente a(u"03"_s);
    // A folder created at the log file's path makes saving the log fail.
    QVERIFY(QDir().mkpath(a.g.arquivoLog()));
    QCOMPARE(a.gerar(), TdmGerador::Desfecho::Gerado);
    const QStringList t = a.textos();
    // Exactly the log warning and the closing message. The failure adds nothing else and stops
    // nothing.
    QCOMPARE(t.size(), 2);
    QVERIFY2(t[0].startsWith(u"Não foi possível substituir o arquivo de log "_s), qPrintable(t[0]));
    QVERIFY(t[0].contains(u"O botão \"Log de Erros\" não mostrará os problemas desta geração"_s));
    QCOMPARE(a.pessoa.mensagens[0].icone, Icone::Aviso);
    QCOMPARE(t[1], u"Arquivos gerados com erros Impeditivos!"_s);
    QCOMPARE(a.pessoa.relatorios, QStringList{u"Log de Erros da Geração de Arquivos do TCE/TO"_s});
    // The lock still moves and the bar still ends full after the log failure.
    QCOMPARE(a.trava(), QDate(2018, 6, 30));
    QCOMPARE(a.g.tela.concluidos, a.g.tela.passos);
}

QTEST_GUILESS_MAIN(TstExecucao)
#include "tst_execucao.moc"
