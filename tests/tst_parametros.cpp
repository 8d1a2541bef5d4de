// The parameter windows driven as a person would, offscreen, over real installations: what
// each stores, what the database refuses, and what the next generation run makes of it.
#include "app/aplicacao.h"
#include "app/principal.h"
#include "params/barra.h"
#include "params/configtce.h"
#include "params/entidadecodlo.h"
#include "params/liqtce.h"
#include "params/publicacao.h"
#include "params/receitaded.h"
#include "params/unidorc.h"
#include "suporte/bancoteste.h"
#include "suporte/modais.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::parametros;
using duduv::teste::InstalacaoTeste;
using duduv::teste::RespondedorModal;

namespace {

// The default installation script is the registration fixture followed by the parameters fixture,
// joined as plain SQL text. Callers append further statements after it, such as a lock, an update
// or a delete, and these run on the same database.
QString base() {
    return teste::fixture(u"registros.sql"_s) + teste::fixture(u"parametros.sql"_s);
}

// A trigger that refuses every change of a table, as the accounting product's locks do.
QString trava(const QString& tabela, const QString& evento = u"UPDATE"_s) {
    // For a table such as DESCON this builds an exception TRAVA_DESCON and a trigger
    // TRAVA_DESCON_T firing BEFORE the given event. SET TERM switches the terminator to ^ so the
    // semicolon inside the trigger body does not end the statement, then switches it back. The
    // trailing COMMIT closes the script's transaction. The default UPDATE blocks edits;
    // publicacoes_recusas passes DELETE instead.
    return u"CREATE EXCEPTION TRAVA_"_s + tabela + u" 'Lançamento travado pelo DIÁRIO/RAZÃO';\n"_s +
           u"SET TERM ^ ;\nCREATE TRIGGER TRAVA_"_s + tabela + u"_T FOR "_s + tabela + u" BEFORE "_s + evento +
           u" AS BEGIN EXCEPTION TRAVA_"_s + tabela + u"; END^\nSET TERM ; ^\nCOMMIT;\n"_s;
}

// The program's modules over an installation, connected, with the modal windows answered.
struct Programa {
    // Declared first, so it is initialised first from the script. Every member, saida included,
    // exists before the constructor body runs.
    InstalacaoTeste inst;
    // Handles the modal windows the program opens. Tests set aoVer to deal with a specific window,
    // set respostas to answer confirmations, and call limpar before a step. The entries of vistos
    // they compare read "heading | text" for messages and "class name | window title" for windows
    // opened modally.
    RespondedorModal modais;

    // The auxiliary files are put in place before the modules are created over the program folder.
    // A failed connection throws Erro, so no window is driven without a database.
    explicit Programa(const QString& sql = base()) : inst(sql) {
        inst.instalarArquivosAuxiliares();
        Aplicacao::instancia()->criarModulos(inst.pastaPrograma());
        if (!app().dm().conectar().conectado)
            throw Erro(u"sem conexão com o banco de teste"_s);
    }
    // The one application instance that every window constructor in these tests receives.
    static Aplicacao& app() { return *Aplicacao::instancia(); }
    // Every query passed here names its result column V. The text is trimmed so padded values
    // compare equal to short literals such as "9" or "020202".
    QString valor(const QString& comando) const { return app().dm().consultar(comando).texto(u"V").trimmed(); }
    // A template so any window type can be shown. On failure QVERIFY returns only from this
    // helper, so the calling test is marked failed but goes on with its next line.
    template <typename Janela> void mostrar(Janela& j) {
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
    }
    // Writes a PNG into a capturas folder beside the test executable, creating the folder first.
    // grab() renders the widget as it is at that moment, so where the call sits decides what the
    // picture shows. A failed save is not checked.
    void capturar(QWidget* w, const QString& nome) {
        const QString pasta = QCoreApplication::applicationDirPath() + u"/capturas/"_s;
        QDir().mkpath(pasta);
        w->grab().save(pasta + nome);
    }
    // A whole remittance of the second bimester (today fixed in the exercise); the file's text.
    QString gerar(const QString& arquivo, qint64 entidade = 1, const QString& bim = u"02"_s) {
        TdmGerador& g = app().gerador();
        // The generator is owned by the application instance, so this fixed date stays installed
        // for every later run in the same process.
        g.hoje = [] { return QDate(2018, 7, 10); };
        // The output folder is passed with a trailing slash. The file is then looked up under the
        // generator's ctx.PathXML rather than under saida directly.
        g.Gerar({bim, entidade, saida.path() + u"/"_s});
        QFile f(g.ctx.PathXML + arquivo);
        // Returns an empty string when the file cannot be opened, so the callers' contains()
        // checks fail instead of reading nothing. The bytes are decoded as Latin-1.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Removed with the Programa, so each test's generated files stay apart from the others'.
    QTemporaryDir saida;
};

// The grid row whose column shows the text.
int linhaCom(QAbstractItemModel* m, int coluna, const QString& texto) {
    // A linear scan over the trimmed display text that returns the first matching row. For a
    // revenue with two allocations, such as FPM in receitasDeducao, it gives the upper one, and -1
    // when no row matches.
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, coluna).data().toString().trimmed() == texto)
            return i;
    return -1;
}

// Trimmed display texts of one column, top to bottom in the model's order. Callers that must not
// depend on that order sort the list themselves.
QStringList coluna(QAbstractItemModel* m, int c) {
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, c).data().toString().trimmed();
    return r;
}

// The background a cell is painted with (a corner away from its text).
QColor corDaCelula(QTableView* g, int linha, int c) {
    // Reads the pixel one step right of and below the cell's top-left corner. That point is inside
    // the cell but clear of its text, so it shows the painted background. Selection changes the
    // colours, so callers select a row before reading.
    const QImage imagem = g->viewport()->grab().toImage();
    const QRect r = g->visualRect(g->model()->index(linha, c));
    return imagem.pixelColor(r.topLeft() + QPoint(1, 1));
}

// The current index and the selection are set separately. The current index moves to column 0 of
// the row, and selectRow highlights the whole row.
void selecionar(QTableView* g, int linha) {
    g->setCurrentIndex(g->model()->index(linha, 0));
    g->selectRow(linha);
}

// One Pagamento record of the file, by its commitment and payment date.
QString registroDoPagamento(const QString& xml, const QString& empenho, const QString& data) {
    // Each piece after a split holds one payment record up to the next opening tag. The first
    // piece containing both the commitment tag and the date is returned, or an empty string when
    // none matches.
    for (const QString& r : xml.split(u"<Pagamento>"_s))
        if (r.contains(u"<numeroEmpenho>"_s + empenho + u"</numeroEmpenho>"_s) && r.contains(data))
            return r;
    return {};
}

} // namespace

// Each private slot is a test run by QTest::qExec in declaration order. A slot ending in _data
// supplies named rows to the slot of the same name, which reads them with QFETCH. The moc include
// at the end supplies the meta-object code.
class TstParametros : public QObject {
    Q_OBJECT

private slots:
    void classificacao_data();
    void classificacao();
    void unidadesEmUso();
    void classificacaoRecusada_data();
    void classificacaoRecusada();
    void receitasDeducao();
    void receitasDeducao_recusaEArquivoAusente();
    void entidades();
    void entidades_unidadeNaGeracao();
    void liquidacoes_filtros_data();
    void liquidacoes_filtros();
    void liquidacoes_edicao();
    void liquidacoes_proximoPagamento();
    void publicacoes();
    void publicacoes_recusas();
    void configuracoes_data();
    void configuracoes();
    void configuracoes_empenhoNaGeracao();
    void botoesDaJanelaPrincipal();
};

