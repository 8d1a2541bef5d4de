/*
 * Classification windows that each show one grid from the shared data module and, on F2 or F3,
 * open a modal picker of codes for the current row and save the chosen code at once.
 * TFrmClassificacao holds the grid, the two modes and the key handling. TFrmUnidOrc,
 * TFrmContaBancaria and TFrmExtra only load their own data, size their columns and supply the text
 * that names a row in the picker. The mode is written into the data module's _tag before the
 * picker is built, and the picker's constructor then calls iniciaFormIdent on that same data
 * module.
 */
#include "unidorc.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
#include "app/grade.h"
#include "app/mensagens.h"
#include "app/versao.h"
#include "engine/interlocutor.h"
#include "grades.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

TFrmLocIdentificador::TFrmLocIdentificador(TdmUnidOrc& dm, const QString& registro, QWidget* pai)
    : QDialog(pai), m_dm(dm) {
    setWindowTitle(u"DUD-UV (Vrs. "_s + VersaoArquivo() + u")"_s);
    // Runs before tituloIdent is read for the title panel and before CdsIdent is attached to the
    // grid.
    m_dm.iniciaFormIdent();
    auto* layout = new QVBoxLayout(this);
    m_titulo = estilo::painelTitulo(m_dm.tituloIdent, this);
    layout->addWidget(m_titulo);
    m_grade = novaGrade(this);
    m_grade->setItemDelegate(new DelegadoGrade(m_grade));
    m_grade->setModel(&m_dm.CdsIdent);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setColumnWidth(0, 90);
    layout->addWidget(m_grade, 1);
    m_rotulo = rotuloNegrito(registro, u"LblRegistro"_s, this);
    layout->addWidget(m_rotulo);
    botoesDeEscolha(this, layout, m_grade);
    // The first row is made current, so codigoEscolhido reads a real row when the user confirms
    // without moving.
    irParaLinha(m_grade, 0);
    resize(460, 380);
}

QString TFrmLocIdentificador::codigoEscolhido() const {
    // Reads column 0 of whichever row is current when the dialog closes.
    return m_dm.CdsIdent.texto(linhaAtual(m_grade), 0);
}

TFrmClassificacao::TFrmClassificacao(Aplicacao& app, const QString& titulo, int modoF2, int modoF3, QWidget* pai)
    : TFormBase(app, titulo, pai), m_dm(app.dm()), m_modoF2(modoF2), m_modoF3(modoF3) {
    // Only "Sair (Esc)": the rows are classified through the picker.
    for (const QString& nome : {u"BtnInserir"_s, u"BtnAlterar"_s, u"BtnExcluir"_s, u"BtnLocalizar"_s,
                                u"BtnImprimir"_s, u"BtnOk"_s, u"BtnCancel"_s})
        botao(nome)->hide();
    botao(u"BtnSair"_s)->show();
    auto* layout = new QVBoxLayout(conteudo());
    layout->setContentsMargins(0, 0, 0, 0);
    m_grade = novaGrade(conteudo());
    m_grade->setItemDelegate(new DelegadoGrade(m_grade));
    // The filter lets eventFilter see F2 and F3 on the grid before the table view's own key
    // handling does.
    m_grade->installEventFilter(this);
    layout->addWidget(m_grade);
    // The model comes from the F2 mode. For bank accounts, F3 also classifies rows of this model,
    // only with a different picker mode.
    m_grade->setModel(&modelo());
    // F2 acts on the grid: it has the focus when the window opens, not "Sair".
    m_grade->setFocus();
}

ModeloConsulta& TFrmClassificacao::modelo() const {
    return m_dm.modeloDoModo(m_modoF2);
}

bool TFrmClassificacao::tabelaVazia() const {
    return modelo().rowCount() == 0;
}

void TFrmClassificacao::descartar() {
    modelo().atualizar();
}

// The base gives the picker an empty label; each subclass overrides this with fields of the row.
QString TFrmClassificacao::descricaoDoRegistro(int) const {
    return {};
}

