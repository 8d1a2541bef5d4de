// The desktop program driven as a person would, offscreen, over real installations.
#include "app/aplicacao.h"
#include "app/formbase.h"
#include "app/gerador_janela.h"
#include "app/principal.h"
#include "app/rolante.h"
#include "params/barra.h"
#include "params/modeloconsulta.h"
#include "suporte/bancoteste.h"
#include "suporte/modais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;
using duduv::teste::InstalacaoTeste;
using duduv::teste::RespondedorModal;

namespace {

// The installation's SQL: the registry fixture followed by the execution fixture, run as one
// script; gerador_erroDeixaEntradasDesabilitadas appends statements to it.
QString base() {
    return teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s);
}

// One running program per test: a test installation, a responder that records each modal as 'title
// | text' and answers it, and the main window. Members are destroyed in reverse order, so the
// window goes before the responder and the installation it uses.
struct Programa {
    InstalacaoTeste inst;
    RespondedorModal modais;
    std::unique_ptr<TFrmPrincipalZENTA2018> principal;

    // The auxiliary files are installed before the optional removal of the settings file, so only
    // that file is missing; the modules are created on the program folder before the main window
    // is built with the application and the button bar. The 1280-pixel width is what the
    // side-panel check in principal_inicioESair computes from.
    explicit Programa(const QString& sql = base(), bool semVornIni = false) : inst(sql) {
        inst.instalarArquivosAuxiliares();
        if (semVornIni)
            QFile::remove(inst.pastaPrograma() + u"VORN.INI"_s);
        Aplicacao::instancia()->criarModulos(inst.pastaPrograma());
        principal =
            std::make_unique<TFrmPrincipalZENTA2018>(*Aplicacao::instancia(), parametros::barraDeBotoes());
        principal->resize(1280, 900);
        principal->show();
    }
    // Waits until the window reports a connection or an error dialog has been recorded, so a
    // failed connection ends the wait early; false only when neither happens before qWaitFor's
    // timeout.
    bool conectar() {
        return QTest::qWaitFor([&] { return principal->conectado() || modais.viu(u"Erro |"_s); });
    }
    // Returns null when there is no active MDI child or its widget is not a TFrmGerador.
    TFrmGerador* abrirGerador() {
        QTest::mouseClick(principal->botao(u"Gerador XML"_s), Qt::LeftButton);
        return qobject_cast<TFrmGerador*>(principal->filhaAtiva() ? principal->filhaAtiva()->widget()
                                                                  : nullptr);
    }
    // Screenshots go to a capturas folder beside the test executable, created on first use.
    void capturar(QWidget* w, const QString& nome) {
        const QString pasta = QCoreApplication::applicationDirPath() + u"/capturas/"_s;
        QDir().mkpath(pasta);
        w->grab().save(pasta + nome);
    }
};

// A small maintenance window on the base: the functions table in a grid and one field.
class JanelaFuncoes : public TFormBase {
public:
    // A maintenance window over TABFUNCAO: a grid whose model queries through the data module,
    // plus a code and a name field, object-named so tests can find them; registrarGrade hands the
    // grid to the base class.
    explicit JanelaFuncoes(Aplicacao& app) : TFormBase(app, u"Funções"_s) {
        auto* layout = new QVBoxLayout(conteudo());
        grade = new QTableView(conteudo());
        modelo = new parametros::ModeloConsulta(app.dm(),
                                                {{u"FUNCAO"_s, u"Função"_s}, {u"NOME"_s, u"Nome"_s}}, this);
        grade->setModel(modelo);
        codigo = new QLineEdit(conteudo());
        codigo->setObjectName(u"codigo"_s);
        nome = new QLineEdit(conteudo());
        nome->setObjectName(u"nome"_s);
        layout->addWidget(grade);
        layout->addWidget(codigo);
        layout->addWidget(nome);
        registrarGrade(grade);
        // Loads the rows once at construction, so the grid is filled and tabelaVazia is meaningful
        // before the first button press.
        descartar();
    }
    QTableView* grade;
    parametros::ModeloConsulta* modelo;
    QLineEdit* codigo;
    QLineEdit* nome;
    // Set by aoInserir and cleared by aoAlterar; gravar uses it to choose INSERT or UPDATE.
    bool novo = false;

protected:
    bool tabelaVazia() const override { return modelo->rowCount() == 0; }
    void aoInserir() override {
        novo = true;
        codigo->clear();
        nome->clear();
    }
    void aoAlterar() override {
        novo = false;
        // With no current index row() is -1, so Alterar falls back to the first row.
        const int linha = std::max(0, grade->currentIndex().row());
        codigo->setText(modelo->index(linha, 0).data().toString());
        nome->setText(modelo->index(linha, 1).data().toString());
    }
    // The UPDATE finds the row by the code field's text, loaded from the grid in aoAlterar.
    void gravar() override {
        if (novo)
            m_app.dm().executar(u"INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES (?, ?)"_s,
                                {codigo->text(), nome->text()});
        else
            m_app.dm().executar(u"UPDATE TABFUNCAO SET NOME = ? WHERE FUNCAO = ?"_s,
                                {nome->text(), codigo->text()});
    }
    // Deletes the current row by its code, or the first row when none is current.
    void apagar() override {
        const int linha = std::max(0, grade->currentIndex().row());
        m_app.dm().executar(u"DELETE FROM TABFUNCAO WHERE FUNCAO = ?"_s, {modelo->index(linha, 0).data()});
    }
    // Re-reads the table, so after a cancel, a save or a delete the grid shows what is stored.
    void descartar() override { modelo->consultar(u"SELECT FUNCAO, NOME FROM TABFUNCAO ORDER BY FUNCAO"_s); }
};

// The same window with its fields bound to the record and checked as typed: a code of two
// digits and a name.
class JanelaFuncoesValidada : public JanelaFuncoes {
public:
    // Binds each field to a record field with a rule that returns an empty string when valid and
    // the message otherwise: '7' and '771' fail the two-digit pattern and '77' passes; a name made
    // only of blanks fails after trimming.
    explicit JanelaFuncoesValidada(Aplicacao& app) : JanelaFuncoes(app) {
        vincular(codigo, u"FUNCAO"_s, [](const QVariant& v) {
            return QRegularExpression(u"^\\d{2}$"_s).match(v.toString()).hasMatch()
                       ? QString()
                       : u"Informe o código da função com dois dígitos."_s;
        });
        vincular(nome, u"NOME"_s, [](const QVariant& v) {
            return v.toString().trimmed().isEmpty() ? u"Informe o nome da função."_s : QString();
        });
    }
};

} // namespace

