// The resource-link windows and the chart-of-accounts and entity searches, driven offscreen
// over real databases.
#include "app/aplicacao.h"
#include "app/principal.h"
#include "params/barra.h"
#include "params/cadvinculo.h"
#include "params/localizapcasp.h"
#include "params/vinculo.h"
#include "suporte/bancoteste.h"
#include "suporte/modais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::parametros;
using duduv::teste::InstalacaoTeste;
using duduv::teste::RespondedorModal;

namespace {

// An installation with the links fixture, connected; `extra` adds the case's own SQL.
struct Ambiente {
    // inst is declared first, so the database exists before the constructor body runs criarModulos
    // and conectar.
    InstalacaoTeste inst;
    // Gathers each modal window it sees into vistos, answers questions from respostas, and lets
    // aoVer take over a window.
    RespondedorModal modais;

    // The fixtures are concatenated and extra runs after both, so it can add triggers. A failed
    // connection throws Erro before any window opens.
    explicit Ambiente(const QString& extra = {})
        : inst(teste::fixture(u"registros.sql"_s) + teste::fixture(u"vinculos.sql"_s) + extra) {
        app().criarModulos(inst.pastaPrograma());
        const ResultadoConexao r = app().dm().conectar();
        if (!r.conectado)
            throw Erro(u"Sem conexão: "_s + r.detalhe);
    }
    // Every Ambiente uses the one Aplicacao created in main.
    static Aplicacao& app() { return *Aplicacao::instancia(); }

    // The rows of a statement, each as its columns joined by "|".
    static QStringList linhas(const QString& comando) {
        Consulta c = app().dm().consultar(comando);
        QStringList r;
        // Rows are walked with primeiro/fim/proximo, and the columns come in the order campos()
        // lists them.
        for (c.primeiro(); !c.fim(); c.proximo()) {
            QStringList colunas;
            for (const QString& campo : c.campos())
                colunas << c.texto(campo);
            r << colunas.join(u'|');
        }
        return r;
    }
    // Returns one VELTA_VINCULO row by year, group, subgroup and breakdown, or an empty string
    // when there is none. Only the breakdown has its quotes doubled, so 9'9 is sent as 9''9.
    static QString link(const QString& grupo, const QString& sub, const QString& desd, const QString& ano = u"2018"_s) {
        const QStringList l = linhas(u"SELECT VINCULO_TCE, DESCRICAO, FINALIDADE, TIPO, TCE, BALCO_TCE, BALCO82111, "
                                     u"BALCO82112, BALCO82113, BALCO82114 FROM VELTA_VINCULO WHERE ANO = '"_s +
                                     ano + u"' AND GRUPO = '"_s + grupo + u"' AND SUBGRUPO = '"_s + sub +
                                     u"' AND DESDOBRO = '"_s + QString(desd).replace(u"'"_s, u"''"_s) + u"'"_s);
        return l.isEmpty() ? QString() : l.first();
    }

    // Answers the next modal window of class T with `f` (which must close it).
    template <typename T> void quandoAbrir(std::function<void(T*)> f) {
        // Replaces any earlier handler. Windows of other classes are not claimed (false), so the
        // responder deals with them as usual.
        modais.aoVer = [f](QWidget* w) {
            if (auto* j = qobject_cast<T*>(w)) {
                f(j);
                return true;
            }
            return false;
        };
    }

    // Saves a screenshot under capturas next to the test binary, creating the folder first.
    static void capturar(QWidget* w, const QString& nome) {
        const QString pasta = QCoreApplication::applicationDirPath() + u"/capturas/"_s;
        QDir().mkpath(pasta);
        w->grab().save(pasta + nome);
    }
};

// A failing QVERIFY here returns only from this helper; the QtTest failure is still recorded for
// the test.
template <typename J> void mostrar(J& janela) {
    janela.show();
    janela.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
}

// A column of a grid's model, as shown.
QStringList coluna(const QAbstractItemModel* m, int c) {
    QStringList r;
    // Reads through the view's model, so the returned order is the one shown, after any sort.
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, c).data().toString();
    return r;
}

// Returns the first row whose column c shows texto, or -1, which selecionar then refuses.
int linhaCom(const QAbstractItemModel* m, int c, const QString& texto) {
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, c).data().toString() == texto)
            return i;
    return -1;
}

// Typed key by key; letters QTest cannot type (accents) arrive as one input.
void digitar(QWidget* w, const QString& texto) {
    // ASCII goes through real key events, so validators and key handlers see it. Other characters
    // are inserted directly into a QLineEdit and dropped for any other widget.
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClicks(w, QString(c));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->insert(QString(c));
    }
}

// Fails on a null or disabled button, naming it, or "nulo" when it is null.
void clicar(QAbstractButton* b) {
    QVERIFY2(b && b->isEnabled(), qPrintable(b ? b->objectName() : u"nulo"_s));
    QTest::mouseClick(b, Qt::LeftButton);
}

void selecionar(QTableView* grade, int linha) {
    QVERIFY(linha >= 0);
    // Both the current index and the selection move to the row.
    grade->setCurrentIndex(grade->model()->index(linha, 0));
    grade->selectRow(linha);
}

// Fourteen codes, the same count that CONPLA_TCE must still hold after every search.
const QString kTodasAsContas = u"1111 11111 4111 41121 41122 4113 42 7211 7211101 7211102 7211103 8211101 8211102 "
                               u"8211301"_s;

} // namespace

class TstVinculos : public QObject {
    Q_OBJECT

private slots:
    void localiza_procurar_data();
    void localiza_procurar();
    void localiza_faixaDoChamador();
    void localiza_saldos();
    void localiza_sinteticas();
    void empresas_listaOrdemELetra();
    void mapeamento();
    void mapeamento_recusado();
    void cadastro_camposVaziosEmOrdem();
    void cadastro_formato_data();
    void cadastro_formato();
    void cadastro_subgrupoEscolhido_data();
    void cadastro_subgrupoEscolhido();
    void cadastro_subgrupoNovoNaLista();
    void cadastro_inserirRelerExcluir();
    void cadastro_duplicado();
    void cadastro_doTribunal();
    void cadastro_exclusaoRecusada();
    void cadastro_contaPelaPesquisa();
    void classificar_data();
    void classificar();
    void classificar_recusaDesfazTudo();
    void subgrupo_confirmar_data();
    void subgrupo_confirmar();
    void subgrupo_protegidoPelosVinculos();
    void subgrupo_doTribunalEGrupo();
    void botoesDaJanelaPrincipal();
};

// ---------------------------------------------------------------------------------------
// The account search.

void TstVinculos::localiza_procurar_data() {
    // The first four columns are the filters to apply; contas holds the expected codes joined by
    // spaces, and an empty value means no rows.
    QTest::addColumn<QString>("sistema");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("detalhe");
    QTest::addColumn<QString>("contas");
    // Code "41" matches every account starting with it.
    QTest::newRow("código 4 1") << "" << "" << "41" << "" << "4111 41121 41122 4113";
    // A semicolon separates terms: the first must start the description and the others may appear
    // anywhere in it.
    QTest::newRow("começa e contém") << "" << "receita;iptu" << "" << "" << "41121 41122";
    QTest::newRow("apóstrofo") << "" << "caixa;d'água" << "" << "" << "11111";
    // "d'água" alone finds nothing because no description starts with it.
    QTest::newRow("só o início") << "" << "d'água" << "" << "" << "";
    // Texts shaped to close the SQL statement or comment out the rest find nothing and leave the
    // chart untouched.
    QTest::newRow("texto que fecharia o comando") << "" << "x') OR (1=1" << "" << "" << "";
    QTest::newRow("comentário") << "" << "';--" << "" << "" << "";
    // A character the database charset lacks finds nothing, and no error window opens.
    QTest::newRow("letra que o banco não guarda") << "" << "caixa;dΩ" << "" << "" << "";
    QTest::newRow("sistema com vazios e nulos") << "O" << "" << "" << "" << "4111 41121 41122 4113";
    QTest::newRow("detalhamento") << "" << "" << "" << "FR" << "7211101 7211102";
    // Every filter applies at once.
    QTest::newRow("tudo junto") << "C" << "disponibilidade" << "72111" << "FR" << "7211101 7211102";
}