bool TFrmClassificacao::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // F3 counts only when a second mode was given. TFrmUnidOrc and TFrmExtra pass -1, so F3
        // falls through to the base filter.
        if (tecla == Qt::Key_F2 || (tecla == Qt::Key_F3 && m_modoF3 >= 0)) {
            const int modo = tecla == Qt::Key_F2 ? m_modoF2 : m_modoF3;
            // Returning true consumes the key, so the grid does not also act on F2 or F3.
            m_app.protegido([this, modo] { classificar(modo); });
            return true;
        }
    }
    return TFormBase::eventFilter(objeto, evento);
}

void TFrmClassificacao::classificar(int modo) {
    const int linha = linhaAtual(m_grade);
    // A current row of -1 means there is nothing to classify.
    if (linha < 0)
        return;
    // The mode must be in _tag before the picker's constructor runs iniciaFormIdent.
    m_dm._tag = modo;
    TFrmLocIdentificador picker(m_dm, descricaoDoRegistro(linha), this);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString codigo = picker.codigoEscolhido();
    if (codigo.isEmpty())
        return;
    // ErroBanco is caught before Erro, so a database refusal goes to tratarRecusa and any other
    // Erro becomes a warning. Every path after a save attempt puts the cursor back on the
    // classified row.
    try {
        m_dm.gravaDados(linha, codigo);
    } catch (const ErroBanco& e) {
        irParaLinha(m_grade, linha);
        m_app.tratarRecusa(e.mensagem());
        return;
    } catch (const Erro& e) {
        irParaLinha(m_grade, linha);
        mostrarMensagem(this, {u"Atenção"_s, Icone::Aviso, e.mensagem()});
        return;
    }
    irParaLinha(m_grade, linha);
}

TFrmUnidOrc::TFrmUnidOrc(Aplicacao& app, QWidget* pai)
    : TFrmClassificacao(app, u"   Classificação do Identificador da Unidade Executora"_s, TdmUnidOrc::kUnidade, -1,
                        pai) {
    {
        // The Aguarde object lives only in this block, so the wait notice ends once the units are
        // loaded and before the columns are sized.
        Aguarde aguarde(app.pessoa(), u"Carregando as unidades..."_s);
        m_dm.iniciaFormUnidOrc();
    }
    m_grade->setColumnWidth(0, 90);
    m_grade->setColumnWidth(1, 420);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    irParaLinha(m_grade, 0);
    resize(720, 480);
}

QString TFrmUnidOrc::descricaoDoRegistro(int linha) const {
    // For example, CODLO "0101" and NOME "Gabinete" give "0101 - Gabinete".
    return m_dm.CdsUnidOrc.texto(linha, u"CODLO") + u" - "_s + m_dm.CdsUnidOrc.texto(linha, u"NOME");
}

TFrmContaBancaria::TFrmContaBancaria(Aplicacao& app, QWidget* pai)
    : TFrmClassificacao(app, u"   Classificação da Conta Bancária"_s, TdmUnidOrc::kTipoConta, TdmUnidOrc::kClasseConta,
                        pai) {
    m_dm.iniciaFormConta();
    // Columns fit their contents instead of taking fixed widths.
    m_grade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    irParaLinha(m_grade, 0);
    resize(900, 480);
}

QString TFrmContaBancaria::descricaoDoRegistro(int linha) const {
    // Names the row by account, bank and branch, so the user sees which account is being
    // classified.
    return u"Conta "_s + m_dm.CdsConta.texto(linha, u"CONTA") + u" - Banco "_s +
           m_dm.CdsConta.texto(linha, u"BANCO") + u" - Agência "_s + m_dm.CdsConta.texto(linha, u"AGENCIA");
}

TFrmExtra::TFrmExtra(Aplicacao& app, QWidget* pai)
    : TFrmClassificacao(app, u"   Classificação da Extra"_s, TdmUnidOrc::kTipoExtra, -1, pai) {
    m_dm.iniciaExtra();
    m_grade->setColumnWidth(0, 50);
    m_grade->setColumnWidth(1, 60);
    m_grade->setColumnWidth(2, 150);
    m_grade->setColumnWidth(3, 360);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    irParaLinha(m_grade, 0);
    resize(820, 480);
}

QString TFrmExtra::descricaoDoRegistro(int linha) const {
    return u"Ficha "_s + m_dm.CdsExtra.texto(linha, u"EXTRA") + u" - "_s + m_dm.CdsExtra.texto(linha, u"DESCRICAO");
}

} // namespace duduv::parametros