class TstJanelas : public QObject {
    Q_OBJECT

private slots:
    void principal_inicioESair();
    void principal_falhaDeConexao();
    void gerador_abrirDuasVezes();
    void gerador_verificacoesDeEntrada();
    void gerador_execucaoReal();
    void gerador_pacoteEHistorico();
    void gerador_verificarRemessa();
    void gerador_cancelar();
    void gerador_erroDeixaEntradasDesabilitadas();
    void gerador_entidadeSemCodigo();
    void logDeErros();
    void formBase_estadosEGravacao();
    void formBase_validacaoAoDigitar();
    void formBase_regrasPorTipoDeControle_data();
    void formBase_regrasPorTipoDeControle();
    void gerador_fecharDuranteAExecucao_data();
    void gerador_fecharDuranteAExecucao();
    void gerador_entidadeLembradaInexistente();
    void gerador_enterEIcone();
    void gerador_dialogoDePasta();
    void programa_emPortugues();
    void gerador_logQueNaoSeGrava();
};

// Checks the status texts and title after connecting, that every bar button is present and
// enabled, the side-panel width, and the two-step exit.
void TstJanelas::principal_inicioESair() {
    Programa p;
    QVERIFY(p.conectar());
    QCOMPARE(p.principal->textoVersao(), u"Vrs: 0.1.0.0"_s);
    QCOMPARE(p.principal->textoExercicio(), u"Ex: 2018"_s);
    QCOMPARE(p.principal->textoCliente(), u"MUNICIPIO DE TESTE"_s);
    QVERIFY(p.principal->windowTitle().startsWith(u"VORN 8.0 - MÓDULO DUD-UV - Atualizado dia "_s));
    QVERIFY(p.principal->windowTitle().endsWith(u" - Versão: 0.1.0.0"_s));
    // Every button of the bar has its window.
    for (const char16_t* nome : {u"Gerador XML", u"Log de Erros", u"Publ. RGF/RREO", u"Tipo Unid.Orçam.",
                                 u"Tipo Conta Banc.", u"Vinculo TCE/TO", u"Cad. Vinculo", u"Tipo Ficha Extra",
                                 u"Receitas Deduç.", u"Org/Unid. Receitas", u"Configurações", u"Liquidação TCE"}) {
        QPushButton* b = p.principal->botao(QString::fromUtf16(nome));
        // QVERIFY2 names the button, so a missing or disabled one is reported by its label.
        QVERIFY2(b && b->isEnabled(), qPrintable(QString::fromUtf16(nome)));
    }
    // The side panels share what exceeds 1024 pixels.
    QCOMPARE(p.principal->findChild<QWidget*>(u"PnEsquerdo"_s)->width(), (1280 - 1024) / 2);

    // "Sair" with the generation window open closes it; then it asks, and "Não" keeps going.
    QVERIFY(p.abrirGerador());
    // Nothing is recorded after the first click, so no question was asked while a child window was
    // open.
    QTest::mouseClick(p.principal->botao(u"Sair"_s), Qt::LeftButton);
    QVERIFY(p.principal->mdi()->subWindowList().isEmpty());
    QVERIFY(p.modais.vistos.isEmpty());
    QTest::mouseClick(p.principal->botao(u"Sair"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos, QStringList{u"Atenção | Deseja Finalizar o Módulo DUD-UV?"_s});
    QVERIFY(p.principal->isVisible());
    QCOMPARE(legendaPrincipal(u"/nao/existe"_s, true), u"DUD-UV (Debug)"_s);
    // 'design' right after the program name does not count, while 'design' after another argument
    // does, also with --programa and its value in front.
    QVERIFY(Aplicacao::argumentoDesign({u"duduv"_s, u"x"_s, u"design"_s}));
    QVERIFY(!Aplicacao::argumentoDesign({u"duduv"_s, u"design"_s}));
    QVERIFY(Aplicacao::argumentoDesign({u"duduv"_s, u"--programa"_s, u"/p"_s, u"x"_s, u"design"_s}));
}

// Without the settings file the connection fails: the message, and the program ends.
void TstJanelas::principal_falhaDeConexao() {
    // The settings file is deleted, so connecting fails; codigo starts at -1 so the wait ends only
    // once encerrarPrograma delivers its exit code.
    Programa p(base(), true);
    int codigo = -1;
    connect(p.principal.get(), &TFrmPrincipalZENTA2018::encerrarPrograma, this, [&](int c) { codigo = c; });
    QVERIFY(QTest::qWaitFor([&] { return codigo >= 0; }));
    // Exit code 1 follows the error message, and the window never reports a connection.
    QCOMPARE(codigo, 1);
    QCOMPARE(p.modais.vistos,
             QStringList{u"Erro | Erro ao Conectar com a Base de Dados!\nO Módulo será Finalizado!!"_s});
    QVERIFY(!p.principal->conectado());
}

// A second opening replaces the first: the first window is deleted later, hence QTRY_VERIFY on the
// guarded pointer, and a single maximized child remains.
void TstJanelas::gerador_abrirDuasVezes() {
    Programa p;
    QVERIFY(p.conectar());
    QPointer<TFrmGerador> primeira = p.abrirGerador();
    QVERIFY(primeira);
    QPointer<TFrmGerador> segunda = p.abrirGerador();
    QVERIFY(segunda);
    QTRY_VERIFY(primeira.isNull());
    QCOMPARE(p.principal->mdi()->subWindowList().size(), 1);
    QVERIFY(p.principal->filhaAtiva()->isMaximized());
    QCOMPARE(segunda->PnTitulo()->text(), u"   GERADOR XML (LAYOUT SICAP 2018)"_s);
    QCOMPARE(segunda->windowTitle(), u"DUD-UV (0.1.0.0)"_s);
    // No reference is chosen yet; item 7 shows the ordinal text of that position.
    QCOMPARE(segunda->CbRef()->currentIndex(), -1);
    QCOMPARE(segunda->CbRef()->itemText(7), u"07ª  REMESSA"_s);
    // The installation's default entity, entities by name.
    QCOMPARE(segunda->CbEnt()->currentText(), u"00001 - PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
    // Entities are sorted by name, so code 00003 comes first while the current one is the
    // installation's 00001.
    QCOMPARE(segunda->CbEnt()->itemText(0), u"00003 - CÂMARA MUNICIPAL"_s);
    // No parameters file exists yet, so no output folder is remembered.
    QCOMPARE(segunda->EdtLocal()->text(), QString());
}

// The checks run in order and stop at the first failure: reference, then folder filled in, then
// folder existing; a missing folder warns and then opens the folder dialog, which the responder
// also records.
void TstJanelas::gerador_verificacoesDeEntrada() {
    Programa p;
    QVERIFY(p.conectar());
    TFrmGerador* g = p.abrirGerador();
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos, QStringList{u"Atenção | Selecione o Bimestre de Referência!"_s});
    g->CbRef()->setCurrentIndex(3);
    p.modais.limpar();
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos,
             QStringList{u"Atenção | Local onde o Arquivo será gerado deve ser informado!"_s});
    g->EdtLocal()->setText(p.inst.raiz() + u"nao-existe/"_s);
    p.modais.limpar();
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 2);
    QCOMPARE(p.modais.vistos[0], u"Atenção | Local onde o Arquivo será gerado Inexistente!"_s);
    QVERIFY(p.modais.vistos[1].startsWith(u"QFileDialog | Selecione onde o Arquivo será Gerado"_s));
    // A refused start leaves the button usable.
    QVERIFY(g->botaoGerar()->isEnabled());
    // Nothing ran, so the parameters file in the data folder was not written.
    QVERIFY(!QFileInfo::exists(p.inst.pastaDados() + u"ZENTAPARAM.INI"_s));
}