// The picker of each window and key: its title and codes; a choice saved at once, a cancel
// changing nothing.
void TstParametros::classificacao_data() {
    // The columns must be added in the same order the rows stream their values with <<.
    QTest::addColumn<QString>("janela");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("registro"); // the row, by its first key column's text
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("escolha"); // empty: cancel
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("esperado");
    // Checked by the two unit rows, which both act on unit 020202.
    const QString unidade = u"SELECT CODAUDESP AS V FROM TABUNIDADE WHERE CODLO = '020202'"_s;
    const QStringList doze = {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s,
                              u"07"_s, u"08"_s, u"09"_s, u"10"_s, u"11"_s, u"12"_s};
    // Choosing "12" from the twelve two-digit codes stores 12 in CODAUDESP.
    QTest::newRow("unidade 12 Outros") << "unidade" << int(Qt::Key_F2) << "020202"
                                       << "Identificador da Unidade Executora" << doze << "12" << unidade << "12";
    // When cancelled, the unit keeps what the fixture stored, which this row expects to be empty.
    QTest::newRow("unidade cancelada") << "unidade" << int(Qt::Key_F2) << "020202"
                                       << "Identificador da Unidade Executora" << doze << "" << unidade << "";
    QTest::newRow("tipo de conta 9") << "conta" << int(Qt::Key_F2) << "11111-1" << "Tipo de Conta Bancária"
                                     << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"9"_s} << "9"
                                     << "SELECT TIPO_AL AS V FROM DESCON WHERE CONTA = '11111-1'" << "9";
    // The F3 title has leading blanks, and it is compared exactly, blanks included. The code
    // chosen lands in CLASS_AL rather than TIPO_AL.
    QTest::newRow("classe de conta F3") << "conta" << int(Qt::Key_F3) << "22222-2"
                                        << "   Classificação de Conta Bancária"
                                        << QStringList{u"1"_s, u"2"_s, u"3"_s, u"9"_s} << "3"
                                        << "SELECT CLASS_AL AS V FROM DESCON WHERE CONTA = '22222-2'" << "3";
    // When cancelled, account 22222-2 keeps the 2 already stored.
    QTest::newRow("tipo de conta cancelado")
        << "conta" << int(Qt::Key_F2) << "22222-2" << "Tipo de Conta Bancária"
        << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"9"_s} << ""
        << "SELECT TIPO_AL AS V FROM DESCON WHERE CONTA = '22222-2'" << "2";
    QTest::newRow("ficha extra 5") << "extra" << int(Qt::Key_F2) << "801" << "   Tipo de Ficha Extra"
                                   << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s} << "5"
                                   << "SELECT TIPO_TCE AS V FROM EXTRA WHERE EXTRA = 801" << "5";
}

void TstParametros::classificacao() {
    QFETCH(QString, janela);
    QFETCH(int, tecla);
    QFETCH(QString, registro);
    QFETCH(QString, titulo);
    QFETCH(QStringList, codigos);
    QFETCH(QString, escolha);
    QFETCH(QString, consulta);
    QFETCH(QString, esperado);
    Programa p;
    std::unique_ptr<TFrmClassificacao> j;
    // Defaults for the unit window: rows are found by column 0 and the identifier is in column 2,
    // which unidadesEmUso shows is headed "Identificador [F2]".
    int colunaChave = 0;
    int colunaCodigo = 2;
    if (janela == u"unidade"_s) {
        j = std::make_unique<TFrmUnidOrc>(Programa::app());
    } else if (janela == u"conta"_s) {
        j = std::make_unique<TFrmContaBancaria>(Programa::app());
        colunaChave = 2;
        // In the account grid, F2 edits the code shown in column 6 and F3 the one in column 7.
        colunaCodigo = tecla == Qt::Key_F2 ? 6 : 7;
    } else {
        j = std::make_unique<TFrmExtra>(Programa::app());
        colunaChave = 1;
        colunaCodigo = 4;
    }
    p.mostrar(*j);
    // All three windows share this title. Only Sair is visible, since these windows edit through
    // pickers rather than through insert and confirm.
    QCOMPARE(j->windowTitle(), u"DUD-UV (Vrs. 0.1.0.0)"_s);
    QVERIFY(j->botao(u"BtnSair"_s)->isVisible());
    QVERIFY(!j->botao(u"BtnInserir"_s)->isVisible());
    QVERIFY(!j->botao(u"BtnOk"_s)->isVisible());
    QAbstractItemModel* m = j->grade()->model();
    // The row is found by its key text rather than by position, so a change in the grid's order
    // does not move the target.
    const int linha = linhaCom(m, colunaChave, registro);
    QVERIFY(linha >= 0);
    selecionar(j->grade(), linha);

    QString tituloVisto;
    QStringList codigosVistos;
    QString rotuloVisto;
    // Returning false leaves any other window to the answerer. A picker is read and then answered
    // here, and the later check that vistos is empty shows that a window this handler claims is
    // not recorded.
    p.modais.aoVer = [&](QWidget* w) {
        auto* picker = qobject_cast<TFrmLocIdentificador*>(w);
        if (!picker)
            return false;
        tituloVisto = picker->titulo()->text();
        codigosVistos = coluna(picker->grade()->model(), 0);
        rotuloVisto = picker->rotulo()->text();
        if (escolha.isEmpty()) {
            QTest::mouseClick(picker->findChild<QPushButton*>(u"BtnCancel"_s), Qt::LeftButton);
        } else {
            // indexOf maps the wanted code to its row in the picker. With the twelve unit codes,
            // "12" is row 11. The cast is needed because indexOf returns qsizetype.
            selecionar(picker->grade(), static_cast<int>(codigosVistos.indexOf(escolha)));
            // Taken before OK, so the picture shows the chosen code selected.
            p.capturar(picker, u"locidentificador_"_s + janela + u".png"_s);
            QTest::mouseClick(picker->findChild<QPushButton*>(u"BtnOk"_s), Qt::LeftButton);
        }
        return true;
    };
    // The key as a person presses it: to whatever has the focus once the window opens.
    QVERIFY(QTest::qWaitForWindowActive(j.get()));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(tecla));
    QCOMPARE(tituloVisto, titulo);
    QCOMPARE(codigosVistos, codigos);
    if (janela == u"unidade"_s)
        QCOMPARE(rotuloVisto, u"020202 - SECRETARIA DE OBRAS & SERVIÇOS"_s);
    QCOMPARE(p.modais.vistos, QStringList());
    // The database holds what the picker returned; for a cancel, it holds the value from before.
    QCOMPARE(p.valor(consulta), esperado);
    // The grid shows what is stored, on the same row.
    QCOMPARE(j->grade()->currentIndex().row(), linha);
    QCOMPARE(m->index(linha, colunaCodigo).data().toString().trimmed(), esperado);
    // Captured after the save, so the picture shows the new code in the grid.
    p.capturar(j.get(), janela + u".png"_s);

    // F3 opens nothing outside the bank accounts.
    if (janela != u"conta"_s) {
        // Cleared so that any picker opened by F3 would write its title again; an empty title
        // afterwards means nothing opened.
        tituloVisto.clear();
        QTest::keyClick(j->grade(), Qt::Key_F3);
        QCOMPARE(tituloVisto, QString());
    }
}