void TstVinculos::localiza_procurar() {
    QFETCH(QString, sistema);
    QFETCH(QString, descricao);
    QFETCH(QString, codigo);
    QFETCH(QString, detalhe);
    QFETCH(QString, contas);
    Ambiente a;
    TFrmLocalizaPCASP janela(a.app());
    mostrar(janela);
    QCOMPARE(janela.windowTitle(), u"Pesquisar Conta do Plano"_s);
    // Before any search, the window lists the whole chart.
    QCOMPARE(coluna(janela.grade()->model(), 0).join(u' '), kTodasAsContas);
    // A system is searched as soon as it is chosen; then the fields, then "Procurar" (or
    // Enter in the code field).
    if (!sistema.isEmpty())
        janela.cbsistema()->setCurrentIndex(janela.cbsistema()->findText(sistema));
    // The detail combo is filled after it gains focus, so the test waits until the entry appears
    // beyond index 0 before choosing it.
    if (!detalhe.isEmpty()) {
        janela.dbcorrente()->setFocus();
        QTRY_VERIFY(janela.dbcorrente()->findText(detalhe) > 0);
        janela.dbcorrente()->setCurrentIndex(janela.dbcorrente()->findText(detalhe));
    }
    digitar(janela.Editnome(), descricao);
    // Enter in the code field searches and moves focus to the grid; the wait confirms that the
    // search ran.
    if (!codigo.isEmpty()) {
        janela.editcodigo()->setFocus();
        digitar(janela.editcodigo(), codigo);
        QTest::keyClick(janela.editcodigo(), Qt::Key_Return);
        QTRY_VERIFY(janela.grade()->hasFocus());
    } else {
        clicar(janela.btnProcura());
    }
    QCOMPARE(coluna(janela.grade()->model(), 0).join(u' '), contas);
    // After a search the code field holds nothing but its dots.
    QCOMPARE(janela.editcodigo()->text().remove(u'.'), QString());
    QCOMPARE(a.modais.vistos, QStringList());
    QCOMPARE(a.linhas(u"SELECT COUNT(*) FROM CONPLA_TCE"_s), QStringList{u"14"_s});
}

// A caller's range survives new searches until the user-created box is ticked and cleared.
void TstVinculos::localiza_faixaDoChamador() {
    Ambiente a;
    TFrmLocalizaPCASP janela(a.app());
    // The range "82111" and the search are set before the window is shown, so the first list is
    // already filtered.
    janela.definirFaixa(u"82111"_s);
    janela.setTag(2);
    janela.procurar();
    mostrar(janela);
    QAbstractItemModel* m = janela.grade()->model();
    QCOMPARE(coluna(m, 0).join(u' '), u"8211101 8211102"_s);
    // A description search stays inside the range.
    digitar(janela.Editnome(), u"execução"_s);
    clicar(janela.btnProcura());
    QCOMPARE(coluna(m, 0).join(u' '), u"8211101 8211102"_s);
    janela.Editnome()->clear();
    // Code 4 lies outside the range, so the grid empties.
    digitar(janela.editcodigo(), u"4"_s);
    clicar(janela.btnProcura());
    QCOMPARE(coluna(m, 0), QStringList());
    // The last search cleared the code field, so this click searches the range alone again.
    clicar(janela.btnProcura());
    QCOMPARE(coluna(m, 0).join(u' '), u"8211101 8211102"_s);
    // Ticking chusuario lists only 11111 and 8211101 and ignores the range.
    janela.chusuario()->setChecked(true);
    QCOMPARE(coluna(m, 0).join(u' '), u"11111 8211101"_s);
    // Unticking drops the range for good, as the next search confirms.
    janela.chusuario()->setChecked(false);
    QCOMPARE(coluna(m, 0).join(u' '), kTodasAsContas);
    clicar(janela.btnProcura());
    QCOMPARE(coluna(m, 0).join(u' '), kTodasAsContas);
    // The memo shows what the current account is for.
    selecionar(janela.grade(), linhaCom(m, 0, u"41121"_s));
    QCOMPARE(janela.funcao()->toPlainText(), u"Receita do imposto predial"_s);
}

// Balances of all entities, of one, and of one chosen after an unknown number.
void TstVinculos::localiza_saldos() {
    Ambiente a;
    TFrmLocalizaPCASP janela(a.app());
    janela.setTag(2);
    mostrar(janela);
    QAbstractItemModel* m = janela.grade()->model();
    // Takes balance column 7 for five chosen accounts and joins them with "|"; an empty entry is a
    // blank cell.
    auto saldos = [m] {
        QStringList r;
        for (const char16_t* conta : {u"11111", u"41121", u"7211101", u"42", u"1111"})
            r << m->index(linhaCom(m, 0, QString::fromUtf16(conta)), 7).data().toString();
        return r.join(u'|');
    };
    // Both ways, debits only, credits only, none, a synthetic account.
    QCOMPARE(saldos(), u"1.180,00|100,00|-50,25||"_s);
    // Balances use a dot for thousands and a comma for decimals.
    QCOMPARE(m->headerData(7, Qt::Horizontal).toString(), u"Saldo"_s);

    janela.editempresa()->setFocus();
    digitar(janela.editempresa(), u"1"_s);
    QTest::keyClick(janela.editempresa(), Qt::Key_Return); // searches and leaves the field
    // With entity 1 alone, 11111 drops from 1.180,00 to 180,00, so the other 1.000,00 belongs
    // elsewhere, as entity 2 shows at 782.
    QCOMPARE(saldos(), u"180,00|100,00|-50,25||"_s);
    QCOMPARE(a.modais.vistos, QStringList());

    // Letters cannot be typed; an unknown number opens the entity search, whose choice stays.
    janela.editempresa()->setFocus();
    janela.editempresa()->clear();
    digitar(janela.editempresa(), u"x';9"_s);
    // Only digits are accepted, so "x';9" leaves just "9".
    QCOMPARE(janela.editempresa()->text(), u"9"_s);
    // Entity 9 is unknown, so leaving the field opens the entity search; the handler picks entity
    // 2 and confirms.
    a.quandoAbrir<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* p) {
        p->irParaLinha(linhaCom(p->grade()->model(), 0, u"2"_s));
        p->confirmar();
    });
    // Leaving the field starts the lookup, and QTRY waits for the modal search to close.
    janela.grade()->setFocus();
    QTRY_COMPARE(janela.editempresa()->text(), u"2"_s);
    QCOMPARE(saldos(), u"1.000,00||||"_s);
    janela.activateWindow(); // the person comes back to the window
    QVERIFY(QTest::qWaitForWindowActive(&janela));

    // Emptied: every entity again.
    janela.editempresa()->setFocus();
    janela.editempresa()->clear();
    janela.grade()->setFocus();
    QCOMPARE(saldos(), u"1.180,00|100,00|-50,25||"_s);
}

