#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/credores.h"
#include "suporte/geracao.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The creditors fixture over the registers one, prepared as a run of the reference.
struct Ambiente : teste::AmbienteGeracao {
    Ambiente(const QString& bim, qint64 entidade)
        : AmbienteGeracao(teste::fixture(u"registros.sql"_s) + teste::fixture(u"credores.sql"_s)) {
        preparar(bim, entidade);
    }

    // The supplier code of the first row the statement returned among `codigos`.
    QString primeiroDe(const QStringList& codigos) {
        for (g.CdsGeral.primeiro(); !g.CdsGeral.fim(); g.CdsGeral.proximo())
            if (codigos.contains(g.CdsGeral.texto(u"CODIF")))
                return g.CdsGeral.texto(u"CODIF");
        return {};
    }
};

const QStringList kDoBimestreEDoAno = {
    u"0"_s,              // two suppliers without document
    u"00000000000191"_s, // company typed "191"
    u"00000000191"_s,    // person typed "191"
    u"01234567890"_s,    // person typed with 14 digits
    u"11222333000181"_s, // with and without punctuation, both halves, two entities
    u"11222333000182"_s, u"12345678900"_s, u"12345678909"_s,
    u"29979036000140"_s, // unknown type
    u"45678901000175"_s, // no type
};

const QString kCorrecao =
    u"Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - \"Fornecedores\" e efetue o acerto."_s;

} // namespace

class TstCredores : public QObject {
    Q_OBJECT

private slots:
    void digitosVerificadores_data();
    void digitosVerificadores();
    void credor_data();
    void credor();
    void semCredores();
    void cancelamento();
};

void TstCredores::digitosVerificadores_data() {
    QTest::addColumn<QString>("documento");
    QTest::addColumn<bool>("cpf");
    QTest::addColumn<bool>("cnpj");
    QTest::newRow("cpf") << "123.456.789-09" << true << false;
    QTest::newRow("cpf com zero a esquerda") << "012.345.678-90" << true << false;
    QTest::newRow("cpf com primeiro digito 10") << "100.000.001-08" << true << false;
    QTest::newRow("cpf entre letras e espacos") << "CPF 123 456 789/09 ok" << true << false;
    QTest::newRow("cpf errado") << "123.456.789-00" << false << false;
    QTest::newRow("cpf repetido") << "111.111.111-11" << false << false;
    QTest::newRow("dez digitos") << "1234567890" << false << false;
    QTest::newRow("doze digitos") << "123456789012" << false << false;
    QTest::newRow("vazio") << "" << false << false;
    QTest::newRow("cnpj") << "11.222.333/0001-81" << false << true;
    QTest::newRow("cnpj com zeros") << "00000000000191" << false << true;
    QTest::newRow("cnpj errado") << "11222333000182" << false << false;
    QTest::newRow("cnpj repetido") << "11.111.111/1111-11" << false << false;
    QTest::newRow("treze digitos") << "1122233300018" << false << false;
}

void TstCredores::digitosVerificadores() {
    QFETCH(QString, documento);
    QFETCH(bool, cpf);
    QFETCH(bool, cnpj);
    QCOMPARE(cpfValido(documento), cpf);
    QCOMPARE(cnpjValido(documento), cnpj);
}

void TstCredores::credor_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("ids");
    // The months of the bimester, and whatever was committed on carried-over sheets up to
    // the year before.
    QTest::newRow("03") << "03" << (kDoBimestreEDoAno + QStringList{u"10000000108"_s});
    // The whole year, its last day up to midnight, and last year's carried-over commitments.
    QTest::newRow("07") << "07" << (kDoBimestreEDoAno + QStringList{u"11444777000161"_s});
    // Every entity.
    QTest::newRow("08") << "08" << (kDoBimestreEDoAno + QStringList{u"11444777000161"_s, u"33000167000101"_s});
}