// Units with a budget allocation, a plan action or a carried-over commitment are listed; a
// unit without any is not.
void TstParametros::unidadesEmUso() {
    Programa p;
    // Never shown: the grid's rows are already loaded once the window is constructed.
    TFrmUnidOrc j(Programa::app());
    QCOMPARE(coluna(j.grade()->model(), 0),
             (QStringList{u"010101"_s, u"020201"_s, u"020202"_s, u"020601"_s, u"020701"_s, u"020801"_s}));
    QCOMPARE(j.grade()->model()->headerData(2, Qt::Horizontal).toString(), u"Identificador [F2]"_s);
    // The picker's codes are all in range; a code outside 1 to 12 never reaches the table.
    j.dm()._tag = TdmUnidOrc::kUnidade;
    // Three kinds of refused input: 13 above the range, 0 below it, and A not a number. Each must
    // throw Erro with the same message, or QFAIL ends the test.
    for (const QString& invalido : {u"13"_s, u"0"_s, u"A"_s}) {
        try {
            j.dm().gravaDados(2, invalido);
            QFAIL("esperava a recusa do identificador");
        } catch (const Erro& e) {
            QCOMPARE(e.mensagem(), u"Identificador Inválido!"_s);
        }
    }
    QCOMPARE(p.valor(u"SELECT COUNT(*) AS V FROM TABUNIDADE WHERE CODAUDESP IN ('13', '0', 'A')"_s), u"0"_s);
}

// A save the database refuses: the unit's own message, the translator's for the others; the
// stored value stays and the grid shows it.
void TstParametros::classificacaoRecusada_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("guardado");
    // Only the unit window shows its own lock message. Its CODAUDESP stays at 1.
    QTest::newRow("unidade") << "unidade" << "TABUNIDADE"
                             << "Atenção | Erro ao gravar, favor verificar travas em DIÁRIO/RAZÃO!"
                             << "SELECT CODAUDESP AS V FROM TABUNIDADE WHERE CODLO = '010101'" << "1";
    // Account and extra sheet show the translator's generic message and keep an empty stored code.
    QTest::newRow("conta") << "conta" << "DESCON" << "Erro | Ocorreram Problemas..."
                           << "SELECT TIPO_AL AS V FROM DESCON WHERE CONTA = '11111-1'" << "";
    QTest::newRow("extra") << "extra" << "EXTRA" << "Erro | Ocorreram Problemas..."
                           << "SELECT TIPO_TCE AS V FROM EXTRA WHERE EXTRA = 801" << "";
}

void TstParametros::classificacaoRecusada() {
    QFETCH(QString, janela);
    QFETCH(QString, tabela);
    QFETCH(QString, mensagem);
    QFETCH(QString, consulta);
    QFETCH(QString, guardado);
    // The lock is added only to the table this row's window writes.
    Programa p(base() + trava(tabela));
    std::unique_ptr<TFrmClassificacao> j;
    if (janela == u"unidade"_s)
        j = std::make_unique<TFrmUnidOrc>(Programa::app());
    else if (janela == u"conta"_s)
        j = std::make_unique<TFrmContaBancaria>(Programa::app());
    else
        j = std::make_unique<TFrmExtra>(Programa::app());
    p.mostrar(*j);
    // Row 0 is used because it is also the row read back from the grid below.
    selecionar(j->grade(), 0);
    p.modais.aoVer = [&](QWidget* w) {
        auto* picker = qobject_cast<TFrmLocIdentificador*>(w);
        if (!picker)
            return false;
        // Row 2 of the picker is chosen only so that a change is attempted; the lock refuses it
        // whatever the code.
        selecionar(picker->grade(), 2);
        QTest::mouseClick(picker->findChild<QPushButton*>(u"BtnOk"_s), Qt::LeftButton);
        return true;
    };
    QTest::keyClick(j->grade(), Qt::Key_F2);
    // Exactly one message. QVERIFY2 prints the actual text if the prefix does not match.
    QCOMPARE(p.modais.vistos.size(), 1);
    QVERIFY2(p.modais.vistos[0].startsWith(mensagem), qPrintable(p.modais.vistos[0]));
    QCOMPARE(p.valor(consulta), guardado);
    // The same code columns as in classificacao for F2: 6 for accounts, 4 for extra sheets, 2 for
    // units.
    const int colunaCodigo = janela == u"conta"_s ? 6 : (janela == u"extra"_s ? 4 : 2);
    QCOMPARE(j->grade()->model()->index(0, colunaCodigo).data().toString().trimmed(), guardado);
}

// The deduction revenues listed, their colours, and a relation written to every allocation
// of the revenue; a synthetic account is refused with the list kept open.
void TstParametros::receitasDeducao() {
    Programa p;
    TFrmReceitaDed j(Programa::app());
    p.mostrar(j);
    QAbstractItemModel* m = j.grade()->model();
    // Sorted because the grid's order is not relied on. FPM appears twice because its revenue has
    // two allocations, 9501 and 9502, as the query further down shows.
    QStringList receitas = coluna(m, 0);
    receitas.sort();
    // Not listed: a reference outside 9510, a revenue with only extra-budget sheets, an
    // account not valid.
    QCOMPARE(receitas, (QStringList{u"1112.50.01.00.00.00.00.00"_s, u"1721.01.02.00.00.00.00.00"_s,
                                    u"1721.01.02.00.00.00.00.00"_s, u"1722.01.01.00.00.00.00.00"_s}));
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), u"Código TCE"_s);
    const int iptu = linhaCom(m, 0, u"1112.50.01.00.00.00.00.00"_s);
    const int icms = linhaCom(m, 0, u"1722.01.01.00.00.00.00.00"_s);
    const int fpm = linhaCom(m, 0, u"1721.01.02.00.00.00.00.00"_s);
    // Two state colours for the TCE code cell: light red and green.
    const QColor vermelhoClaro(0xFF, 0x80, 0x80);
    const QColor verde(0xC0, 0xDC, 0xC0);
    // Selecting ICMS keeps FPM and IPTU unselected, so their cells show their state colour rather
    // than the selection colour.
    selecionar(j.grade(), icms);
    QCOMPARE(corDaCelula(j.grade(), fpm, 4), vermelhoClaro);  // empty
    QCOMPARE(corDaCelula(j.grade(), iptu, 4), vermelhoClaro); // no longer an analytic 917 account
    // The selection moves to FPM so ICMS shows its own colour, and column 1 of the selected row
    // shows red.
    selecionar(j.grade(), fpm);
    QCOMPARE(corDaCelula(j.grade(), icms, 4), verde);
    QCOMPARE(corDaCelula(j.grade(), fpm, 1), QColor(0xFF, 0x00, 0x00)); // the selected row, red
    // Unselected rows alternate between two shades by the parity of the row index.
    QCOMPARE(corDaCelula(j.grade(), icms, 1),
             icms % 2 == 0 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF));
    p.capturar(&j, u"receitaded.png"_s);

    QStringList sinteticas;
    QString rotulo;
    int tentativas = 0;
    bool ocupado = false; // a click under way: its message is answered meanwhile
    p.modais.aoVer = [&](QWidget* w) {
        auto* lista = qobject_cast<TFrmListaReceitaDeducao*>(w);
        if (!lista)
            return false;
        // While a scheduled click is still pending, a further call for the same list only claims
        // it and does nothing more.
        if (ocupado)
            return true;
        sinteticas.clear();
        QAbstractItemModel* l = lista->grade()->model();
        for (int i = 0; i < l->rowCount(); ++i)
            if (l->index(i, 2).data().toString() == u"S"_s)
                sinteticas << l->index(i, 0).data().toString();
        rotulo = lista->rotulo()->text();
        // First a synthetic account (refused, the list stays), then an analytic one.
        const QString conta = tentativas++ == 0 ? u"9171000000000000"_s : u"9171721010200000"_s;
        selecionar(lista->grade(), linhaCom(l, 0, conta));
        if (tentativas == 1)
            p.capturar(lista, u"listareceitadeducao.png"_s);
        // Clicked once the answerer is free again, so it can answer the refusal's message.
        ocupado = true;
        // singleShot with zero delay defers the click to the event loop. It runs after this
        // handler has returned, while the list's own loop is still running.
        QTimer::singleShot(0, lista, [&ocupado, lista] {
            QTest::mouseClick(lista->findChild<QPushButton*>(u"BtnOk"_s), Qt::LeftButton);
            ocupado = false;
        });
        return true;
    };
    QVERIFY(QTest::qWaitForWindowActive(&j));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // Two calls show that the list stayed open after the refusal and was answered a second time.
    QCOMPARE(tentativas, 2);
    // The refusal is the only message recorded; the accepted choice produces none.
    QCOMPARE(p.modais.vistos, QStringList{u"Atenção | Conta Sintética não pode ser Relacionada!"_s});
    QCOMPARE(rotulo, u"1721.01.02.00.00.00.00.00 - FPM"_s);
    // Read from the list's column 2, where S flags a synthetic account.
    QVERIFY(sinteticas.contains(u"9170000000000000"_s));
    // Both allocations of the revenue, and both rows show it.
    QCOMPARE(p.valor(u"SELECT LIST(FICHA || '=' || COD_TCE, ',') AS V FROM (SELECT FICHA, COD_TCE FROM "
                     u"RECORC_DEDUCOES WHERE CODRE = '1721.01.02.00.00.00.00.00' ORDER BY FICHA)"_s),
             u"9501=9171721010200000,9502=9171721010200000"_s);
    // Every FPM row shows the new code, not only the selected one.
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, 0).data().toString() == u"1721.01.02.00.00.00.00.00"_s)
            QCOMPARE(m->index(i, 4).data().toString(), u"9171721010200000"_s);
    // Allocation 9504 belongs to another revenue and keeps its own code.
    QCOMPARE(p.valor(u"SELECT COD_TCE AS V FROM RECORC_DEDUCOES WHERE FICHA = 9504"_s), u"9172000000000000"_s);
}