void TstVinculos::localiza_sinteticas() {
    Ambiente a;
    TFrmLocalizaPCASP janela(a.app());
    janela.setTag(2);
    // A fixed size keeps every checked row on screen when the viewport is grabbed.
    janela.resize(1100, 640);
    mostrar(janela);
    QAbstractItemModel* m = janela.grade()->model();
    selecionar(janela.grade(), linhaCom(m, 0, u"41121"_s));
    // One grab is taken after selecting 41121, so every sampled colour reflects that selection.
    const QImage imagem = janela.grade()->viewport()->grab().toImage();
    auto fundo = [&](const QString& conta) {
        const QRect r = janela.grade()->visualRect(m->index(linhaCom(m, 0, conta), 0));
        // Samples the pixel two in from the left edge of column 0, at the row's vertical centre.
        return QColor(imagem.pixel(r.left() + 2, r.center().y()));
    };
    QCOMPARE(fundo(u"4111"_s), QColor(0xEC, 0xEC, 0xD9));  // synthetic
    QCOMPARE(fundo(u"41121"_s), QColor(0x80, 0x40, 0x00)); // selected
    QVERIFY(fundo(u"41122"_s) != QColor(0xEC, 0xEC, 0xD9));
    // Red letters on the synthetic row.
    const QRect r = janela.grade()->visualRect(m->index(linhaCom(m, 0, u"4111"_s), 2));
    bool vermelho = false;
    for (int x = r.left(); x < r.right() && !vermelho; ++x)
        for (int y = r.top(); y < r.bottom() && !vermelho; ++y) {
            const QColor c(imagem.pixel(x, y));
            vermelho = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    QVERIFY(vermelho);
    a.capturar(&janela, u"localiza_pcasp.png"_s);
}

void TstVinculos::empresas_listaOrdemELetra() {
    Ambiente a;
    TFrmPesquisaEmpresa janela(a.app());
    mostrar(janela);
    QCOMPARE(janela.windowTitle(), u"Pesquisa de Empresas"_s);
    QAbstractItemModel* m = janela.grade()->model();
    // Entities with allocations only, by name.
    QCOMPARE(coluna(m, 1), (QStringList{u"CÂMARA MUNICIPAL"_s, u"INSTITUTO DE PREVIDÊNCIA"_s,
                                        u"PREFEITURA MUNICIPAL DE SÃO JOÃO"_s}));
    QHeaderView* h = janela.grade()->horizontalHeader();
    // Clicks 5 pixels into the first header section to sort by code.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(coluna(m, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // Sorting leaves the first row current.
    QCOMPARE(janela.linhaAtual(), 0);
    QTest::keyClick(janela.grade(), Qt::Key_I);
    QCOMPARE(coluna(m, 1).first(), u"CÂMARA MUNICIPAL"_s); // ordered by name again
    QCOMPARE(m->index(janela.linhaAtual(), 1).data().toString(), u"INSTITUTO DE PREVIDÊNCIA"_s);
    // Enter accepts the dialog, and empresa() gives the code of the current row.
    QTest::keyClick(janela.grade(), Qt::Key_Return);
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(janela.empresa(), u"2"_s);
}

// ---------------------------------------------------------------------------------------
// The mapping of resource codes.

void TstVinculos::mapeamento() {
    Ambiente a;
    TFrmVinculo janela(a.app());
    mostrar(janela);
    QCOMPARE(janela.findChild<QLabel*>(u"PnTitulo"_s)->text(),
             u"   Classificação do Vínculo do TCE com o Vínculo do VORN"_s);
    // The mapping window shows only its exit button; insert and confirm are hidden.
    QVERIFY(janela.botao(u"BtnSair"_s)->isVisible());
    QVERIFY(!janela.botao(u"BtnInserir"_s)->isVisible());
    QVERIFY(!janela.botao(u"BtnOk"_s)->isVisible());
    QAbstractItemModel* m = janela.grade()->model();
    // The code no allocation or bank account uses is not there.
    QCOMPARE(coluna(m, 1), (QStringList{u"001"_s, u"020"_s, u"040"_s}));
    // The header names the F2 key that opens the link list.
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), u"Vinculo TCE [F2]"_s);
    // Snapshot used to prove that the refused choice wrote nothing.
    const QStringList antes = a.linhas(u"SELECT * FROM VINCODIGO ORDER BY VINCODIGO"_s);

    // "XXX" is refused and the code keeps its link.
    selecionar(janela.grade(), 0);
    QStringList oferecidos;
    QString rodape;
    // Records the offered links and the footer, saves a screenshot, then picks 008001XXX, which
    // the window must refuse.
    a.quandoAbrir<TFrmListaVinculo>([&](TFrmListaVinculo* l) {
        oferecidos = coluna(l->grade()->model(), 0);
        rodape = l->rodapeCodigo()->text();
        Ambiente::capturar(l, u"lista_vinculo.png"_s);
        l->irParaLinha(linhaCom(l->grade()->model(), 0, u"008001XXX"_s));
        l->confirmar();
    });
    // F2 on row 0 opens the list for code 001.
    QTest::keyClick(janela.grade(), Qt::Key_F2);
    // Sorted before comparing, because the list puts the current link first.
    oferecidos.sort();
    // Only the exercise's links; the current one offered first.
    QCOMPARE(oferecidos, (QStringList{u"001000000"_s, u"0010009'9"_s, u"002000000"_s, u"008001001"_s,
                                      u"008001XXX"_s}));
    QCOMPARE(rodape, u"1001 - RECURSOS ORDINÁRIOS"_s);
    QCOMPARE(a.modais.vistos,
             QStringList{u"DUD-UV | Não é permitido a utilização de vinculo com desdobro 'XXX', efetue o "
                         u"desdobramento do mesmo!!!"_s});
    QCOMPARE(a.linhas(u"SELECT * FROM VINCODIGO ORDER BY VINCODIGO"_s), antes);

    // A choice is stored at once, in VINCULO_TCE of that code alone.
    a.modais.limpar();
    // The list must open on the current link, 001000000; picking 002000000 is stored with no
    // message.
    a.quandoAbrir<TFrmListaVinculo>([](TFrmListaVinculo* l) {
        QCOMPARE(l->grade()->model()->index(l->linhaAtual(), 0).data().toString(), u"001000000"_s);
        l->irParaLinha(linhaCom(l->grade()->model(), 0, u"002000000"_s));
        l->confirmar();
    });
    QTest::keyClick(janela.grade(), Qt::Key_F2);
    QCOMPARE(a.modais.vistos, QStringList());
    // Only row 0's link changes, so the expected rows are the snapshot with that single value
    // replaced.
    QStringList esperado = antes;
    esperado[0].replace(u"001000000"_s, u"002000000"_s);
    QCOMPARE(a.linhas(u"SELECT * FROM VINCODIGO ORDER BY VINCODIGO"_s), esperado);
    // The grid shows the new link and keeps row 0 current.
    QCOMPARE(m->index(0, 3).data().toString(), u"002000000"_s);
    QCOMPARE(janela.grade()->currentIndex().row(), 0);
    Ambiente::capturar(&janela, u"vinculo.png"_s);

    // Cancelling the list changes nothing.
    a.quandoAbrir<TFrmListaVinculo>([](TFrmListaVinculo* l) { l->reject(); });
    selecionar(janela.grade(), 1);
    QTest::keyClick(janela.grade(), Qt::Key_F2);
    QCOMPARE(a.linhas(u"SELECT * FROM VINCODIGO ORDER BY VINCODIGO"_s), esperado);
}