// A full run over the fixtures with reference 3 and entity index 2 into a temporary folder; the
// fixtures hold impeditive problems, so the run ends with that warning and the log preview.
void TstJanelas::gerador_execucaoReal() {
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    g->CbRef()->setCurrentIndex(3);
    g->CbEnt()->setCurrentIndex(2);
    g->EdtLocal()->setText(saida.path() + u"/"_s);
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QVERIFY(g->botaoGerar()->isEnabled());
    QCOMPARE(p.modais.vistos.first(), u"Aviso | Arquivos gerados com erros Impeditivos!"_s);
    QVERIFY(p.modais.viu(u"QPrintPreviewDialog | Log de Erros da Geração de Arquivos do TCE/TO"_s));
    QAbstractItemModel* m = g->DBGrid1()->model();
    // Finds the grid row of a file by its name in column 1; -1 when absent.
    auto linha = [m](const QString& arquivo) {
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 1).data().toString() == arquivo)
                return i;
        return -1;
    };
    // Orgao.xml is listed first and InfoRemessa.xml last, and the last row's column 2 names the
    // reference.
    QCOMPARE(linha(u"Orgao.xml"_s), 0);
    QCOMPARE(linha(u"InfoRemessa.xml"_s), m->rowCount() - 1);
    QCOMPARE(m->index(m->rowCount() - 1, 2).data().toString(), u"03º Bimestre"_s);
    QCOMPARE(m->index(linha(u"Programa.xml"_s), 0).data(Qt::ToolTipRole).toString(), u"4"_s); // indicative
    // The file names whole; the registry keeps its 20 characters.
    QCOMPARE(m->index(linha(u"UnidadeOrcamentaria.xml"_s), 0).data(Qt::ToolTipRole).toString(),
             u"0"_s); // impeditive
    QVERIFY(linha(u"ComprovanteLiquidacao.xml"_s) > 0);
    // Column 0 keeps the severity code in its tool tip and shows an icon for it.
    QCOMPARE(m->index(0, 0).data(Qt::ToolTipRole).toString(), u"1"_s);
    QVERIFY(!m->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The bar full at the end; the grid's current row the last file, in view.
    QCOMPARE(g->p3()->maximum(), 27);
    QCOMPARE(g->p3()->value(), 27);
    QCOMPARE(g->DBGrid1()->currentIndex().row(), m->rowCount() - 1);
    // Reference 3 of 2018 writes into the BIM032018 sub-folder of the chosen folder.
    QVERIFY(QFileInfo::exists(saida.path() + u"/BIM032018/InfoRemessa.xml"_s));
    // The screenshots are only saved, never compared.
    p.capturar(p.principal.get(), u"principal.png"_s);
    p.capturar(g, u"gerador.png"_s);
    p.capturar(g, u"gerador_depois.png"_s);

    // The next opening remembers the folder and the entity.
    const int linhas = m->rowCount();
    // Opening again replaces the window; folder and entity come back, and the grid shows the
    // registry of the run just made.
    TFrmGerador* outra = p.abrirGerador();
    QCOMPARE(outra->EdtLocal()->text(), saida.path() + u"/"_s);
    QCOMPARE(outra->CbEnt()->currentIndex(), 2);
    QCOMPARE(outra->DBGrid1()->model()->rowCount(), linhas); // the registry of the last run
}

// The package asked for in the window goes beside the folder even with impeditive problems,
// and the choice is remembered; the history lists the runs of the chosen reference and
// entity, reprints a run's log report and compares it with the run before.
void TstJanelas::gerador_pacoteEHistorico() {
    // The package checkbox starts unchecked; running twice shows the zip follows only the
    // checkbox, and the next window opens with it checked.
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    QVERIFY(!g->ChkPacote()->isChecked());
    g->CbRef()->setCurrentIndex(3);
    g->CbEnt()->setCurrentIndex(2);
    g->EdtLocal()->setText(saida.path() + u"/"_s);
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton); // impeditive problems: no package
    QVERIFY(!QFileInfo::exists(saida.path() + u"/BIM032018.zip"_s));
    g->ChkPacote()->setChecked(true);
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    // Once checked, BIM032018.zip is written beside the BIM032018 folder despite the impeditive
    // problems.
    QVERIFY(QFileInfo::exists(saida.path() + u"/BIM032018.zip"_s));
    g = p.abrirGerador(); // another opening, in the former's place
    QVERIFY(g->ChkPacote()->isChecked());
    g->CbRef()->setCurrentIndex(3);
    g->CbEnt()->setCurrentIndex(2);

    p.modais.limpar();
    // The history dialog is built without being run, so the test can show it and click its
    // buttons.
    QDialog* historico = g->criarDialogoDoHistorico();
    historico->show();
    auto* tabela = historico->findChild<QTableWidget*>(u"TabHistorico"_s);
    QVERIFY(tabela);
    // Two runs for reference 3 and entity index 2, the newest selected in row 0, both with
    // impeditive problems.
    QCOMPARE(tabela->rowCount(), 2);
    QCOMPARE(tabela->currentRow(), 0);
    QCOMPARE(tabela->item(0, 2)->text(), u"Impeditivo"_s);
    // Reprinting the selected run's log goes to the print preview, which the responder records.
    QTest::mouseClick(historico->findChild<QPushButton*>(u"BtnLogDaGeracao"_s), Qt::LeftButton);
    QVERIFY(p.modais.viu(u"QPrintPreviewDialog | Log de Erros da Geração de Arquivos do TCE/TO"_s));
    // Comparing row 0 with the run before it opens the comparison preview.
    QTest::mouseClick(historico->findChild<QPushButton*>(u"BtnComparar"_s), Qt::LeftButton);
    QVERIFY2(p.modais.viu(u"QPrintPreviewDialog | Comparação de Gerações da Remessa"_s),
             qPrintable(p.modais.vistos.join(u"\n"_s)));
    // The oldest run has none before it.
    tabela->selectRow(1);
    p.modais.limpar();
    // Row 1 is the oldest, so comparing it gives the warning instead of a preview.
    QTest::mouseClick(historico->findChild<QPushButton*>(u"BtnComparar"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos,
             QStringList{u"Atenção | Não há geração completa anterior a esta para comparar."_s});
    historico->close();
    // Another reference has no runs.
    g->CbRef()->setCurrentIndex(2);
    // Reference 2 has no runs, so the table is empty.
    QDialog* vazio = g->criarDialogoDoHistorico();
    QCOMPARE(vazio->findChild<QTableWidget*>(u"TabHistorico"_s)->rowCount(), 0);
    vazio->close();
}