void TstParametros::receitasDeducao_recusaEArquivoAusente() {
    {
        // Scoped so this Programa is destroyed before the second installation is built.
        Programa p(base() + trava(u"RECORC_DEDUCOES"_s));
        TFrmReceitaDed j(Programa::app());
        p.mostrar(j);
        // The list is answered with the same analytic account accepted in receitasDeducao, so the
        // lock is the only reason for the refusal.
        selecionar(j.grade(), linhaCom(j.grade()->model(), 0, u"1721.01.02.00.00.00.00.00"_s));
        p.modais.aoVer = [&](QWidget* w) {
            auto* lista = qobject_cast<TFrmListaReceitaDeducao*>(w);
            if (!lista)
                return false;
            selecionar(lista->grade(), linhaCom(lista->grade()->model(), 0, u"9171721010200000"_s));
            QTest::mouseClick(lista->findChild<QPushButton*>(u"BtnOk"_s), Qt::LeftButton);
            return true;
        };
        QTest::keyClick(j.grade(), Qt::Key_F2);
        QCOMPARE(p.modais.vistos.size(), 1);
        QVERIFY(p.modais.vistos[0].startsWith(u"Erro | Ocorreram Problemas..."_s));
        // The count of coded allocations stays at 2 even though the lock refused the write.
        QCOMPARE(p.valor(u"SELECT COUNT(*) AS V FROM RECORC_DEDUCOES WHERE COD_TCE IS NOT NULL"_s), u"2"_s);
    }
    // Without the shared revenue table the window says which file is missing where, and does
    // not open.
    Programa p;
    // QVERIFY fails if the file was not there to remove.
    QVERIFY(QFile::remove(p.inst.pastaTabdef() + u"ZENTA_RECEITAS_2013.XML"_s));
    TFrmPrincipalZENTA2018 principal(Programa::app(), barraDeBotoes());
    principal.botao(u"Receitas Deduç."_s)->click();
    QCOMPARE(p.modais.vistos.size(), 1);
    // The folder is compared with native separators, as the message shows it.
    QVERIFY2(p.modais.vistos[0].startsWith(u"Atenção | O arquivo auxiliar ZENTA_RECEITAS_2013.XML não foi "
                                           u"encontrado na pasta "_s +
                                           QDir::toNativeSeparators(p.inst.pastaTabdef())),
             qPrintable(p.modais.vistos[0]));
}