// A refused save: the translator's message, and the grid shows the stored link again.
void TstVinculos::mapeamento_recusado() {
    // The trigger refuses every update of VINCODIGO, so any saved choice fails in the database.
    Ambiente a(u"CREATE EXCEPTION E_TRAVA 'Código travado pela contabilidade';\n"
               u"SET TERM ^ ;\n"
               u"CREATE TRIGGER VINCODIGO_TRAVA FOR VINCODIGO BEFORE UPDATE AS BEGIN EXCEPTION E_TRAVA; END^\n"
               u"SET TERM ; ^\nCOMMIT;"_s);
    TFrmVinculo janela(a.app());
    mostrar(janela);
    selecionar(janela.grade(), 2);
    a.quandoAbrir<TFrmListaVinculo>([](TFrmListaVinculo* l) {
        l->irParaLinha(linhaCom(l->grade()->model(), 0, u"008001001"_s));
        l->confirmar();
    });
    QTest::keyClick(janela.grade(), Qt::Key_F2);
    // Exactly one message, from the translator, carrying the trigger's exception text.
    QCOMPARE(a.modais.vistos.size(), 1);
    QVERIFY2(a.modais.vistos.first().startsWith(u"Erro | Ocorreram Problemas...\n"_s) &&
                 a.modais.vistos.first().contains(u"Código travado pela contabilidade"_s),
             qPrintable(a.modais.vistos.first()));
    // Row 2, code 040, still shows and stores its old link, 004000000.
    QCOMPARE(janela.grade()->model()->index(2, 3).data().toString(), u"004000000"_s);
    QCOMPARE(a.linhas(u"SELECT VINCULO_TCE FROM VINCODIGO WHERE VINCODIGO = '040'"_s), QStringList{u"004000000"_s});
}

// ---------------------------------------------------------------------------------------
// The link catalogue.

void TstVinculos::cadastro_camposVaziosEmOrdem() {
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    QCOMPARE(janela.findChild<QLabel*>(u"PnTitulo"_s)->text(), u"   Cadastro de Vínculos do DUD-UV"_s);
    // Every exercise is listed.
    QCOMPARE(janela.grade()->model()->rowCount(), 6);
    // Insert puts focus on the group field first.
    clicar(janela.botao(u"BtnInserir"_s));
    QCOMPARE(janela.focusWidget(), janela.EdtGrupo());
    struct Passo {
        QWidget* campo;
        QString valor;
        QString mensagem;
    };
    // Fields are checked in this order. Each Ok reports the first field still empty and focuses
    // it, and the loop then fills that field and moves on.
    const QList<Passo> passos{
        {janela.EdtGrupo(), u"0080"_s, u"Campo \"Grupo\" não pode ser vazio!!!"_s},
        {janela.EdtSubGrupo(), u"01"_s, u"Campo \"SubGrupo\" não pode ser vazio!!!"_s},
        {janela.EdtDesdobro(), u"002"_s, u"Campo \"Desdobro\" não pode ser vazio!!!"_s},
        {janela.EdtDescricao(), u"CONVÊNIO DA ESCOLA"_s, u"Campo \"Descrição\" não pode ser vazio!!!"_s},
        {janela.CbTipo(), u"1 - Federal"_s, u"Campo \"Tipo\" não pode ser vazio!!!"_s},
    };
    janela.EdtDescricao()->setText(u"   "_s); // blanks are empty
    for (const Passo& p : passos) {
        a.modais.limpar();
        clicar(janela.botao(u"BtnOk"_s));
        QCOMPARE(a.modais.vistos, QStringList{u"Atenção | "_s + p.mensagem});
        QCOMPARE(janela.focusWidget(), p.campo);
        QVERIFY(janela.emEdicao());
        // Nothing is written while any field is refused, so the six rows stay.
        QCOMPARE(a.linhas(u"SELECT COUNT(*) FROM VELTA_VINCULO"_s), QStringList{u"6"_s});
        // Line edits get text; the type combo is set by its shown text.
        if (auto* e = qobject_cast<QLineEdit*>(p.campo))
            e->setText(p.valor);
        else
            janela.CbTipo()->setCurrentText(p.valor);
    }
    a.modais.limpar();
    clicar(janela.botao(u"BtnOk"_s));
    QCOMPARE(a.modais.vistos, QStringList());
    QVERIFY(!janela.emEdicao());
    // The stored code is 0080 + 01 + 002 = 008001002. TCE is N, and the purpose and accounts are
    // empty.
    QCOMPARE(a.link(u"0080"_s, u"01"_s, u"002"_s), u"008001002|CONVÊNIO DA ESCOLA||1 - Federal|N|||||"_s);
}

void TstVinculos::cadastro_formato_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("subgrupo");
    QTest::addColumn<QString>("desdobro");
    QTest::addColumn<QString>("mensagem");
    // campo is the objectName of the widget that must hold focus after the refusal.
    QTest::addColumn<QString>("campo");
    QTest::newRow("grupo curto") << "80" << "01" << "002" << "Campo \"Grupo\" deve ter 4 dígitos!!!" << "EdtGrupo";
    QTest::newRow("grupo com letra") << "00A0" << "01" << "002" << "Campo \"Grupo\" deve ter 4 dígitos!!!"
                                     << "EdtGrupo";
    QTest::newRow("subgrupo curto") << "0080" << "1" << "002" << "Campo \"SubGrupo\" deve ter 2 dígitos!!!"
                                    << "EdtSubGrupo";
    // "xx" is refused as a subgroup that is not allowed, not for its length.
    QTest::newRow("XX digitado") << "0080" << "xx" << "002"
                                 << "SubGrupo não Permitido!!!\nCrie um novo Subgrupo para o Grupo selecionado!!!"
                                 << "EdtSubGrupo";
    QTest::newRow("desdobro 1") << "0080" << "01" << "1" << "Campo \"Desdobro\" deve ter 3 dígitos!!!"
                                << "EdtDesdobro";
    QTest::newRow("desdobro A1") << "0080" << "01" << "A1" << "Campo \"Desdobro\" deve ter 3 dígitos!!!"
                                 << "EdtDesdobro";
    // XXX has three characters but is still refused by the digit check.
    QTest::newRow("desdobro XXX") << "0080" << "01" << "XXX" << "Campo \"Desdobro\" deve ter 3 dígitos!!!"
                                  << "EdtDesdobro";
    // A well-shaped pair missing from the subgroup table is refused, as is any subgroup of a group
    // that has none.
    QTest::newRow("par desconhecido") << "0080" << "09" << "002" << "SubGrupo não cadastrado!!!" << "EdtSubGrupo";
    QTest::newRow("grupo sem subgrupos") << "0070" << "00" << "002" << "SubGrupo não cadastrado!!!"
                                         << "EdtSubGrupo";
    // Subgroup 02 exists but may not be broken down.
    QTest::newRow("DESDOBRA N digitado") << "0080" << "02" << "002"
                                         << "Não é Permitido Desdobrar este Grupo/Subgrupo!!!" << "EdtSubGrupo";
}