// "Verificar Remessa" checks the chosen reference's sub-folder: not there yet, as written,
// and with a file edited by hand (the verdict, then the findings as the log report).
void TstJanelas::gerador_verificarRemessa() {
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    // With no reference chosen, verification asks for one, just as generation does.
    QTest::mouseClick(g->botaoVerificar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos, QStringList{u"Atenção | Selecione o Bimestre de Referência!"_s});
    g->CbRef()->setCurrentIndex(2);
    g->CbEnt()->setCurrentIndex(2);
    g->EdtLocal()->setText(saida.path() + u"/"_s);
    p.modais.limpar();
    // Nothing has been generated for reference 2 yet, so BIM022018 is not a remittance folder.
    QTest::mouseClick(g->botaoVerificar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 1);
    QVERIFY2(p.modais.vistos[0].contains(u"não é uma pasta de remessa"_s), qPrintable(p.modais.vistos[0]));

    // Generating writes BIM022018, after which the self-check passes and says so as information.
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    p.modais.limpar();
    QTest::mouseClick(g->botaoVerificar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 1);
    QVERIFY2(p.modais.vistos[0].startsWith(u"Informação | Autoverificação: a remessa passou"_s),
             qPrintable(p.modais.vistos[0]));

    const QString funcao = saida.path() + u"/BIM022018/Funcao.xml"_s;
    QFile f(funcao);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Renaming every nome element breaks that one file, so the self-check warns about one file and
    // shows its findings as the log report.
    bytes.replace("<nome>", "<nomes>").replace("</nome>", "</nomes>");
    // The write must store every byte, or the check below would run on a truncated file.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    f.close();
    p.modais.limpar();
    QTest::mouseClick(g->botaoVerificar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 2);
    QVERIFY2(p.modais.vistos[0].startsWith(u"Aviso | Autoverificação: "_s) &&
                 p.modais.vistos[0].contains(u" em 1 arquivo de "_s),
             qPrintable(p.modais.vistos[0]));
    QCOMPARE(p.modais.vistos[1], u"QPrintPreviewDialog | Log de Erros da Geração de Arquivos do TCE/TO"_s);
}

void TstJanelas::gerador_cancelar() {
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    g->CbRef()->setCurrentIndex(3);
    g->EdtLocal()->setText(saida.path());
    // The person clicks "Cancelar" as soon as the run lets the window react.
    QTimer::singleShot(0, g, [g] {
        QVERIFY(!g->botaoGerar()->isEnabled());
        QVERIFY(!g->CbRef()->isEnabled());
        QTest::mouseClick(g->botaoCancelar(), Qt::LeftButton);
        QVERIFY(g->botaoGerar()->isEnabled());
        QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);    // no second run inside the first
        QTest::mouseClick(g->botaoCancelar(), Qt::LeftButton); // nor closing under it
    });
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    // The run stopped without its closing warning, left one row in the grid and no file in
    // BIM032018.
    QVERIFY(p.modais.vistos.isEmpty()); // no closing message
    QCOMPARE(g->DBGrid1()->model()->rowCount(), 1);
    QCOMPARE(QDir(saida.path() + u"/BIM032018"_s).entryList(QDir::Files), QStringList());
    QVERIFY(g->CbRef()->isEnabled());
    QCOMPARE(p.principal->mdi()->subWindowList().size(), 1);
    // With no run, "Cancelar" closes the window.
    QPointer<TFrmGerador> guarda = g;
    // Closing deletes the window later, so the guarded pointer is polled.
    QTest::mouseClick(g->botaoCancelar(), Qt::LeftButton);
    QTRY_VERIFY(guarda.isNull());
}

void TstJanelas::gerador_erroDeixaEntradasDesabilitadas() {
    // The foreign key is dropped first because a table still referenced by one cannot be dropped;
    // the missing PPA_ACOES then shows up as a structure error during the run.
    Programa p(base() + u"ALTER TABLE PPA_ACAOALT DROP CONSTRAINT FK_PPA_ACAOALT_ACAO; DROP TABLE PPA_ACOES; COMMIT;"_s);
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    g->CbRef()->setCurrentIndex(0);
    g->EdtLocal()->setText(saida.path());
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QVERIFY2(p.modais.viu(u"ERRO DE ESTRUTURA | A Tabela \"PPA_ACOES\""_s),
             qPrintable(p.modais.vistos.join(u'\n')));
    // After the structure error the inputs stay disabled until Cancelar, which enables them again.
    QVERIFY(!g->botaoGerar()->isEnabled());
    QVERIFY(!g->EdtLocal()->isEnabled());
    QTest::mouseClick(g->botaoCancelar(), Qt::LeftButton);
    QVERIFY(g->botaoGerar()->isEnabled());
    QVERIFY(g->EdtLocal()->isEnabled());
}

// An entity text without a leading numeric code makes the run fail with the invalid date or number
// message, and the window stays usable.
void TstJanelas::gerador_entidadeSemCodigo() {
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    g->CbRef()->setCurrentIndex(3);
    g->EdtLocal()->setText(saida.path());
    g->CbEnt()->setItemText(g->CbEnt()->currentIndex(), u"XX - SEM CÓDIGO"_s);
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 1);
    QVERIFY(p.modais.vistos.first().startsWith(u"Atenção | Data ou Número Inválido."_s));
    QVERIFY(g->botaoGerar()->isEnabled());
}