// Every entity with its unit; F2 lists only that entity's units and writes CODLO_TCE of
// its row alone; an entity without units confirms an empty list and stores an empty unit.
void TstParametros::entidades() {
    Programa p;
    TFEntidadeCODLO j(Programa::app());
    p.mostrar(j);
    QAbstractItemModel* m = j.grade()->model();
    // Entity numbers in grid order. Entity 4 is not among them.
    QCOMPARE(coluna(m, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"5"_s}));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), u"Unidade [F2]"_s);
    // The underlined header marks the column F2 edits.
    QVERIFY(m->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    // Entity 5 has no unit stored and none to choose from.
    const int sem = linhaCom(m, 0, u"5"_s);
    selecionar(j.grade(), 0);
    // Three colours: light red for an empty unit, a plain shade for a filled unit, and orange for
    // column 1 of the selected row 0.
    QCOMPARE(corDaCelula(j.grade(), sem, 2), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(corDaCelula(j.grade(), 1, 2), QColor(0xF9, 0xF9, 0xF7));
    QCOMPARE(corDaCelula(j.grade(), 0, 1), QColor(0xFF, 0xB6, 0x6C));
    p.capturar(&j, u"entidadecodlo.png"_s);
    // The other entities' units are taken before the change, with '-' standing for null, so the
    // later check proves that only entity 1 was written.
    const QString antes = p.valor(u"SELECT LIST(EMPRESA || '=' || COALESCE(CODLO_TCE, '-'), ',') AS V FROM "
                                  u"(SELECT * FROM TABEMPRESA WHERE EMPRESA <> 1 ORDER BY EMPRESA)"_s);

    QStringList unidades;
    p.modais.aoVer = [&](QWidget* w) {
        auto* lista = qobject_cast<TFrmLocOrgaoUnidade*>(w);
        if (!lista)
            return false;
        QAbstractItemModel* l = lista->grade()->model();
        unidades.clear();
        for (int i = 0; i < l->rowCount(); ++i)
            unidades << l->index(i, 0).data().toString() + l->index(i, 1).data().toString();
        // With more than one unit, row 1 is chosen, so entity 1 receives 020202.
        if (l->rowCount() > 1) {
            selecionar(lista->grade(), 1);
            p.capturar(lista, u"locorgaounidade.png"_s);
        }
        QTest::mouseClick(lista->findChild<QPushButton*>(u"BtnOk"_s), Qt::LeftButton);
        return true;
    };
    QTest::keyClick(j.grade(), Qt::Key_F2);
    QCOMPARE(unidades, (QStringList{u"020201"_s, u"020202"_s}));
    QCOMPARE(p.valor(u"SELECT CODLO_TCE AS V FROM TABEMPRESA WHERE EMPRESA = 1"_s), u"020202"_s);
    // Column 3 shows the chosen unit's name on the same row.
    QCOMPARE(m->index(0, 3).data().toString(), u"SECRETARIA DE OBRAS & SERVIÇOS"_s);
    QCOMPARE(p.valor(u"SELECT LIST(EMPRESA || '=' || COALESCE(CODLO_TCE, '-'), ',') AS V FROM "
                     u"(SELECT * FROM TABEMPRESA WHERE EMPRESA <> 1 ORDER BY EMPRESA)"_s),
             antes);

    selecionar(j.grade(), sem);
    QTest::keyClick(j.grade(), Qt::Key_F2);
    // The handler clears unidades and finds no rows, so the empty list was still shown and
    // confirmed.
    QCOMPARE(unidades, QStringList());
    // The CASE tells an empty string from null: null fails the comparison with '' and would give
    // 'outra'. 'vazia' therefore means an empty string was stored.
    QCOMPARE(p.valor(u"SELECT CASE WHEN CODLO_TCE = '' THEN 'vazia' ELSE 'outra' END AS V FROM TABEMPRESA "
                     u"WHERE EMPRESA = 5"_s),
             u"vazia"_s);
    QCOMPARE(p.modais.vistos, QStringList());
}

// What the window stores is what the next run reads: the revenue unit of the chosen one,
// and for an entity left with an empty unit the run stops at its check.
void TstParametros::entidades_unidadeNaGeracao() {
    Programa p(base() + teste::fixture(u"execucao.sql"_s));
    TFEntidadeCODLO j(Programa::app());
    p.mostrar(j);
    // Read by the handler at each call, so the same handler picks row 1 for the first entity and
    // row 0 for the second.
    int escolha = 1;
    p.modais.aoVer = [&](QWidget* w) {
        auto* lista = qobject_cast<TFrmLocOrgaoUnidade*>(w);
        if (!lista)
            return false;
        selecionar(lista->grade(), escolha);
        QTest::mouseClick(lista->findChild<QPushButton*>(u"BtnOk"_s), Qt::LeftButton);
        return true;
    };
    selecionar(j.grade(), 0);
    QTest::keyClick(j.grade(), Qt::Key_F2);
    selecionar(j.grade(), linhaCom(j.grade()->model(), 0, u"5"_s));
    escolha = 0;
    QTest::keyClick(j.grade(), Qt::Key_F2);
    // Removed so later windows are not claimed by this handler.
    p.modais.aoVer = nullptr;

    // The run for entity 1 in the third bimester records the revenue unit in the generator's
    // context.
    p.gerar(u"Orgao.xml"_s, 1, u"03"_s);
    QCOMPARE(Programa::app().gerador().ctx.UnidadeReceita, u"0202"_s);
    // Cleared so viu only searches the second run's messages.
    p.modais.limpar();
    p.gerar(u"Orgao.xml"_s, 5, u"03"_s);
    QVERIFY2(p.modais.viu(u"Aviso | Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em "
                          u"Parâmetros!"_s),
             qPrintable(p.modais.vistos.join(u'\n')));
}

// The five search fields over the loaded rows, typed as a person types them.
void TstParametros::liquidacoes_filtros_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QStringList>("empenhos");
    // Every commitment in the loaded rows, in numeric order.
    const QStringList todos = {u"12"_s, u"13"_s, u"120"_s, u"125"_s, u"129"_s, u"212"_s, u"1200"_s};
    // Only commitments beginning with 12 match; 212 contains 12 but is excluded, and 13 is too.
    QTest::newRow("empenho 12") << "empenho" << "12"
                                << QStringList{u"12"_s, u"120"_s, u"125"_s, u"129"_s, u"1200"_s};
    // A quote matches nothing, and no message is recorded by the answerer.
    QTest::newRow("empenho com aspa") << "empenho" << "1'2" << QStringList();
    // Typed as five digits without the dot.
    QTest::newRow("funcional 04.122") << "funcional" << "04122" << QStringList{u"12"_s, u"129"_s, u"212"_s};
    // A partial local code leaves out commitments 13 and 125.
    QTest::newRow("local parcial") << "local" << "0202" << QStringList{u"12"_s, u"120"_s, u"129"_s, u"212"_s, u"1200"_s};
    QTest::newRow("categoria") << "categoria" << "449" << QStringList{u"120"_s, u"1200"_s};
    QTest::newRow("mes de abril") << "referencia" << "04 - Abril" << QStringList{u"12"_s, u"120"_s, u"212"_s};
    QTest::newRow("tudo limpo") << "" << "" << todos;
}