// Codes of the wrong shape or of an unusable subgroup are refused before anything is written.
void TstVinculos::cadastro_formato() {
    QFETCH(QString, grupo);
    QFETCH(QString, subgrupo);
    QFETCH(QString, desdobro);
    QFETCH(QString, mensagem);
    QFETCH(QString, campo);
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    clicar(janela.botao(u"BtnInserir"_s));
    digitar(janela.EdtGrupo(), grupo);
    digitar(janela.EdtSubGrupo(), subgrupo);
    digitar(janela.EdtDesdobro(), desdobro);
    digitar(janela.EdtDescricao(), u"NOVO"_s);
    // A type is chosen so that the only field refused is the one each row breaks.
    janela.CbTipo()->setCurrentIndex(3);
    clicar(janela.botao(u"BtnOk"_s));
    QCOMPARE(a.modais.vistos, QStringList{u"Atenção | "_s + mensagem});
    // focusWidget may be null, which is compared as an empty name.
    QCOMPARE(janela.focusWidget() ? janela.focusWidget()->objectName() : QString(), campo);
    QVERIFY(janela.emEdicao());
    // Six rows remain, so every refusal happens before any write.
    QCOMPARE(a.linhas(u"SELECT COUNT(*) FROM VELTA_VINCULO"_s), QStringList{u"6"_s});
}

void TstVinculos::cadastro_subgrupoEscolhido_data() {
    QTest::addColumn<QString>("subgrupo");
    QTest::addColumn<QString>("mensagem");
    // Choosing XX or a subgroup that cannot be broken down is refused and leaves both code fields
    // empty.
    QTest::newRow("XX") << "XX" << "Atenção | SubGrupo não Permitido!!!\nCrie um novo Subgrupo para o Grupo selecionado!!!";
    QTest::newRow("DESDOBRA N") << "02" << "Atenção | Não é Permitido Desdobrar este Grupo/Subgrupo!!!";
    // Accepting 01 fills both the group and subgroup fields.
    QTest::newRow("aceito") << "01" << "";
}

void TstVinculos::cadastro_subgrupoEscolhido() {
    QFETCH(QString, subgrupo);
    QFETCH(QString, mensagem);
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    QVERIFY(!janela.BtnSubGrupo()->isEnabled()); // only while editing
    clicar(janela.botao(u"BtnInserir"_s));
    // Looks for the row with group 0080 and the wanted subgroup; if none matches, the current row
    // is confirmed.
    a.quandoAbrir<TFrmLocSubGrupo>([subgrupo](TFrmLocSubGrupo* l) {
        QCOMPARE(l->findChild<QLabel*>(u"PnTitulo"_s)->text(), u"   Localiza SubGrupo"_s);
        QAbstractItemModel* m = l->grade()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data() == u"0080"_s && m->index(i, 1).data() == subgrupo)
                l->irParaLinha(i);
        l->confirmar();
    });
    clicar(janela.BtnSubGrupo());
    QCOMPARE(a.modais.vistos, mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    QCOMPARE(janela.EdtGrupo()->text(), mensagem.isEmpty() ? u"0080"_s : QString());
    QCOMPARE(janela.EdtSubGrupo()->text(), mensagem.isEmpty() ? subgrupo : QString());
}

// "Novo" in the subgroup list registers a subgroup; the list, read again, offers it.
void TstVinculos::cadastro_subgrupoNovoNaLista() {
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    clicar(janela.botao(u"BtnInserir"_s));
    // etapa: 0 the list is seen first, 1 Novo was clicked, 2 the subgroup was saved, 3 the save
    // was refused.
    int etapa = 0;
    a.modais.aoVer = [&](QWidget* w) {
        if (auto* cadastro = qobject_cast<TFrmCadSubGrupo*>(w)) {
            clicar(cadastro->botao(u"BtnInserir"_s));
            digitar(cadastro->EdtGrupo(), u"0080"_s);
            digitar(cadastro->EdtSubGrupo(), u"03"_s);
            digitar(cadastro->EdtDescricao(), u"CONVÊNIOS MUNICIPAIS"_s);
            clicar(cadastro->botao(u"BtnOk"_s));
            // A register still in edit mode means the save was refused.
            etapa = cadastro->emEdicao() ? 3 : 2;
            // The register is closed after Ok; a row already saved stays.
            cadastro->reject();
            return true;
        }
        auto* lista = qobject_cast<TFrmLocSubGrupo*>(w);
        if (!lista)
            return false;
        if (etapa == 0) {
            // Clicked from the event loop, so the register's own loop is not nested in here.
            etapa = 1;
            QTimer::singleShot(0, lista->findChild<QPushButton*>(u"BtnNovo"_s), &QPushButton::click);
        } else if (etapa == 2) {
            QAbstractItemModel* m = lista->grade()->model();
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->index(i, 0).data() == u"0080"_s && m->index(i, 1).data() == u"03"_s)
                    lista->irParaLinha(i);
            lista->confirmar();
        } else if (etapa == 3) {
            lista->reject();
        }
        return true;
    };
    clicar(janela.BtnSubGrupo());
    // Step 2 proves that the save succeeded and the list was answered.
    QCOMPARE(etapa, 2);
    QCOMPARE(a.modais.vistos, QStringList());
    QCOMPARE(janela.EdtGrupo()->text(), u"0080"_s);
    QCOMPARE(janela.EdtSubGrupo()->text(), u"03"_s);
    // A new subgroup is stored with TCE N and DESDOBRA S.
    QCOMPARE(a.linhas(u"SELECT DESCRICAO, TCE, DESDOBRA FROM VELTA_SUBGRUPO WHERE GRUPO = '0080' AND SUBGRUPO = '03'"_s),
             QStringList{u"CONVÊNIOS MUNICIPAIS|N|S"_s});
}

// A new link is written without its code; the database makes it and the grid shows it.
void TstVinculos::cadastro_inserirRelerExcluir() {
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    clicar(janela.botao(u"BtnInserir"_s));
    digitar(janela.EdtGrupo(), u"0080"_s);
    digitar(janela.EdtSubGrupo(), u"01"_s);
    digitar(janela.EdtDesdobro(), u"010"_s);
    // An apostrophe in the description must be stored as typed.
    digitar(janela.EdtDescricao(), u"CONVÊNIO D'ÁGUA"_s);
    janela.CbTipo()->setCurrentIndex(2);
    // The first account field ends up in BALCO_TCE, the sixth column of link().
    digitar(janela.EdtConta(0), u"7211102"_s);
    clicar(janela.botao(u"BtnOk"_s));
    QCOMPARE(a.modais.vistos, QStringList());
    QCOMPARE(a.link(u"0080"_s, u"01"_s, u"010"_s),
             u"008001010|CONVÊNIO D'ÁGUA||2 - Estadual|N|7211102||||"_s);
    QAbstractItemModel* m = janela.grade()->model();
    // The grid's current row is the new link, shown with the code the database made.
    QCOMPARE(m->index(janela.grade()->currentIndex().row(), 0).data().toString(), u"008001010"_s);
    QCOMPARE(janela.EdtDescricao()->text(), u"CONVÊNIO D'ÁGUA"_s);
    Ambiente::capturar(&janela, u"cad_vinculo.png"_s);

    // A user's link: edited from its description, deleted after the question.
    clicar(janela.botao(u"BtnAlterar"_s));
    QCOMPARE(janela.focusWidget(), janela.EdtDescricao());
    QVERIFY(janela.EdtGrupo()->isEnabled());
    clicar(janela.botao(u"BtnCancel"_s));
    // Answers the deletion question with yes.
    a.modais.respostas = {true};
    clicar(janela.botao(u"BtnExcluir"_s));
    QCOMPARE(a.modais.vistos, QStringList{u"Aviso | Deseja realmente excluir o Registro?"_s});
    QCOMPARE(a.link(u"0080"_s, u"01"_s, u"010"_s), QString());
    // The grid is back to the six fixture rows.
    QCOMPARE(m->rowCount(), 6);
}