// One record per written document, the first row returned winning; documents checked as
// written, with the emptiness of the one typed.
void TstCredores::credor() {
    QFETCH(QString, bim);
    QFETCH(QStringList, ids);
    Ambiente a(bim, 1);
    Cds& cds = a.gerar(geradores::Credor());
    QStringList gerados = teste::AmbienteGeracao::registros(cds, {u"idCredor"_s});
    gerados.sort();
    ids.sort();
    QCOMPARE(gerados, ids);

    QStringList problemas = a.problemas();
    QCOMPARE(problemas.size(), 5);
    const QString primeiroSemDocumento = a.primeiroDe({u"11"_s, u"12"_s});
    QVERIFY(problemas.contains(u"Impeditivo: CPF/CNPJ do Fornecedor "_s +
                               (primeiroSemDocumento == u"11"_s ? u"FOLHA (Cod:11) "_s : u"OUTRO SEM DOCUMENTO (Cod:12) "_s) +
                               u"não pode ser vazio!!!"_s));
    for (const QString& p : {u"Impeditivo: CPF do Fornecedor CPF ERRADO (Cod:7) Inválido!!!"_s,
                             u"Impeditivo: CNPJ do Fornecedor CNPJ ERRADO (Cod:8) Inválido!!!"_s,
                             u"Impeditivo: CPF/CPNJ do Fornecedor TIPO DESCONHECIDO (Cod:9) Inválido!!!"_s,
                             u"Impeditivo: CPF/CPNJ do Fornecedor SEM TIPO (Cod:10) Inválido!!!"_s})
        QVERIFY2(problemas.contains(p), qPrintable(problemas.join(u'\n')));
    for (a.g.CdsLog.primeiro(); !a.g.CdsLog.fim(); a.g.CdsLog.proximo())
        QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"), kCorrecao);

    // Whole records: the supplier written under a shared document is the first returned;
    // empty address parts and numbers give empty elements, never "0".
    const QHash<QString, QString> porCodigo = {
        {u"1"_s, u"11222333000181|2015-03-05|CONSTRUTORA ALFA LTDA|||AV. BRASIL  10|SAO JOAO|TO|77500000|6333214455|"
                 u"6333214456|2|1"_s},
        {u"2"_s, u"11222333000181|2015-03-06|ALFA SEM PONTOS|||||||||2|2"_s},
        {u"3"_s, u"12345678909|2018-01-10|JOSE DA SILVA|||RUA A|SAO JOAO|TO||||2|3"_s},
    };
    const QStringList registros = teste::AmbienteGeracao::registros(cds);
    QVERIFY(registros.contains(porCodigo[a.primeiroDe({u"1"_s, u"2"_s})]));
    QVERIFY(registros.contains(porCodigo[u"3"_s]));
    QVERIFY(registros.contains(primeiroSemDocumento == u"11"_s ? u"0||FOLHA|||||||||2|11"_s
                                                                : u"0||OUTRO SEM DOCUMENTO|||||||||2|12"_s));

    QFile arquivo(a.g.ctx.PathXML + u"Credor.xml"_s);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QVERIFY(arquivo.readAll().contains("<uf>TO</uf>\r\n<cep></cep>\r\n<fone></fone>\r\n<fax></fax>\r\n<tipo>2</tipo>"));
}

// No commitment for the entity: the file holds only its root.
void TstCredores::semCredores() {
    Ambiente a(u"03"_s, 3);
    QCOMPARE(a.gerar(geradores::Credor()).quantidade(), 0);
    QFile arquivo(a.g.ctx.PathXML + u"Credor.xml"_s);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QCOMPARE(arquivo.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n</Sicap>\r\n"));
    QVERIFY(a.problemas().isEmpty());
}

void TstCredores::cancelamento() {
    Ambiente a(u"03"_s, 1);
    a.pessoa.aoProcessarEventos = [&] { a.g.ctx.cancelar = true; };
    a.gerar(geradores::Credor());
    QVERIFY(!QFileInfo::exists(a.g.ctx.PathXML + u"Credor.xml"_s));
}

QTEST_GUILESS_MAIN(TstCredores)
#include "tst_credores.moc"