void TstParametros::liquidacoes_filtros() {
    QFETCH(QString, campo);
    QFETCH(QString, digitado);
    QFETCH(QStringList, empenhos);
    Programa p;
    TFrmLiqTCE j(Programa::app());
    p.mostrar(j);
    // No month is chosen when the window opens.
    QCOMPARE(j.referencia()->currentText(), QString());
    if (campo == u"referencia"_s) {
        j.referencia()->setCurrentText(digitado);
    } else if (!campo.isEmpty()) {
        QLineEdit* e = campo == u"empenho"_s ? j.empenho()
                       : campo == u"local"_s ? j.local()
                       : campo == u"funcional"_s ? j.funcional()
                                                 : j.categoria();
        // The field is focused and the cursor put at its start before typing, as a person would
        // click into it.
        e->setFocus();
        e->setCursorPosition(0);
        QTest::keyClicks(e, digitado);
    } else {
        // Every field filled, then cleared.
        QTest::keyClicks(j.empenho(), u"9"_s);
        // Combined with commitment 9, month index 5 leaves no rows. Clearing both must bring back
        // the full list checked by this row.
        j.referencia()->setCurrentIndex(5);
        QCOMPARE(j.modelo().rowCount(), 0);
        j.empenho()->clear();
        j.referencia()->setCurrentIndex(0);
    }
    // A commitment can have several installment rows, so duplicates are dropped. The sort is
    // numeric, putting 1200 after 212 where a text sort would not.
    QStringList vistos = coluna(j.grade()->model(), TdmLiqTCE::kEmpenho);
    vistos.removeDuplicates();
    std::sort(vistos.begin(), vistos.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QCOMPARE(vistos, empenhos);
}

// "Liquidacao TCE" takes up to seven digits and nothing else; a cleared one is stored null;
// "Liquidação VORN" is saved alike; a refusal keeps the row changed; the titles sort.
void TstParametros::liquidacoes_edicao() {
    // This lock refuses only an update that sets NUMLIQ_TCE to '666'; any other value passes.
    Programa p(base() + u"CREATE EXCEPTION TRAVA_DESSUB 'Parcela travada pelo DIÁRIO';\nSET TERM ^ ;\n"
                        u"CREATE TRIGGER TRAVA_DESSUB_T FOR DESSUB BEFORE UPDATE AS BEGIN IF (NEW.NUMLIQ_TCE = "
                        u"'666') THEN EXCEPTION TRAVA_DESSUB; END^\nSET TERM ; ^\nCOMMIT;\n"_s);
    TFrmLiqTCE j(Programa::app());
    p.mostrar(j);
    TdmLiqTCE& m = j.modelo();
    QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Liquidacao TCE"_s);
    // Finds a row by commitment number and installment; -1 when there is none.
    auto linhaDe = [&](const QString& empenho, int parcela) {
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.texto(i, u"NEMPG") == empenho && m.texto(i, u"NUMSUB").toInt() == parcela)
                return i;
        return -1;
    };
    // COALESCE turns a null into 'nulo', so an empty string and null read differently.
    auto guardado = [&](const QString& coluna) {
        return p.valor(u"SELECT COALESCE("_s + coluna +
                       u", 'nulo') AS V FROM DESSUB WHERE PKEMP = 9101 AND NUMSUB = 2"_s);
    };
    // Installment 2 of commitment 12; its memo is empty, while installment 1 shows its liquidation
    // text.
    const int paga = linhaDe(u"12"_s, 2);
    QVERIFY(paga >= 0);
    selecionar(j.grade(), paga);
    QCOMPARE(j.memo()->toPlainText(), QString());
    selecionar(j.grade(), linhaDe(u"12"_s, 1));
    QCOMPARE(j.memo()->toPlainText(), u"LIQUIDAÇÃO DO EMPENHO 12"_s);

    // Typed in the cell: the editor takes digits only, at most seven.
    const QModelIndex celula = m.index(paga, TdmLiqTCE::kNumLiqTce);
    // The cell is made current before edit() so the editor opens on it; findChild then reaches
    // that editor's line edit.
    j.grade()->setCurrentIndex(celula);
    j.grade()->edit(celula);
    auto* editor = j.grade()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // The letter is dropped and typing stops at seven digits: "9A12345678" becomes 9, 1, 2, 3, 4,
    // 5, 6, that is "9123456".
    QTest::keyClicks(editor, u"9A12345678"_s);
    QCOMPARE(editor->text(), u"9123456"_s);
    // Replaced with a short value before leaving the cell.
    editor->setText(u"9"_s);
    j.grade()->setCurrentIndex(m.index(paga, TdmLiqTCE::kEmpenho)); // leaving the cell saves it
    QCOMPARE(p.modais.vistos, QStringList());
    QCOMPARE(m.index(paga, TdmLiqTCE::kNumLiqTce).data().toString(), u"9"_s);
    QCOMPARE(guardado(u"NUMLIQ_TCE"_s), u"9"_s);
    QCOMPARE(guardado(u"NUMLIQ"_s), u"1"_s); // only the changed column is written

    // Given otherwise, a letter or an eighth digit is refused with a message.
    for (const QString& invalido : {u"9A"_s, u"12345678"_s}) {
        p.modais.limpar();
        // setData returns false and shows the message. The stored 9 stays in place.
        QVERIFY(!m.setData(celula, invalido, Qt::EditRole));
        QCOMPARE(p.modais.vistos,
                 QStringList{u"Atenção | A Liquidação TCE aceita apenas números inteiros de até 7 dígitos."_s});
        QCOMPARE(guardado(u"NUMLIQ_TCE"_s), u"9"_s);
    }
    p.modais.limpar();
    // The product's own NUMLIQ column is editable too, and saved at once.
    QVERIFY(m.setData(m.index(paga, TdmLiqTCE::kNumLiq), u"7"_s, Qt::EditRole));
    QCOMPARE(guardado(u"NUMLIQ"_s), u"7"_s);
    // An empty string is stored as null, as 'nulo' shows.
    QVERIFY(m.setData(celula, QString(), Qt::EditRole));
    QCOMPARE(guardado(u"NUMLIQ_TCE"_s), u"nulo"_s);

    // Refused: the message, then the translator's; the row keeps the typed value.
    QVERIFY(m.setData(celula, u"666"_s, Qt::EditRole));
    QCOMPARE(p.modais.vistos.size(), 2);
    QVERIFY2(p.modais.vistos[0].startsWith(u"Erro | O seguinte erro ocorreu:"_s), qPrintable(p.modais.vistos[0]));
    QVERIFY(p.modais.vistos[0].contains(u"Parcela travada pelo DIÁRIO"_s));
    QVERIFY(p.modais.vistos[1].startsWith(u"Erro | Ocorreram Problemas..."_s));
    QCOMPARE(guardado(u"NUMLIQ_TCE"_s), u"nulo"_s);
    // The row keeps 666 and stays pending until a value the database accepts is given.
    QVERIFY(m.pendente(paga));
    QCOMPARE(m.index(paga, TdmLiqTCE::kNumLiqTce).data().toString(), u"666"_s);
    // Corrected, the row is saved.
    QVERIFY(m.setData(celula, u"66"_s, Qt::EditRole));
    QVERIFY(!m.pendente(paga));
    QCOMPARE(guardado(u"NUMLIQ_TCE"_s), u"66"_s);

    // A click on a title orders the rows by that column, numbers as numbers.
    QTest::mouseClick(j.grade()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(j.grade()->horizontalHeader()->sectionViewportPosition(TdmLiqTCE::kEmpenho) + 5, 5));
    QStringList ordem = coluna(&m, TdmLiqTCE::kEmpenho);
    ordem.removeDuplicates();
    QCOMPARE(ordem, (QStringList{u"12"_s, u"13"_s, u"120"_s, u"125"_s, u"129"_s, u"212"_s, u"1200"_s}));
    selecionar(j.grade(), 1);
    p.capturar(&j, u"liqtce.png"_s);
}

// The audit-court number set in the window names the liquidation in the next run's payment;
// cleared, the product's own number does again.
void TstParametros::liquidacoes_proximoPagamento() {
    // This installation uses the execution fixtures, with NUMLIQ_TCE of commitment 103 nulled, so
    // the run starts from the product's own numbering.
    Programa p(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
               teste::fixture(u"despesa.sql"_s) + u"UPDATE DESSUB SET NUMLIQ_TCE = NULL WHERE PKEMP = 103; COMMIT;"_s);
    TFrmLiqTCE j(Programa::app());
    TdmLiqTCE& m = j.modelo();
    int linha = -1;
    // Keeps the last row matching commitment 103, installment 2.
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.texto(i, u"PKEMP") == u"103"_s && m.texto(i, u"NUMSUB") == u"2"_s)
            linha = i;
    QVERIFY(linha >= 0);
    // Setting 9 gives numeroLiquidacao 2018000000009: the year followed by the value padded to
    // nine digits.
    QVERIFY(m.setData(m.index(linha, TdmLiqTCE::kNumLiqTce), u"9"_s, Qt::EditRole));
    QString pagamento = registroDoPagamento(p.gerar(u"Pagamento.xml"_s), u"2018000000060"_s, u"2018-04-08"_s);
    QVERIFY2(pagamento.contains(u"<numeroLiquidacao>2018000000009</numeroLiquidacao>"_s), qPrintable(pagamento));
    // Cleared, the record goes back to 2018000000001.
    QVERIFY(m.setData(m.index(linha, TdmLiqTCE::kNumLiqTce), QString(), Qt::EditRole));
    pagamento = registroDoPagamento(p.gerar(u"Pagamento.xml"_s), u"2018000000060"_s, u"2018-04-08"_s);
    QVERIFY2(pagamento.contains(u"<numeroLiquidacao>2018000000001</numeroLiquidacao>"_s), qPrintable(pagamento));
}