void TstJanelas::logDeErros() {
    Programa p;
    QVERIFY(p.conectar());
    QTest::mouseClick(p.principal->botao(u"Log de Erros"_s), Qt::LeftButton);
    // There is no log file in the program folder yet, so the button only warns.
    QCOMPARE(p.modais.vistos, QStringList{u"Atenção | Não há registros de Log!"_s});
    // Writes a one-record log in the generator's layout, to the file the button reads.
    Cds log(u"CdsLog"_s, TdmGerador::layoutLog());
    log.abrir();
    log.acrescentar();
    log.definir(u"ARQUIVO", u"Programa.xml"_s);
    log.gravar();
    log.salvar(p.inst.pastaPrograma() + u"LOG_ZENTA.XML"_s);
    p.modais.limpar();
    QTest::mouseClick(p.principal->botao(u"Log de Erros"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos,
             QStringList{u"QPrintPreviewDialog | Log de Erros da Geração de Arquivos do TCE/TO"_s});
    // The button loaded that file into the generator's log dataset, one record.
    QCOMPARE(Aplicacao::instancia()->gerador().CdsLog.quantidade(), 1);

    // A log file that cannot be read: the platform's words come after a Portuguese sentence
    // that names the file.
    QFile estragado(p.inst.pastaPrograma() + u"LOG_ZENTA.XML"_s);
    // Text that is not a log package: the message names the file with the platform's native
    // separators.
    QVERIFY(estragado.open(QIODevice::WriteOnly | QIODevice::Truncate));
    estragado.write("isto não é um pacote");
    estragado.close();
    p.modais.limpar();
    QTest::mouseClick(p.principal->botao(u"Log de Erros"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 1);
    QVERIFY2(p.modais.vistos.first().contains(u"Arquivo "_s + QDir::toNativeSeparators(estragado.fileName()) +
                                              u" inválido: "_s),
             qPrintable(p.modais.vistos.first()));
    // A folder in place of the file cannot be read, which gives the other message.
    QVERIFY(QFile::remove(estragado.fileName()));
    QVERIFY(QDir().mkdir(estragado.fileName()));
    p.modais.limpar();
    QTest::mouseClick(p.principal->botao(u"Log de Erros"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 1);
    QVERIFY2(p.modais.vistos.first().contains(u"Não foi possível ler o arquivo "_s),
             qPrintable(p.modais.vistos.first()));
}

// Walks a maintenance window through browse and edit states, a save, a refused insert, editing by
// double click, a delete, and the messages on an empty table.
void TstJanelas::formBase_estadosEGravacao() {
    Programa p;
    QVERIFY(p.conectar());
    JanelaFuncoes janela(*Aplicacao::instancia());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(janela.windowTitle(), u"DUD-UV (Vrs. 0.1.0.0)"_s);
    // Browse state.
    QVERIFY(!janela.codigo->isEnabled());
    // In browse state the input fields are disabled and painted light grey.
    QCOMPARE(janela.codigo->palette().color(QPalette::Base), QColor(0xE8, 0xE8, 0xE8));
    QVERIFY(janela.botao(u"BtnInserir"_s)->isEnabled());
    QVERIFY(!janela.botao(u"BtnOk"_s)->isEnabled());
    QVERIFY(janela.grade->isEnabled());

    // Insert a row: edit state, Enter moves on, the save commits.
    QTest::mouseClick(janela.botao(u"BtnInserir"_s), Qt::LeftButton);
    QVERIFY(janela.emEdicao());
    QVERIFY(janela.codigo->isEnabled());
    QVERIFY(!janela.botao(u"BtnInserir"_s)->isEnabled());
    QVERIFY(janela.botao(u"BtnOk"_s)->isEnabled());
    QVERIFY(!janela.grade->isEnabled());
    janela.codigo->setFocus();
    QTest::keyClicks(janela.codigo, u"99"_s);
    // Return moves focus to the next field instead of confirming.
    QTest::keyClick(janela.codigo, Qt::Key_Return);
    QVERIFY(janela.nome->hasFocus());
    QTest::keyClicks(janela.nome, u"NOVA"_s);
    QTest::mouseClick(janela.botao(u"BtnOk"_s), Qt::LeftButton);
    QVERIFY(!janela.emEdicao());
    QCOMPARE(p.modais.vistos, QStringList());
    // The row was really written to the database.
    QCOMPARE(Aplicacao::instancia()
                 ->dm()
                 .consultar(u"SELECT NOME FROM TABFUNCAO WHERE FUNCAO = '99'"_s)
                 .texto(u"NOME"),
             u"NOVA"_s);

    // A refused insert: the translator's message, then the window's; it stays in edit state.
    QTest::mouseClick(janela.botao(u"BtnInserir"_s), Qt::LeftButton);
    janela.codigo->setText(u"99"_s);
    janela.nome->setText(u"REPETIDA"_s);
    // Code 99 now exists, so the insert breaks the primary key: the database message comes first,
    // then the window's own, and the line breaks are accepted in either form.
    QTest::mouseClick(janela.botao(u"BtnOk"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos.size(), 2);
    QVERIFY(p.modais.vistos[0].startsWith(u"Erro | Atenção!!! \r\rViolação de Chave Primária!"_s) ||
            p.modais.vistos[0].startsWith(u"Erro | Atenção!!! \n\nViolação de Chave Primária!"_s));
    QCOMPARE(p.modais.vistos[1], u"Erro | Erro ao Gravar o Registro!!!"_s);
    // A failed save keeps the edit state, so the entry can be corrected or cancelled.
    QVERIFY(janela.emEdicao());
    QTest::mouseClick(janela.botao(u"BtnCancel"_s), Qt::LeftButton);
    QVERIFY(!janela.emEdicao());

    // Double click on the grid is "Alterar"; delete asks and, on "Sim", deletes.
    const QPoint celula = janela.grade->visualRect(janela.modelo->index(0, 0)).center();
    // The single click makes row 0 current before the double click starts Alterar on it.
    QTest::mouseClick(janela.grade->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(janela.grade->viewport(), Qt::LeftButton, {}, celula);
    QVERIFY(janela.emEdicao());
    QTest::mouseClick(janela.botao(u"BtnCancel"_s), Qt::LeftButton);
    const int antes = janela.modelo->rowCount();
    p.modais.limpar();
    // The responder answers the next question with Sim.
    p.modais.respostas = {true};
    janela.grade->setCurrentIndex(janela.modelo->index(antes - 1, 0));
    QTest::mouseClick(janela.botao(u"BtnExcluir"_s), Qt::LeftButton);
    QCOMPARE(p.modais.vistos, QStringList{u"Aviso | Deseja realmente excluir o Registro?"_s});
    // The last row was deleted and the grid re-read without it.
    QCOMPARE(janela.modelo->rowCount(), antes - 1);

    // Empty table messages.
    Aplicacao::instancia()->dm().executar(u"DELETE FROM TABFUNCAO"_s);
    QTest::mouseClick(janela.botao(u"BtnInserir"_s), Qt::LeftButton);
    QTest::mouseClick(janela.botao(u"BtnCancel"_s), Qt::LeftButton); // shows the stored data again
    p.modais.limpar();
    QTest::mouseClick(janela.botao(u"BtnAlterar"_s), Qt::LeftButton);
    QTest::mouseClick(janela.botao(u"BtnExcluir"_s), Qt::LeftButton);
    // With the table empty, Alterar and Excluir each refuse with a message.
    QCOMPARE(p.modais.vistos, (QStringList{u"Erro | Não há registros para Alterar!!!"_s,
                                           u"Erro | Não há registros para Excluir!!!"_s}));
}

// "Confirmar" follows the record's validity as it is typed; an invalid input says why.
void TstJanelas::formBase_validacaoAoDigitar() {
    // Confirmar is enabled only while every bound field passes its rule; a failing field shows its
    // message as its tool tip.
    Programa p;
    QVERIFY(p.conectar());
    JanelaFuncoesValidada janela(*Aplicacao::instancia());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QPushButton* ok = janela.botao(u"BtnOk"_s);

    QTest::mouseClick(janela.botao(u"BtnInserir"_s), Qt::LeftButton);
    QVERIFY(janela.emEdicao());
    // On insert both fields are empty, so Confirmar starts disabled and the code field already
    // shows its message.
    QVERIFY(!ok->isEnabled());
    QCOMPARE(janela.codigo->toolTip(), u"Informe o código da função com dois dígitos."_s);
    janela.codigo->setFocus();
    QTest::keyClicks(janela.codigo, u"7"_s);
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(janela.codigo, u"7"_s);
    QCOMPARE(janela.codigo->toolTip(), QString());
    QVERIFY(!ok->isEnabled()); // the name is still missing
    QCOMPARE(janela.problemaDe(u"NOME"_s), u"Informe o nome da função."_s);
    QTest::keyClicks(janela.nome, u"GESTÃO"_s);
    QVERIFY(ok->isEnabled());
    // registro holds the bound fields' values under their record field names.
    QCOMPARE(janela.registro(), (QVariantMap{{u"FUNCAO"_s, u"77"_s}, {u"NOME"_s, u"GESTÃO"_s}}));
    // Backspace then O puts the same name back, and validity is rechecked on each key.
    QTest::keyClick(janela.nome, Qt::Key_Backspace);
    QTest::keyClicks(janela.nome, u"O"_s);
    QTest::keyClick(janela.codigo, Qt::Key_End);
    QTest::keyClicks(janela.codigo, u"1"_s); // three digits
    QVERIFY(!ok->isEnabled());
    // Removing the third digit makes the code valid again.
    QTest::keyClick(janela.codigo, Qt::Key_Backspace);
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!janela.emEdicao());
    QCOMPARE(p.modais.vistos, QStringList());
    QCOMPARE(Aplicacao::instancia()
                 ->dm()
                 .consultar(u"SELECT NOME FROM TABFUNCAO WHERE FUNCAO = '77'"_s)
                 .texto(u"NOME"),
             u"GESTÃO"_s);

    // A stored record loaded into the bound inputs is valid as it stands.
    janela.carregarRegistro({{u"FUNCAO"_s, u"04"_s}, {u"NOME"_s, u"ADMINISTRAÇÃO"_s}});
    QTest::mouseClick(janela.botao(u"BtnAlterar"_s), Qt::LeftButton);
    QVERIFY(ok->isEnabled());
    janela.nome->clear();
    QVERIFY(!ok->isEnabled());
    QCOMPARE(janela.nome->toolTip(), u"Informe o nome da função."_s);
    QTest::mouseClick(janela.botao(u"BtnCancel"_s), Qt::LeftButton);
    QVERIFY(!janela.emEdicao());
}

namespace {

// One control of each kind the window base knows, with the tags that change its rule.
class JanelaDeControles : public TFormBase {
public:
    // One widget of each kind the base class handles, object-named for findChild; the tag property
    // is set only when non-zero, so untagged widgets carry none.
    explicit JanelaDeControles(Aplicacao& app) : TFormBase(app, u"Controles"_s) {
        auto* layout = new QVBoxLayout(conteudo());
        // The lambda captures layout by reference and is only called inside this constructor.
        auto acrescentar = [&](QWidget* w, const QString& nome, int tag = 0) {
            w->setObjectName(nome);
            if (tag)
                w->setProperty("tag", tag);
            layout->addWidget(w);
        };
        acrescentar(new QLineEdit(conteudo()), u"linha"_s);
        auto* lista = new QComboBox(conteudo());
        lista->addItems({u"A"_s, u"B"_s});
        lista->setCurrentIndex(1);
        acrescentar(lista, u"lista"_s);
        auto* listaVinculada = new QComboBox(conteudo());
        listaVinculada->addItems({u"A"_s, u"B"_s});
        listaVinculada->setCurrentIndex(1);
        acrescentar(listaVinculada, u"listaVinculada"_s);
        // Binding this second combo to LISTA is its only difference from the plain one, and it
        // changes what browse mode shows.
        vincular(listaVinculada, u"LISTA"_s);
        acrescentar(new QTextEdit(conteudo()), u"memo"_s);
        acrescentar(new QTextEdit(conteudo()), u"memo99"_s, 99);
        acrescentar(new QPlainTextEdit(conteudo()), u"texto"_s);
        acrescentar(new QPlainTextEdit(conteudo()), u"texto99"_s, 99);
        acrescentar(new QDateEdit(conteudo()), u"data"_s);
        acrescentar(new QCheckBox(conteudo()), u"marcador"_s);
        acrescentar(new QToolButton(conteudo()), u"rapido"_s);
        acrescentar(new QPushButton(conteudo()), u"botao"_s);
        acrescentar(new QPushButton(conteudo()), u"botao2"_s, 2);
        acrescentar(new QTableView(conteudo()), u"grade"_s);
        acrescentar(new QTableView(conteudo()), u"grade2"_s, 2);
        acrescentar(new QTableView(conteudo()), u"grade55"_s, 55);
    }

protected:
    // tabelaVazia is always false and the data hooks do nothing, so only the mode switching is
    // under test.
    bool tabelaVazia() const override { return false; }
    void gravar() override {}
    void apagar() override {}
    void descartar() override {}
};

} // namespace

// The browse and edit rules, control kind by control kind ("" keeps the colour unchecked).
void TstJanelas::formBase_regrasPorTipoDeControle_data() {
    // Each row gives the widget's object name, whether it is enabled and its base colour in browse
    // state, and the same for edit state; an empty colour skips that check.
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("consultaAtivo");
    QTest::addColumn<QString>("consultaCor");
    QTest::addColumn<bool>("edicaoAtivo");
    QTest::addColumn<QString>("edicaoCor");
    // Fixed greys for disabled inputs and grid rows, while the window and button-face colours are
    // read from the application palette, so the expectations follow the running style.
    const QString cinza = u"#e8e8e8"_s;
    const QString janela = QApplication::palette().color(QPalette::Base).name();
    const QString face = QApplication::palette().color(QPalette::Button).name();
    const QString linha = u"#efefe6"_s;
    QTest::newRow("entrada") << "linha" << false << cinza << true << janela;
    QTest::newRow("lista simples") << "lista" << false << cinza << true << janela;
    QTest::newRow("lista vinculada") << "listaVinculada" << false << cinza << true << janela;
    QTest::newRow("memo") << "memo" << false << cinza << true << janela;
    // Tag 99 keeps memo and plain text enabled in browse state and leaves their colour alone.
    QTest::newRow("memo tag 99") << "memo99" << true << "" << true << "";
    QTest::newRow("texto simples") << "texto" << false << cinza << true << janela;
    QTest::newRow("texto simples tag 99") << "texto99" << true << "" << true << "";
    QTest::newRow("data") << "data" << false << cinza << true << janela;
    QTest::newRow("marcador") << "marcador" << false << "" << true << "";
    QTest::newRow("botao rapido") << "rapido" << false << "" << true << "";
    // Plain push buttons are enabled in browse state and disabled in edit; tag 2 reverses that,
    // and the base's own BtnOk and BtnCancel are enabled only in edit.
    QTest::newRow("outro botao") << "botao" << true << "" << false << "";
    QTest::newRow("outro botao tag 2") << "botao2" << false << "" << true << "";
    QTest::newRow("confirmar") << "BtnOk" << false << "" << true << "";
    QTest::newRow("cancelar") << "BtnCancel" << false << "" << true << "";
    // A grid is enabled with the row colour in browse state and disabled with the button face in
    // edit; tag 2 reverses both, and tag 55 keeps the enabling but swaps the colours.
    QTest::newRow("grade") << "grade" << true << linha << false << face;
    QTest::newRow("grade tag 2") << "grade2" << false << face << true << linha;
    QTest::newRow("grade tag 55") << "grade55" << true << face << false << linha;
}

// Switches the modes directly and reads the named widget's enabled state and Base palette colour
// in each.
void TstJanelas::formBase_regrasPorTipoDeControle() {
    QFETCH(QString, controle);
    QFETCH(bool, consultaAtivo);
    QFETCH(QString, consultaCor);
    QFETCH(bool, edicaoAtivo);
    QFETCH(QString, edicaoCor);
    Programa p;
    QVERIFY(p.conectar());
    JanelaDeControles janela(*Aplicacao::instancia());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QWidget* w = janela.findChild<QWidget*>(controle);
    QVERIFY(w);
    auto cor = [w] { return w->palette().color(QPalette::Base).name(); };
    janela.ModoConsulta();
    QCOMPARE(w->isEnabled(), consultaAtivo);
    if (!consultaCor.isEmpty())
        QCOMPARE(cor(), consultaCor);
    // A plain list shows no choice while browsing; a list bound to a field keeps its value.
    if (auto* lista = qobject_cast<QComboBox*>(w))
        QCOMPARE(lista->currentIndex(), controle == u"lista"_s ? -1 : 1);
    janela.ModoEdicao();
    QCOMPARE(w->isEnabled(), edicaoAtivo);
    if (!edicaoCor.isEmpty())
        QCOMPARE(cor(), edicaoCor);
}

// Closing the window, "Sair" or "Gerador XML" while a run goes on: nothing is freed under
// the run. Closing asks the run to stop and closes once it has wound down; the bar's
// buttons wait for the run's end.
void TstJanelas::gerador_fecharDuranteAExecucao_data() {
    QTest::addColumn<QString>("acao");
    QTest::newRow("fechar a janela") << "fechar";
    QTest::newRow("Sair") << "Sair";
    QTest::newRow("Gerador XML") << "Gerador XML";
}

// The timer runs while the generation click is still inside the run; each action is tried there
// and a screenshot is taken, and agiu proves the timer fired before the click returned.
void TstJanelas::gerador_fecharDuranteAExecucao() {
    QFETCH(QString, acao);
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir saida;
    QPointer<TFrmGerador> g = p.abrirGerador();
    g->CbRef()->setCurrentIndex(3);
    g->EdtLocal()->setText(saida.path() + u"/"_s);
    bool agiu = false;
    QTimer::singleShot(0, p.principal.get(), [&] {
        agiu = true;
        // g is a QPointer, so the check also fails if the window was already gone.
        QVERIFY(g && g->executando());
        // Closing the child is refused while the run goes on, Sair is clicked, and the Gerador XML
        // button must be disabled.
        if (acao == u"fechar"_s)
            QVERIFY(!p.principal->filhaAtiva()->close());
        else if (acao == u"Sair"_s)
            QTest::mouseClick(p.principal->botao(u"Sair"_s), Qt::LeftButton);
        else
            QVERIFY(!p.principal->botao(acao)->isEnabled());
        p.capturar(g, u"gerador_execucao.png"_s);
    });
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QVERIFY(agiu);
    // Only the disabled button was tried, so the run completed and wrote InfoRemessa.xml.
    if (acao == u"Gerador XML"_s) {
        // The run was left alone and the window stays.
        QVERIFY(g);
        QVERIFY(QFileInfo::exists(saida.path() + u"/BIM032018/InfoRemessa.xml"_s));
        QVERIFY(p.principal->botao(acao)->isEnabled());
        QVERIFY(p.modais.viu(u"Aviso | Arquivos gerados com erros"_s));
        return;
    }
    // Stopped, no closing message, the diary lock moved, then the window went away.
    QVERIFY2(p.modais.vistos.isEmpty(), qPrintable(p.modais.vistos.join(u'\n')));
    QVERIFY(!QFileInfo::exists(saida.path() + u"/BIM032018/InfoRemessa.xml"_s));
    QTRY_VERIFY(g.isNull());
    QVERIFY(p.principal->mdi()->subWindowList().isEmpty());
    QVERIFY(p.principal->botao(u"Gerador XML"_s)->isEnabled());
    QVERIFY(!p.principal->geracaoEmAndamento());
    QVERIFY(p.principal->isVisible());
}

// A remembered position the entity list no longer has: the installation's entity; with no
// entity chosen at all, the window asks for one.
void TstJanelas::gerador_entidadeLembradaInexistente() {
    // The parameters file is written before connecting and opening the generator, with UNIDADE 9,
    // a position the entity list lacks, so the installation's entity is chosen instead.
    Programa p;
    QFile ini(p.inst.pastaDados() + u"ZENTAPARAM.INI"_s);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[PZENTA]\r\nCAMINHO=/tmp/\r\nUNIDADE=9\r\n");
    ini.close();
    QVERIFY(p.conectar());
    TFrmGerador* g = p.abrirGerador();
    QCOMPARE(g->CbEnt()->currentText(), u"00001 - PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
    // The whole name: in the list as wide as it needs, and in its tool tip.
    QCOMPARE(g->CbEnt()->toolTip(), u"00001 - PREFEITURA MUNICIPAL DE SÃO JOÃO"_s);
    const int largura = g->CbEnt()->fontMetrics().horizontalAdvance(g->CbEnt()->currentText());
    // QTRY because the combo reaches its final width only after layout; on failure the message
    // shows both widths.
    QTRY_VERIFY2(g->CbEnt()->width() >= largura,
                 qPrintable(QString::number(g->CbEnt()->width()) + u" < "_s + QString::number(largura)));

    g->CbRef()->setCurrentIndex(3);
    // Index -1 leaves no entity chosen, and generation asks for one.
    g->CbEnt()->setCurrentIndex(-1);
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QCOMPARE(p.modais.vistos,
             QStringList{u"Atenção | Selecione a Entidade para a qual os Arquivos serão gerados!"_s});
    QVERIFY(g->botaoGerar()->isEnabled());
}

// Enter starts the generation; the windows carry the program's picture; the status bar's
// text glides.
void TstJanelas::gerador_enterEIcone() {
    Programa p;
    QVERIFY(p.conectar());
    TFrmGerador* g = p.abrirGerador();
    // Return in the folder field starts generation, which stops at the first check.
    QTest::keyClick(g->EdtLocal(), Qt::Key_Return);
    QTRY_COMPARE(p.modais.vistos, QStringList{u"Atenção | Selecione o Bimestre de Referência!"_s});
    QVERIFY(!QApplication::windowIcon().isNull());
    // The same cache key means the main window uses the application icon itself.
    QCOMPARE(p.principal->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    auto* rolante = p.principal->findChild<TextoRolante*>(u"Rolante"_s);
    QVERIFY(rolante);
    // The scrolling text's offset changes within 120 ms, by a few pixels rather than whole
    // characters.
    const int antes = rolante->deslocamento();
    QTest::qWait(120);
    const int depois = rolante->deslocamento();
    QVERIFY(depois != antes);
    QVERIFY(std::abs(depois - antes) <= 16); // by pixels, not by characters
}

// The folder dialog: its buttons, hidden folders shown, a folder created and an empty one
// deleted; a folder with files is never deleted.
void TstJanelas::gerador_dialogoDePasta() {
    // Builds a root holding a hidden folder and a folder with one file, then drives the
    // generator's folder dialog through its own buttons.
    Programa p;
    QVERIFY(p.conectar());
    QTemporaryDir raiz;
    QDir(raiz.path()).mkdir(u".oculta"_s);
    QDir(raiz.path()).mkdir(u"cheia"_s);
    QFile arquivo(raiz.path() + u"/cheia/remessa.xml"_s);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    TFrmGerador* g = p.abrirGerador();
    g->EdtLocal()->setText(raiz.path());
    // The test drives the dialog itself; only the name of a new folder is answered.
    p.modais.aoVer = [](QWidget* w) {
        // Returns true for the input dialog it answered and for the folder dialog, the two modals
        // the test handles itself.
        if (auto* pergunta = qobject_cast<QInputDialog*>(w)) {
            pergunta->setTextValue(u"REMESSAS"_s);
            pergunta->accept();
            return true;
        }
        return qobject_cast<QFileDialog*>(w) != nullptr;
    };
    // criarDialogoDePasta returns the dialog unopened; open() shows it without blocking, and the
    // QPointer tracks whether it still exists.
    QPointer<QFileDialog> op = g->criarDialogoDePasta();
    op->open();
    QVERIFY(QTest::qWaitForWindowExposed(op));
    QCOMPARE(op->windowTitle(), u"Selecione onde o Arquivo será Gerado"_s);
    // Hidden folders are included in the dialog's filter.
    QVERIFY(op->filter() & QDir::Hidden);
    auto* botoes = op->findChild<QDialogButtonBox*>();
    QVERIFY(botoes);
    QStringList textos;
    for (QAbstractButton* b : botoes->buttons())
        textos << b->text();
    // The buttons carry the Portuguese texts Ok and Cancelar.
    QVERIFY2(textos.contains(u"Ok"_s) && textos.contains(u"Cancelar"_s), qPrintable(textos.join(u',')));

    // "Nova Pasta" asks the name and goes into the new folder.
    QTest::mouseClick(op->findChild<QPushButton*>(u"NovaPasta"_s), Qt::LeftButton);
    // NovaPasta takes its name from the hook and moves the dialog into the new folder.
    QVERIFY(QFileInfo(raiz.path() + u"/REMESSAS"_s).isDir());
    QCOMPARE(QDir(op->directory()).dirName(), u"REMESSAS"_s);

    // "Deletar Pasta" on the empty folder, after "Sim"; the folder with a file stays.
    p.modais.respostas = {true};
    // With the answer Sim the current, empty folder is removed.
    QTest::mouseClick(op->findChild<QPushButton*>(u"DeletarPasta"_s), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(raiz.path() + u"/REMESSAS"_s));
    op->setDirectory(raiz.path() + u"/cheia"_s);
    p.modais.respostas = {true};
    p.modais.limpar();
    // The folder holding a file stays even after Sim, and a warning about it is shown.
    QTest::mouseClick(op->findChild<QPushButton*>(u"DeletarPasta"_s), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(raiz.path() + u"/cheia/remessa.xml"_s));
    QVERIFY(p.modais.viu(u"Atenção | A pasta "_s));
    // The hook is removed before accepting, so the final selection is handled as usual.
    p.modais.aoVer = nullptr;
    op->selectFile(raiz.path());
    static_cast<QDialog*>(op.data())->accept();
    // The chosen folder reaches the field with native separators and a trailing separator.
    QCOMPARE(g->EdtLocal()->text(), QDir::toNativeSeparators(raiz.path()) + QDir::separator());
}

// Qt's own texts speak Portuguese.
void TstJanelas::programa_emPortugues() {
    QDialogButtonBox caixa(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The Cancel button text comes translated; its mnemonic ampersand is removed before comparing,
    // and the default locale is pt_BR.
    QCOMPARE(caixa.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Cancelar"_s);
    QCOMPARE(QLocale().name(), u"pt_BR"_s);
}

// A program folder where the log cannot be written: the run still closes, warns with the
// cause, shows the report, and the window is usable again.
void TstJanelas::gerador_logQueNaoSeGrava() {
    Programa p;
    QVERIFY(p.conectar());
    // A folder created under the log file's name makes replacing the log fail; the run still warns
    // with the cause first, then the impeditive warning, shows the report, and ends with the bar
    // full and the inputs enabled.
    QVERIFY(QDir().mkpath(p.inst.pastaPrograma() + u"LOG_ZENTA.XML"_s));
    QTemporaryDir saida;
    TFrmGerador* g = p.abrirGerador();
    g->CbRef()->setCurrentIndex(3);
    g->EdtLocal()->setText(saida.path() + u"/"_s);
    QTest::mouseClick(g->botaoGerar(), Qt::LeftButton);
    QVERIFY2(p.modais.vistos.size() >= 3, qPrintable(p.modais.vistos.join(u'\n')));
    QVERIFY(p.modais.vistos[0].startsWith(u"Aviso | Não foi possível substituir o arquivo de log "_s));
    QCOMPARE(p.modais.vistos[1], u"Aviso | Arquivos gerados com erros Impeditivos!"_s);
    QVERIFY(p.modais.viu(u"QPrintPreviewDialog | Log de Erros da Geração de Arquivos do TCE/TO"_s));
    QVERIFY(g->botaoGerar()->isEnabled());
    QVERIFY(g->CbRef()->isEnabled());
    QCOMPARE(g->p3()->value(), g->p3()->maximum());
}

// One application object serves every test and is built before any Programa, since they all reach
// it through Aplicacao::instancia; a custom main is needed because the application class is the
// program's own.
int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    TstJanelas testes;
    return QTest::qExec(&testes, argc, argv);
}

#include "tst_janelas.moc"