void TstVinculos::cadastro_duplicado() {
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    const QStringList antes = a.linhas(u"SELECT * FROM VELTA_VINCULO"_s);
    clicar(janela.botao(u"BtnInserir"_s));
    digitar(janela.EdtGrupo(), u"0080"_s);
    digitar(janela.EdtSubGrupo(), u"01"_s);
    // 0080/01/001 already exists in the fixture.
    digitar(janela.EdtDesdobro(), u"001"_s);
    digitar(janela.EdtDescricao(), u"OUTRA PONTE"_s);
    janela.CbTipo()->setCurrentIndex(1);
    clicar(janela.botao(u"BtnOk"_s));
    // Two messages: the translated key violation, then the window's save failure.
    QCOMPARE(a.modais.vistos.size(), 2);
    QVERIFY2(a.modais.vistos[0].startsWith(u"Erro | Atenção!!! \n\nViolação de Chave Primária! Registro já Existe"_s),
             qPrintable(a.modais.vistos[0]));
    QCOMPARE(a.modais.vistos[1], u"Erro | Erro ao Gravar o Registro!!!"_s);
    // Still there to correct.
    QVERIFY(janela.emEdicao());
    QCOMPARE(janela.EdtDescricao()->text(), u"OUTRA PONTE"_s);
    // The refused insert wrote nothing.
    QCOMPARE(a.linhas(u"SELECT * FROM VELTA_VINCULO"_s), antes);
    clicar(janela.botao(u"BtnCancel"_s));
    QVERIFY(!janela.emEdicao());
    QCOMPARE(a.linhas(u"SELECT * FROM VELTA_VINCULO"_s), antes);
}

// The audit court's link: only its sphere, purpose and accounts change; it cannot be deleted.
void TstVinculos::cadastro_doTribunal() {
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    QAbstractItemModel* m = janela.grade()->model();
    selecionar(janela.grade(), linhaCom(m, 0, u"002000000"_s));
    clicar(janela.botao(u"BtnAlterar"_s));
    // Alterar on a court link warns first, then opens editing with the code and description fields
    // disabled.
    QCOMPARE(a.modais.vistos, QStringList{u"Erro | Vínculo definido pelo DUD-UV!!!\nSó poderá ser alterado o Tipo, "
                                          u"Finalidade e Conta do Plano de Contas!"_s});
    for (QWidget* w : {static_cast<QWidget*>(janela.EdtGrupo()), static_cast<QWidget*>(janela.EdtSubGrupo()),
                       static_cast<QWidget*>(janela.EdtDesdobro()), static_cast<QWidget*>(janela.EdtDescricao()),
                       static_cast<QWidget*>(janela.BtnSubGrupo())})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(janela.focusWidget(), janela.CbTipo());
    QVERIFY(janela.EdtFinalidade()->isEnabled());
    // The account buttons stay usable, including the fifth.
    QVERIFY(janela.BtnConta(4)->isEnabled());
    janela.CbTipo()->setCurrentIndex(2);
    // A letter the database cannot hold is refused in Portuguese before anything is sent.
    janela.EdtFinalidade()->setText(u"Manutenção do ensino Ω"_s);
    a.modais.limpar();
    clicar(janela.botao(u"BtnOk"_s));
    // The refusal names the character, and the stored row stays as it was.
    QCOMPARE(a.modais.vistos, QStringList{u"Atenção | Campo \"Finalidade\" contém um caractere que o banco de dados "
                                          u"não aceita: \"Ω\"!!!"_s});
    QCOMPARE(janela.focusWidget(), janela.EdtFinalidade());
    QCOMPARE(a.link(u"0020"_s, u"00"_s, u"000"_s), u"002000000|EDUCAÇÃO|Ensino|1 - Federal|S|||||"_s);
    janela.EdtFinalidade()->setText(u"Manutenção do ensino"_s);
    // The second account field maps to BALCO82111, the seventh column of link().
    janela.EdtConta(1)->setText(u"8211101"_s);
    a.modais.limpar();
    clicar(janela.botao(u"BtnOk"_s));
    QCOMPARE(a.modais.vistos, QStringList());
    QCOMPARE(a.link(u"0020"_s, u"00"_s, u"000"_s), u"002000000|EDUCAÇÃO|Manutenção do ensino|2 - Estadual|S||8211101|||"_s);

    // Deleting a court link is refused, and the row remains.
    clicar(janela.botao(u"BtnExcluir"_s));
    QCOMPARE(a.modais.vistos, QStringList{u"Erro | Exclusão não permitida!!!\nVínculo definido pelo TCE!!!"_s});
    QVERIFY(!a.link(u"0020"_s, u"00"_s, u"000"_s).isEmpty());
}

void TstVinculos::cadastro_exclusaoRecusada() {
    // The trigger refuses every delete of VELTA_VINCULO.
    Ambiente a(u"CREATE EXCEPTION E_EM_USO 'Vínculo usado por um convênio';\n"
               u"SET TERM ^ ;\n"
               u"CREATE TRIGGER VELTA_VINCULO_USO FOR VELTA_VINCULO BEFORE DELETE AS BEGIN EXCEPTION E_EM_USO; END^\n"
               u"SET TERM ; ^\nCOMMIT;"_s);
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    const QStringList antes = a.linhas(u"SELECT * FROM VELTA_VINCULO"_s);
    selecionar(janela.grade(), linhaCom(janela.grade()->model(), 0, u"008001001"_s));
    a.modais.respostas = {true};
    clicar(janela.botao(u"BtnExcluir"_s));
    // Three messages: the confirmation question, the translated refusal and the window's failure.
    QCOMPARE(a.modais.vistos.size(), 3);
    QVERIFY2(a.modais.vistos[1].contains(u"Vínculo usado por um convênio"_s), qPrintable(a.modais.vistos[1]));
    QCOMPARE(a.modais.vistos[2], u"Erro | Erro ao Excluir o Registro!!!"_s);
    QCOMPARE(a.linhas(u"SELECT * FROM VELTA_VINCULO"_s), antes);
    QCOMPARE(janela.grade()->model()->rowCount(), 6);
}

