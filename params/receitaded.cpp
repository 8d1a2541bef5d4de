/*
 * Links revenues to deduction accounts. TFrmReceitaDed shows the revenues of the data module's
 * CdsRec and colours the COD_TCE column by whether codigoInvalido flags the code. F2 on the grid
 * opens TFrmListaReceitaDeducao over CdsLista for the current revenue. When a list row that
 * confereLista allows is accepted, both row numbers go to gravaDados. The grid then returns to the
 * same revenue row, whether the save succeeds or is refused.
 */
#include "receitaded.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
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

namespace {
constexpr int kColunaCodigo = 4; // COD_TCE in the revenue grid
}

TFrmListaReceitaDeducao::TFrmListaReceitaDeducao(TdmReceitaDed& dm, const QString& receita, QWidget* pai)
    : QDialog(pai), m_dm(dm) {
    setWindowTitle(u"DUD-UV (Vrs. "_s + VersaoArquivo() + u")"_s);
    // The list's data is prepared before the grid is given its model.
    m_dm.iniciaFormRecLista();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estilo::painelTitulo(u"   Listagem de Receitas de Dedução"_s, this));
    m_grade = novaGrade(this);
    m_grade->setModel(&m_dm.CdsLista);
    const TdmReceitaDed* modulo = &m_dm;
    m_grade->setItemDelegate(new DelegadoCores(
        [modulo](const QModelIndex& i, bool destaque) {
            // An "S" in column 2 marks a synthetic account, which gets its own colours.
            const bool sintetica = modulo->CdsLista.texto(i.row(), 2) == u"S"_s;
            if (destaque)
                return Pintura{cores::kDestaqueLaranja, Qt::black, sintetica};
            if (sintetica)
                return Pintura{cores::kVerdeDinheiro};
            // Other rows alternate two beige shades by even and odd row.
            return Pintura{i.row() % 2 == 0 ? cores::kLinhaImparBege : cores::kLinhaParBege};
        },
        m_grade));
    for (const auto& [coluna, largura] : {std::pair{0, 108}, {1, 532}, {2, 29}, {3, 32}})
        m_grade->setColumnWidth(coluna, largura);
    layout->addWidget(m_grade, 1);
    m_rotulo = rotuloNegrito(receita, u"LblReceita"_s, this);
    layout->addWidget(m_rotulo);
    // The choice buttons call confirmar, which accepts only when a row is current and confereLista
    // passes it.
    botoesDeEscolha(this, layout, m_grade, [this] { confirmar(); });
    irParaLinha(m_grade, 0);
    resize(790, 440);
}

int TFrmListaReceitaDeducao::linhaEscolhida() const {
    return linhaAtual(m_grade);
}

void TFrmListaReceitaDeducao::confirmar() {
    const int linha = linhaEscolhida();
    // With no current row the dialog simply stays open.
    if (linha < 0)
        return;
    if (!m_dm.confereLista(linha)) {
        mostrarMensagem(this, {u"Atenção"_s, Icone::Aviso, u"Conta Sintética não pode ser Relacionada!"_s});
        return;
    }
    accept();
}

TFrmReceitaDed::TFrmReceitaDed(Aplicacao& app, QWidget* pai)
    : TFormBase(app, u"   Relacionamento das Receitas de Dedução"_s, pai), m_dm(app.dm()) {
    for (const QString& nome : {u"BtnInserir"_s, u"BtnAlterar"_s, u"BtnExcluir"_s, u"BtnLocalizar"_s,
                                u"BtnImprimir"_s, u"BtnOk"_s, u"BtnCancel"_s})
        botao(nome)->hide();
    botao(u"BtnSair"_s)->show();
    {
        // The wait notice lasts only for this block, while iniciaFormRec loads the rows.
        Aguarde aguarde(app.pessoa(), u"Carregando as receitas de dedução..."_s);
        m_dm.iniciaFormRec();
    }
    auto* layout = new QVBoxLayout(conteudo());
    layout->setContentsMargins(0, 0, 0, 0);
    m_grade = novaGrade(conteudo());
    m_grade->setModel(&m_dm.CdsRec);
    const TdmReceitaDed* modulo = &m_dm;
    m_grade->setItemDelegate(new DelegadoCores(
        [modulo](const QModelIndex& i, bool destaque) {
            // The check uses the row's COD_TCE, so every cell of a row with a flagged code turns
            // red when highlighted; only column kColunaCodigo shows light red or green otherwise.
            const bool invalido = modulo->codigoInvalido(modulo->CdsRec.texto(i.row(), u"COD_TCE"));
            if (destaque)
                return Pintura{invalido ? cores::kVermelho : estilo::kDestaque};
            if (i.column() == kColunaCodigo)
                return Pintura{invalido ? cores::kVermelhoClaro : cores::kVerdeDinheiro};
            return Pintura{i.row() % 2 == 0 ? estilo::kLinhaImpar : estilo::kLinhaPar};
        },
        m_grade));
    for (const auto& [coluna, largura] : {std::pair{0, 142}, {1, 383}, {3, 27}, {4, 155}})
        m_grade->setColumnWidth(coluna, largura);
    // The filter sees F2 before the grid's own key handling does.
    m_grade->installEventFilter(this);
    layout->addWidget(m_grade);
    m_grade->setFocus(); // F2 acts on the grid
    irParaLinha(m_grade, 0);
    resize(960, 520);
}

bool TFrmReceitaDed::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        // The call runs through protegido, and returning true keeps F2 from reaching the grid.
        m_app.protegido([this] { relacionar(); });
        return true;
    }
    return TFormBase::eventFilter(objeto, evento);
}

void TFrmReceitaDed::relacionar() {
    const int linha = linhaAtual(m_grade);
    if (linha < 0)
        return;
    TFrmListaReceitaDeducao lista(
        m_dm, m_dm.CdsRec.texto(linha, u"CODRE") + u" - "_s + m_dm.CdsRec.texto(linha, u"NOMRE"), this);
    if (lista.exec() != QDialog::Accepted)
        return;
    try {
        // A database refusal is shown by tratarRecusa after going back to the row; on success the
        // same row is selected again as well.
        m_dm.gravaDados(linha, lista.linhaEscolhida());
    } catch (const ErroBanco& e) {
        irParaLinha(m_grade, linha);
        m_app.tratarRecusa(e.mensagem());
        return;
    }
    irParaLinha(m_grade, linha);
}

} // namespace duduv::parametros