// The publication window: the checks in their order, each with its field focused, a save, the
// text reachable only while editing, "Cancelar" after "Inserir" leaving no row.
void TstParametros::publicacoes() {
    Programa p;
    TFrmPublicacao j(Programa::app());
    p.mostrar(j);
    QVERIFY(!j.botao(u"BtnLocalizar"_s)->isVisible());
    QVERIFY(!j.botao(u"BtnImprimir"_s)->isVisible());
    QVERIFY(j.botao(u"BtnSair"_s)->isVisible());
    // Two stored publications; RREO sorts first with the type descending.
    QCOMPARE(j.modelo().rowCount(), 2);
    QCOMPARE(j.modelo().texto(0, u"TIPO"), u"RREO"_s); // exercise, bimester, type descending
    // The text button is enabled only while editing.
    QVERIFY(!j.botaoTexto()->isEnabled());
    QCOMPARE(j.local()->text(), u"MURAL DA PREFEITURA"_s);
    p.capturar(&j, u"publicacao.png"_s);

    QTest::mouseClick(j.botao(u"BtnInserir"_s), Qt::LeftButton);
    QVERIFY(j.emEdicao());
    QVERIFY(j.botaoTexto()->isEnabled());
    // Fields and messages are paired by position, in the order the checks run. The date field's
    // message names "Descrição".
    QWidget* campos[] = {j.tipo(), j.bimestre(), j.exercicio(), j.data(), j.local()};
    const QString mensagens[] = {u"Campo \"Tipo\" não pode ser vazio!!!"_s, u"Campo \"Bimestre\" não pode ser vazio!!!"_s,
                                 u"Campo \"Exercício\" não pode ser vazio!!!"_s,
                                 u"Campo \"Descrição\" não pode ser vazio!!!"_s,
                                 u"Campo \"Local de Publicação\" não pode ser vazio!!!"_s};
    auto preencher = [&](int i) {
        switch (i) {
        case 0: j.tipo()->setCurrentText(u"RGF"_s); break;
        case 1: j.bimestre()->setText(u"4"_s); break;
        case 2: j.exercicio()->setText(u"2018"_s); break;
        case 3: j.data()->setDate(QDate(2018, 9, 30)); break;
        default: j.local()->setText(u"MURAL"_s); break;
        }
    };
    j.bimestre()->setText(u"  "_s); // blanks count as empty
    // Each OK reports the first field still empty, and that field is then filled. So the i-th
    // click reports field i, starting with the bimester left blank.
    for (int i = 0; i < 5; ++i) {
        p.modais.limpar();
        QTest::mouseClick(j.botao(u"BtnOk"_s), Qt::LeftButton);
        QCOMPARE(p.modais.vistos, QStringList{u"Atenção | "_s + mensagens[i]});
        QVERIFY(j.emEdicao());
        // The focus may sit on a child of the field, such as the editor inside the date widget.
        QVERIFY2(j.focusWidget() == campos[i] || campos[i]->isAncestorOf(j.focusWidget()), qPrintable(mensagens[i]));
        preencher(i);
    }
    QCOMPARE(j.bimestre()->maxLength(), 1);
    QCOMPARE(j.exercicio()->maxLength(), 4);
    // The text panel opens while inserting, and closing it keeps what was typed.
    QTest::mouseClick(j.botaoTexto(), Qt::LeftButton);
    QVERIFY(j.painelTexto()->isVisible());
    j.texto()->setPlainText(u"Publicado no mural."_s);
    p.capturar(&j, u"publicacao_texto.png"_s);
    QTest::mouseClick(j.painelTexto()->findChild<QPushButton*>(u"BtnFecharTexto"_s), Qt::LeftButton);
    QVERIFY(!j.painelTexto()->isVisible());
    p.modais.limpar();
    QTest::mouseClick(j.botao(u"BtnOk"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos, QStringList());
    QVERIFY(!j.emEdicao());
    // The stored date reads 2018-09-30, and TEXTO is cast to VARCHAR so it can be joined.
    QCOMPARE(p.valor(u"SELECT BIMESTRE || '|' || EXERCICIO || '|' || LOCAL || '|' || DATA || '|' || CAST(TEXTO AS VARCHAR(200)) AS V FROM "
                     u"VELTA_PUBL WHERE TIPO = 'RGF' AND BIMESTRE = '4'"_s),
             u"4|2018|MURAL|2018-09-30|Publicado no mural."_s);

    // A duplicate type, bimester and exercise: the key message, then the window's; still editing.
    QTest::mouseClick(j.botao(u"BtnInserir"_s), Qt::LeftButton);
    j.tipo()->setCurrentText(u"RGF"_s);
    j.bimestre()->setText(u"4"_s);
    j.exercicio()->setText(u"2018"_s);
    j.data()->setDate(QDate(2018, 10, 1));
    j.local()->setText(u"OUTRO"_s);
    p.modais.limpar();
    // The new row repeats RGF, bimester 4 and 2018 of the row just saved.
    QTest::mouseClick(j.botao(u"BtnOk"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 2);
    QVERIFY2(p.modais.vistos[0].startsWith(u"Erro | Atenção!!! "_s) &&
                 p.modais.vistos[0].contains(u"Violação de Chave Primária!"_s),
             qPrintable(p.modais.vistos[0]));
    QCOMPARE(p.modais.vistos[1], u"Erro | Erro ao Gravar o Registro!!!"_s);
    QVERIFY(j.emEdicao());
    // Cancelled, nothing of it stays.
    QTest::mouseClick(j.botao(u"BtnCancel"_s), Qt::LeftButton);
    QVERIFY(!j.emEdicao());
    // Three rows: the two from the fixture and the RGF saved above.
    QCOMPARE(p.valor(u"SELECT COUNT(*) AS V FROM VELTA_PUBL"_s), u"3"_s);
    QCOMPARE(j.modelo().rowCount(), 3);

    // A change of the key of a stored row.
    selecionar(j.grade(), linhaCom(j.grade()->model(), 0, u"RGF"_s));
    // Alterar loads the selected row's values into the fields.
    QTest::mouseClick(j.botao(u"BtnAlterar"_s), Qt::LeftButton);
    QCOMPARE(j.tipo()->currentText(), u"RGF"_s);
    j.bimestre()->setText(u"6"_s);
    QTest::mouseClick(j.botao(u"BtnOk"_s), Qt::LeftButton);
    QCOMPARE(p.valor(u"SELECT LIST(BIMESTRE, ',') AS V FROM (SELECT BIMESTRE FROM VELTA_PUBL WHERE TIPO = 'RGF' "
                     u"ORDER BY BIMESTRE)"_s),
             u"4,6"_s);
}

void TstParametros::publicacoes_recusas() {
    {
        // On an empty table "Alterar" and "Excluir" say so and change nothing.
        Programa p(base() + u"DELETE FROM VELTA_PUBL; COMMIT;"_s);
        TFrmPublicacao j(Programa::app());
        p.mostrar(j);
        QTest::mouseClick(j.botao(u"BtnAlterar"_s), Qt::LeftButton);
        QTest::mouseClick(j.botao(u"BtnExcluir"_s), Qt::LeftButton);
        QCOMPARE(p.modais.vistos, (QStringList{u"Erro | Não há registros para Alterar!!!"_s,
                                               u"Erro | Não há registros para Excluir!!!"_s}));
        QVERIFY(!j.emEdicao());
    }
    // Deletions of publications are refused here.
    Programa p(base() + trava(u"VELTA_PUBL"_s, u"DELETE"_s));
    TFrmPublicacao j(Programa::app());
    p.mostrar(j);
    // "Cancelar" after "Inserir" leaves no row.
    QTest::mouseClick(j.botao(u"BtnInserir"_s), Qt::LeftButton);
    j.tipo()->setCurrentText(u"RREO"_s);
    QTest::mouseClick(j.botao(u"BtnCancel"_s), Qt::LeftButton);
    // Still two rows both in the model and in the table.
    QCOMPARE(j.modelo().rowCount(), 2);
    QCOMPARE(p.valor(u"SELECT COUNT(*) AS V FROM VELTA_PUBL"_s), u"2"_s);
    // A refused deletion is rolled back: the translator's message, then the window's.
    p.modais.respostas = {true};
    QTest::mouseClick(j.botao(u"BtnExcluir"_s), Qt::LeftButton);
    // The question, the database refusal and the window's own message, in that order.
    QCOMPARE(p.modais.vistos.size(), 3);
    QCOMPARE(p.modais.vistos[0], u"Aviso | Deseja realmente excluir o Registro?"_s);
    QVERIFY(p.modais.vistos[1].startsWith(u"Erro | Ocorreram Problemas..."_s));
    QCOMPARE(p.modais.vistos[2], u"Erro | Erro ao Excluir o Registro!!!"_s);
    QCOMPARE(p.valor(u"SELECT COUNT(*) AS V FROM VELTA_PUBL"_s), u"2"_s);
    QCOMPARE(j.modelo().rowCount(), 2);
}

// The setting: viewing and editing states, a save (a null setting included), a cancel, a
// confirmation without change, a refusal.
void TstParametros::configuracoes_data() {
    QTest::addColumn<QString>("inicial"); // the setting stored before; "nulo" for null
    QTest::addColumn<int>("item");        // the item chosen; -1 leaves the list as it is
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<bool>("travado");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("guardado");
    // Item 2 of the list stores N.
    QTest::newRow("somente o número") << "Z" << 2 << true << false << QStringList{u" | Salvo com sucesso!"_s} << "N";
    // A null setting, once changed to item 1, stores Z.
    QTest::newRow("nulo gravado") << "nulo" << 1 << true << false << QStringList{u" | Salvo com sucesso!"_s} << "Z";
    // Closing in edit state cancels: no message, Z kept.
    QTest::newRow("cancelado") << "Z" << 0 << false << false << QStringList() << "Z";
    // Confirming without touching the list still reports success and keeps M.
    QTest::newRow("sem alteração") << "M" << -1 << true << false << QStringList{u" | Salvo com sucesso!"_s} << "M";
    // With CADCLI locked, there are two error messages and Z stays.
    QTest::newRow("recusado") << "Z" << 2 << true << true
                              << QStringList{u"Erro | Ocorreram Problemas..."_s, u"Erro | Erro ao Gravar o Registro!"_s}
                              << "Z";
}

void TstParametros::configuracoes() {
    QFETCH(QString, inicial);
    QFETCH(int, item);
    QFETCH(bool, confirmar);
    QFETCH(bool, travado);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, guardado);
    // Sets the initial value before the program connects; "nulo" becomes SQL NULL.
    QString sql = base() + u"UPDATE CADCLI SET ZENTA_NEMPG_ENVIO = "_s +
                  (inicial == u"nulo"_s ? u"NULL"_s : u"'"_s + inicial + u"'"_s) + u"; COMMIT;\n"_s;
    if (travado)
        sql += trava(u"CADCLI"_s);
    Programa p(sql);
    TFrmConfigTCE j(Programa::app());
    p.mostrar(j);
    QVERIFY(!j.lista()->isEnabled());
    QVERIFY(j.botaoAlterar()->isEnabled());
    QVERIFY(!j.botaoConfirmar()->isEnabled());
    QCOMPARE(j.botaoFechar()->text(), u"Fechar"_s);
    // The list starts at the position of the stored value in valores().
    QCOMPARE(j.lista()->currentIndex(), static_cast<int>(TFrmConfigTCE::valores().indexOf(inicial)));
    QTest::mouseClick(j.botaoAlterar(), Qt::LeftButton);
    QVERIFY(j.lista()->isEnabled());
    QVERIFY(!j.botaoAlterar()->isEnabled());
    QVERIFY(j.botaoConfirmar()->isEnabled());
    QCOMPARE(j.botaoFechar()->text(), u"Cancelar"_s);
    if (item >= 0)
        j.lista()->setCurrentIndex(item);
    p.capturar(&j, u"configtce.png"_s);
    // Fechar reads "Cancelar" while editing, and clicking it cancels.
    QTest::mouseClick(confirmar ? j.botaoConfirmar() : j.botaoFechar(), Qt::LeftButton);
    // The success message begins with " | ": its heading is empty.
    QCOMPARE(p.modais.vistos.size(), mensagens.size());
    for (qsizetype i = 0; i < mensagens.size(); ++i)
        QVERIFY2(p.modais.vistos[i].startsWith(mensagens[i]), qPrintable(p.modais.vistos[i]));
    QCOMPARE(p.valor(u"SELECT COALESCE(ZENTA_NEMPG_ENVIO, 'nulo') AS V FROM CADCLI"_s), guardado);
    // Only a refused save leaves the window in edit state.
    QCOMPARE(j.emEdicao(), travado);
    QCOMPARE(j.botaoFechar()->text(), travado ? u"Cancelar"_s : u"Fechar"_s);
    // After a refusal the list keeps the chosen item; otherwise it shows the stored value.
    QCOMPARE(j.lista()->currentIndex(),
             travado ? item : static_cast<int>(TFrmConfigTCE::valores().indexOf(guardado)));
    if (travado) {
        // Cancelled, the stored value shows again.
        QTest::mouseClick(j.botaoFechar(), Qt::LeftButton);
        QVERIFY(!j.emEdicao());
        QCOMPARE(j.lista()->currentText(), u"Ano + 00 + Número de Empenho"_s);
        // The cancel also discards the client dataset's pending change.
        QVERIFY(!Programa::app().dm().CdsCliente.pendente());
    }
}

// "Somente Número de Empenho" stored: the next run sends commitment 123 as 0000000000123.
void TstParametros::configuracoes_empenhoNaGeracao() {
    // Commitment 100 is renumbered to 123 so its padded form is easy to spot.
    Programa p(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
               teste::fixture(u"despesa.sql"_s) + u"UPDATE DESPES SET NEMPG = 123 WHERE PKEMP = 100; COMMIT;"_s);
    TFrmConfigTCE j(Programa::app());
    // The window is never shown; the buttons are clicked directly.
    QTest::mouseClick(j.botaoAlterar(), Qt::LeftButton);
    j.lista()->setCurrentIndex(2);
    QTest::mouseClick(j.botaoConfirmar(), Qt::LeftButton);
    const QString empenhos = p.gerar(u"Empenho.xml"_s);
    // 123 is padded with zeros to thirteen characters. left(800) keeps the failure message short.
    QVERIFY2(empenhos.contains(u"<numeroEmpenho>0000000000123</numeroEmpenho>"_s), qPrintable(empenhos.left(800)));
}

// The eight buttons of the main window open their windows modally.
void TstParametros::botoesDaJanelaPrincipal() {
    Programa p;
    // The main window is built over the button bar.
    TFrmPrincipalZENTA2018 principal(Programa::app(), barraDeBotoes());
    const QList<QPair<QString, QString>> botoes = {
        {u"Tipo Unid.Orçam."_s, u"duduv::parametros::TFrmUnidOrc | DUD-UV (Vrs. 0.1.0.0)"_s},
        {u"Tipo Conta Banc."_s, u"duduv::parametros::TFrmContaBancaria | DUD-UV (Vrs. 0.1.0.0)"_s},
        {u"Tipo Ficha Extra"_s, u"duduv::parametros::TFrmExtra | DUD-UV (Vrs. 0.1.0.0)"_s},
        {u"Receitas Deduç."_s, u"duduv::parametros::TFrmReceitaDed | DUD-UV (Vrs. 0.1.0.0)"_s},
        {u"Org/Unid. Receitas"_s,
         u"duduv::parametros::TFEntidadeCODLO | Unidades Orçamentárias padrão por Entidade"_s},
        {u"Liquidação TCE"_s, u"duduv::parametros::TFrmLiqTCE | DUD-UV (Vrs. 0.1.0.0)"_s},
        {u"Configurações"_s, u"duduv::parametros::TFrmConfigTCE | DUD-UV (Vrs. 0.1.0.0)"_s},
        {u"Publ. RGF/RREO"_s, u"duduv::parametros::TFrmPublicacao | DUD-UV (Vrs. 0.1.0.0)"_s},
    };
    // Each pair is a button caption and the single entry its click must record.
    for (const auto& [botao, janela] : botoes) {
        p.modais.limpar();
        QVERIFY2(principal.botao(botao)->isEnabled(), qPrintable(botao));
        principal.botao(botao)->click();
        // The Org/Unid. Receitas window has its own title; the other seven share the program's.
        QCOMPARE(p.modais.vistos, QStringList{janela});
    }
}

// The application object lives for the whole run, across every test's Programa. qExec runs the
// slots in declaration order.
int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    TstParametros testes;
    return QTest::qExec(&testes, argc, argv);
}

#include "tst_parametros.moc"