// An account button opens the search on its range and takes the chosen code.
void TstVinculos::cadastro_contaPelaPesquisa() {
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    // Link 008001001 is put in edit mode before the account buttons are used.
    selecionar(janela.grade(), linhaCom(janela.grade()->model(), 0, u"008001001"_s));
    clicar(janela.botao(u"BtnAlterar"_s));
    QStringList listadas;
    QString titulo;
    // Records what the search lists and picks 8211102.
    a.quandoAbrir<TFrmLocalizaPCASP>([&](TFrmLocalizaPCASP* p) {
        listadas = coluna(p->grade()->model(), 0);
        titulo = p->findChild<QLabel*>(u"PnTitulo"_s)->text();
        p->irParaLinha(linhaCom(p->grade()->model(), 0, u"8211102"_s));
        p->confirmar();
    });
    clicar(janela.BtnConta(1));
    QCOMPARE(titulo, u"   LOCALIZA PLANO DE CONTAS"_s);
    // Only the accounts starting with 82111 are listed for the second button.
    QCOMPARE(listadas, (QStringList{u"8211101"_s, u"8211102"_s}));
    QCOMPARE(janela.EdtConta(1)->text(), u"8211102"_s);
    QCOMPARE(janela.focusWidget(), janela.EdtConta(1));
    // The other ranges.
    a.quandoAbrir<TFrmLocalizaPCASP>([&](TFrmLocalizaPCASP* p) {
        listadas = coluna(p->grade()->model(), 0);
        p->reject();
    });
    clicar(janela.BtnConta(0));
    // The first button lists the 7211 accounts, including the synthetic 7211 itself.
    QCOMPARE(listadas, (QStringList{u"7211"_s, u"7211101"_s, u"7211102"_s, u"7211103"_s}));
    clicar(janela.BtnConta(3));
    // The fourth button lists only 8211301. Because those searches were cancelled, the first field
    // stays empty.
    QCOMPARE(listadas, QStringList{u"8211301"_s});
    QCOMPARE(janela.EdtConta(0)->text(), QString());
    clicar(janela.botao(u"BtnOk"_s));
    // Ok stores the picked account in BALCO82111.
    QCOMPARE(a.link(u"0080"_s, u"01"_s, u"001"_s), u"008001001|CONVÊNIO DA PONTE|Ponte do rio|1 - Federal|N||8211102|||"_s);
}

void TstVinculos::classificar_data() {
    QTest::addColumn<bool>("sobrescrever");
    QTest::addColumn<QString>("ordinario");
    // BALCO_TCE: two matches, the lowest taken. 82111: filled, one match. 82112: filled, no
    // match. 82113: blank, only a synthetic account matches. 82114: blank, no match.
    QTest::newRow("sem sobrescrever") << false
                                      << "001000000|RECURSOS ORDINÁRIOS|Livre aplicação|3 - Municipal|S|7211101|OLD82111|"
                                         "OLD82112||";
    // Without overwrite, the filled 82111 and 82112 keep OLD82111 and OLD82112. With it, 82111
    // takes its match 8211101 and 82112, having none, is emptied.
    QTest::newRow("sobrescrevendo") << true
                                    << "001000000|RECURSOS ORDINÁRIOS|Livre aplicação|3 - Municipal|S|7211101|8211101|||";
}

void TstVinculos::classificar() {
    QFETCH(bool, sobrescrever);
    QFETCH(QString, ordinario);
    Ambiente a;
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    QVERIFY(janela.ChkSobrescrever()->isEnabled()); // beside its button, in the browse state
    janela.ChkSobrescrever()->setChecked(sobrescrever);
    // One click classifies every link and reports success.
    clicar(janela.BtnClassificar());
    QCOMPARE(a.modais.vistos, QStringList{u"Atenção | Classificação Efetuada com Sucesso!!!"_s});
    QCOMPARE(a.link(u"0010"_s, u"00"_s, u"000"_s), ordinario);
    // The breakdown with a quote finds its account.
    QCOMPARE(a.link(u"0010"_s, u"00"_s, u"9'9"_s), u"0010009'9|CÓDIGO COM APÓSTROFO||3 - Municipal|S|7211103||||"_s);
    QCOMPARE(a.link(u"0080"_s, u"01"_s, u"001"_s),
             u"008001001|CONVÊNIO DA PONTE|Ponte do rio|1 - Federal|N||8211102|||"_s);
    // The list shows what was stored.
    QAbstractItemModel* m = janela.grade()->model();
    // The grid's column 2 shows the BALCO_TCE just stored.
    QCOMPARE(m->index(linhaCom(m, 0, u"001000000"_s), 2).data().toString(), u"7211101"_s);
    QVERIFY(!janela.emEdicao());
}

// One row refused: no row of the classification is stored.
void TstVinculos::classificar_recusaDesfazTudo() {
    // Only the row with breakdown 9'9 (the quote is doubled inside the SQL) is refused. Every
    // other row updated by the classification must roll back with it.
    Ambiente a(u"CREATE EXCEPTION E_RECUSA 'Vínculo bloqueado';\n"
               u"SET TERM ^ ;\n"
               u"CREATE TRIGGER VELTA_VINCULO_RECUSA FOR VELTA_VINCULO BEFORE UPDATE AS BEGIN "
               u"IF (NEW.DESDOBRO = '9''9') THEN EXCEPTION E_RECUSA; END^\n"
               u"SET TERM ; ^\nCOMMIT;"_s);
    TFrmCadVinculo janela(a.app());
    mostrar(janela);
    // An ordered snapshot, so the comparison does not depend on the order the rows are returned
    // in.
    const QStringList antes = a.linhas(u"SELECT * FROM VELTA_VINCULO ORDER BY GRUPO, SUBGRUPO, DESDOBRO"_s);
    clicar(janela.BtnClassificar());
    // The translated refusal, then the window's save failure.
    QCOMPARE(a.modais.vistos.size(), 2);
    QVERIFY2(a.modais.vistos[0].contains(u"Vínculo bloqueado"_s), qPrintable(a.modais.vistos[0]));
    QCOMPARE(a.modais.vistos[1], u"Erro | Erro ao Gravar o Registro!!!"_s);
    QCOMPARE(a.linhas(u"SELECT * FROM VELTA_VINCULO ORDER BY GRUPO, SUBGRUPO, DESDOBRO"_s), antes);
    QVERIFY(!janela.emEdicao());
}

// ---------------------------------------------------------------------------------------
// Subgroups.

void TstVinculos::subgrupo_confirmar_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("subgrupo");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QStringList>("mensagens");
    QTest::newRow("grupo vazio") << "" << "03" << "X" << QStringList{u"Atenção | Campo \"Grupo\" não pode ser vazio!!!"_s};
    // A single space counts as empty.
    QTest::newRow("subgrupo vazio") << "0080" << " " << "X"
                                    << QStringList{u"Atenção | Campo \"SubGrupo\" não pode ser vazio!!!"_s};
    QTest::newRow("descrição vazia") << "0080" << "03" << ""
                                     << QStringList{u"Atenção | Campo \"Descrição\" não pode ser vazio!!!"_s};
    // An unknown group is refused before the group rule is checked.
    QTest::newRow("grupo desconhecido") << "0099" << "03" << "X" << QStringList{u"Atenção | Grupo não cadastrado!!!"_s};
    QTest::newRow("grupo que não desdobra") << "0070" << "03" << "X"
                                            << QStringList{u"Atenção | Não é permitido criar Subgrupo para este Grupo!!!"_s};
    QTest::newRow("letra que o banco não guarda")
        << "0080" << "03" << "CONVÊNIOS Ω"
        << QStringList{u"Atenção | Campo \"Descrição\" contém um caractere que o banco de dados não aceita: \"Ω\"!!!"_s};
    QTest::newRow("subgrupo com letra") << "0080" << "A3" << "X"
                                        << QStringList{u"Atenção | Campo \"SubGrupo\" deve ter 2 dígitos!!!"_s};
    // 0080/01 already exists, so the database refuses it and two messages follow.
    QTest::newRow("duplicado") << "0080" << "01" << "X"
                               << QStringList{u"Erro | Atenção!!! \n\nViolação de Chave Primária! Registro já Existe"_s,
                                              u"Erro | Erro ao Gravar o Registro!!!"_s};
    QTest::newRow("aceito") << "0080" << "03" << "CONVÊNIOS MUNICIPAIS" << QStringList{};
}

void TstVinculos::subgrupo_confirmar() {
    QFETCH(QString, grupo);
    QFETCH(QString, subgrupo);
    QFETCH(QString, descricao);
    QFETCH(QStringList, mensagens);
    Ambiente a;
    TFrmCadSubGrupo janela(a.app());
    mostrar(janela);
    const QStringList antes = a.linhas(u"SELECT * FROM VELTA_SUBGRUPO"_s);
    clicar(janela.botao(u"BtnInserir"_s));
    QCOMPARE(janela.focusWidget(), janela.EdtGrupo());
    digitar(janela.EdtGrupo(), grupo);
    digitar(janela.EdtSubGrupo(), subgrupo);
    digitar(janela.EdtDescricao(), descricao);
    clicar(janela.botao(u"BtnOk"_s));
    QCOMPARE(a.modais.vistos.size(), mensagens.size());
    // Compared by prefix, since the translated messages end with driver text.
    for (qsizetype i = 0; i < mensagens.size(); ++i)
        QVERIFY2(a.modais.vistos[i].startsWith(mensagens[i]), qPrintable(a.modais.vistos[i]));
    // With no message, the subgroup must be saved and the window out of edit mode; otherwise
    // nothing may change.
    if (mensagens.isEmpty()) {
        QVERIFY(!janela.emEdicao());
        QCOMPARE(a.linhas(u"SELECT DESCRICAO, TCE, DESDOBRA FROM VELTA_SUBGRUPO WHERE GRUPO = '0080' AND SUBGRUPO = '03'"_s),
                 QStringList{u"CONVÊNIOS MUNICIPAIS|N|S"_s});
    } else {
        QVERIFY(janela.emEdicao());
        QCOMPARE(a.linhas(u"SELECT * FROM VELTA_SUBGRUPO"_s), antes);
    }
}

// Links keep their subgroup: deleting or recoding it is refused by the database.
void TstVinculos::subgrupo_protegidoPelosVinculos() {
    Ambiente a;
    TFrmCadSubGrupo janela(a.app());
    mostrar(janela);
    const QStringList antes = a.linhas(u"SELECT * FROM VELTA_SUBGRUPO"_s);
    QAbstractItemModel* m = janela.grade()->model();
    // Finds the 0080/01 row, on which fixture links depend; selecionar fails if it is missing.
    int linha = -1;
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, 0).data() == u"0080"_s && m->index(i, 1).data() == u"01"_s)
            linha = i;
    selecionar(janela.grade(), linha);
    a.modais.respostas = {true};
    clicar(janela.botao(u"BtnExcluir"_s));
    // The confirmation question comes first. The foreign-key refusal ends with the constraint name
    // and its closing quote, and then the window's failure follows.
    QCOMPARE(a.modais.vistos.size(), 3);
    QVERIFY2(a.modais.vistos[1].startsWith(u"Erro | Atenção!!! \n\nExistem Registros que dependem do Registro"_s),
             qPrintable(a.modais.vistos[1]));
    QVERIFY(a.modais.vistos[1].endsWith(u"FK_VELTA_VINCULO_SUBGRUPO\""_s));
    QCOMPARE(a.modais.vistos[2], u"Erro | Erro ao Excluir o Registro!!!"_s);
    QCOMPARE(a.linhas(u"SELECT * FROM VELTA_SUBGRUPO"_s), antes);

    a.modais.limpar();
    // Recoding the subgroup to 05 is refused the same way, and the window stays in edit mode.
    clicar(janela.botao(u"BtnAlterar"_s));
    janela.EdtSubGrupo()->setText(u"05"_s);
    clicar(janela.botao(u"BtnOk"_s));
    QCOMPARE(a.modais.vistos.size(), 2);
    QVERIFY2(a.modais.vistos[0].startsWith(u"Erro | Atenção!!! \n\nExistem Registros que dependem"_s),
             qPrintable(a.modais.vistos[0]));
    QCOMPARE(a.modais.vistos[1], u"Erro | Erro ao Gravar o Registro!!!"_s);
    QVERIFY(janela.emEdicao());
    QCOMPARE(a.linhas(u"SELECT * FROM VELTA_SUBGRUPO"_s), antes);
}

void TstVinculos::subgrupo_doTribunalEGrupo() {
    Ambiente a;
    TFrmCadSubGrupo janela(a.app());
    mostrar(janela);
    QCOMPARE(janela.findChild<QLabel*>(u"PnTitulo"_s)->text(), u"   Cadastro de SubGrupo"_s);
    selecionar(janela.grade(), 0); // 0010 00, the audit court's
    // The court's subgroup refuses both editing and deletion, and no edit starts.
    clicar(janela.botao(u"BtnAlterar"_s));
    QCOMPARE(a.modais.vistos,
             QStringList{u"Erro | Desdobro não pode ser alterado, pois foi definido pelo DUD-UV!!!"_s});
    QVERIFY(!janela.emEdicao());
    a.modais.limpar();
    clicar(janela.botao(u"BtnExcluir"_s));
    QCOMPARE(a.modais.vistos, QStringList{u"Erro | Exclusão não permitida!!!\nSubGrupo definido pelo TCE!!!"_s});

    // The group search refuses a group that takes no subgroups and copies another.
    clicar(janela.botao(u"BtnInserir"_s));
    // Group 0070 is refused with a message; 0080 is accepted silently and copied into EdtGrupo.
    for (const auto& [grupo, mensagem] : {std::pair{u"0070"_s, u"Atenção | Não é permitido criar Subgrupo para este Grupo!!!"_s},
                                          std::pair{u"0080"_s, QString()}}) {
        a.modais.limpar();
        // grupo is copied into the handler as g, so the stored handler keeps its own text.
        a.quandoAbrir<TFrmLocGrupo>([g = grupo](TFrmLocGrupo* l) {
            l->irParaLinha(linhaCom(l->grade()->model(), 0, g));
            l->confirmar();
        });
        clicar(janela.BtnGrupo());
        QCOMPARE(a.modais.vistos, mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }
    QCOMPARE(janela.EdtGrupo()->text(), u"0080"_s);
}

void TstVinculos::botoesDaJanelaPrincipal() {
    Ambiente a;
    // The main window is built with the application's button bar.
    TFrmPrincipalZENTA2018 principal(a.app(), barraDeBotoes());
    principal.show();
    // Buttons are clicked only after conectado() becomes true.
    QVERIFY(QTest::qWaitFor([&] { return principal.conectado(); }));
    for (const auto& [botao, janela] : {std::pair{u"Vinculo TCE/TO"_s, u"duduv::parametros::TFrmVinculo"_s},
                                        std::pair{u"Cad. Vinculo"_s, u"duduv::parametros::TFrmCadVinculo"_s}}) {
        a.modais.limpar();
        QPushButton* b = principal.botao(botao);
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        // For these windows the responder records the class name, then the window title.
        QCOMPARE(a.modais.vistos, QStringList{janela + u" | DUD-UV (Vrs. 0.1.0.0)"_s});
    }
}

// A custom main creates the Aplicacao before any test runs, since Ambiente::app() reads
// Aplicacao::instancia().
int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    TstVinculos testes;
    return QTest::qExec(&testes, argc, argv);
}

#include "tst_vinculos.moc"
