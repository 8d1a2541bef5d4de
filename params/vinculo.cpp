/*
 * Lists each resource code with its audit-court link. F2 or a double click opens TFrmListaVinculo
 * over the links, and the chosen link is saved at once through TdmVinculo::gravaDados. The codes
 * load on the first show, under a wait notice. descartar reloads them and keeps the current row
 * within the new row count. Choosing always runs inside m_app.protegido, and a link whose DESDOBRO
 * is still pending is refused before any save.
 */
#include "vinculo.h"

#include "app/aplicacao.h"
#include "app/grade.h"
#include "app/mensagens.h"
#include "db/erros.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

TFrmListaVinculo::TFrmListaVinculo(Aplicacao& app, TdmVinculo& dm, const QString& rotulo, QWidget* pai)
    : JanelaDeEscolha(app, u"   Listagem de Vinculos do DUD-UV"_s, pai) {
    // The list's grid shows CdsVinculo, which escolherVinculo fills before building this dialog.
    definirModelo(&dm.CdsVinculo);
    grade()->setColumnWidth(0, 110);
    grade()->setColumnWidth(1, 320);
    grade()->setColumnWidth(2, 320);
    m_rotulo = new QLabel(rotulo, this);
    m_rotulo->setObjectName(u"LblCodigo"_s);
    QFont f = m_rotulo->font();
    f.setBold(true);
    m_rotulo->setFont(f);
    // Inserted at position 0, the label sits before anything else in the footer.
    rodape()->insertWidget(0, m_rotulo);
    resize(900, 480);
}

// ---------------------------------------------------------------------------------------

TFrmVinculo::TFrmVinculo(Aplicacao& app, QWidget* pai)
    : TFormBase(app, u"   Classificação do Vínculo do TCE com o Vínculo do VORN"_s, pai), m_dm(app.dm()) {
    // Only "Sair (Esc)": the codes are chosen in the list and saved at once.
    for (const char16_t* nome : {u"BtnInserir", u"BtnAlterar", u"BtnExcluir", u"BtnLocalizar", u"BtnImprimir",
                                 u"BtnOk", u"BtnCancel"})
        botao(QString::fromUtf16(nome))->hide();
    botao(u"BtnSair"_s)->show();

    auto* layout = new QVBoxLayout(conteudo());
    layout->setContentsMargins(0, 0, 0, 0);
    m_grade = new QTableView(conteudo());
    m_grade->setObjectName(u"DBGrid1"_s);
    m_grade->setModel(&m_dm.CdsVinculoCod);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setColumnWidth(2, 360);
    // Needed so eventFilter can catch F2 on the grid.
    m_grade->installEventFilter(this);
    layout->addWidget(m_grade);
    // The grid's colours, but not the base's double click (it would enter the edit state):
    // here a double click chooses the link, as F2 does.
    m_grade->setItemDelegate(new DelegadoGrade(m_grade));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click takes the same path as F2, wrapped in protegido.
    connect(m_grade, &QTableView::doubleClicked, this, [this] { m_app.protegido([this] { escolherVinculo(); }); });
    resize(820, 520);
}

bool TFrmVinculo::tabelaVazia() const {
    return m_dm.CdsVinculoCod.rowCount() == 0;
}

void TFrmVinculo::descartar() {
    // The row is remembered before the reload and clamped afterwards. A row of 7 with 5 rows after
    // reload becomes 4, and a previous -1 becomes 0.
    const int linha = m_grade->currentIndex().row();
    m_dm.iniciaFormVinculo();
    if (m_dm.CdsVinculoCod.rowCount() > 0)
        m_grade->setCurrentIndex(
            m_dm.CdsVinculoCod.index(std::clamp(linha, 0, m_dm.CdsVinculoCod.rowCount() - 1), 0));
}

void TFrmVinculo::showEvent(QShowEvent* evento) {
    TFormBase::showEvent(evento);
    // m_carregada limits loading to the first show; showing the window again does not reload it.
    if (!m_carregada) {
        m_carregada = true;
        m_app.protegido([this] {
            Aguarde aguarde(m_app.pessoa(), u"Carregando os vínculos..."_s);
            descartar();
        });
    }
}

void TFrmVinculo::escolherVinculo() {
    const int linha = m_grade->currentIndex().row();
    if (linha < 0)
        return;
    // CdsVinculo must be filled before the list is built and before the search below reads it.
    m_dm.iniciaFormVinculoLista();
    TFrmListaVinculo lista(m_app, m_dm, m_dm.rotuloDoCodigo(linha), this);
    // The list opens on the code's present link.
    const QString atual = m_dm.CdsVinculoCod.texto(linha, u"VINCULO_TCE");
    // If no link matches the code's present one, the loop leaves the list at its default row.
    for (int i = 0; i < m_dm.CdsVinculo.rowCount(); ++i)
        if (m_dm.CdsVinculo.texto(i, u"VINCULO_TCE") == atual) {
            lista.irParaLinha(i);
            break;
        }
    if (lista.exec() != QDialog::Accepted)
        return;
    const int escolhido = lista.linhaAtual();
    // The pending-desdobro check runs on the chosen link before gravaDados, so a refused link is
    // never saved.
    if (TdmVinculo::desdobroPendente(m_dm.CdsVinculo.texto(escolhido, u"DESDOBRO"))) {
        mostrarMensagem(this, {u"DUD-UV"_s, Icone::Nenhum,
                               u"Não é permitido a utilização de vinculo com desdobro 'XXX', efetue o "
                               u"desdobramento do mesmo!!!"_s});
        return;
    }
    try {
        m_dm.gravaDados(linha, escolhido);
    } catch (const ErroBanco& e) {
        m_app.tratarRecusa(e.mensagem());
    }
    m_grade->setCurrentIndex(m_dm.CdsVinculoCod.index(linha, 3));
}

bool TFrmVinculo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        m_app.protegido([this] { escolherVinculo(); });
        return true;
    }
    return TFormBase::eventFilter(objeto, evento);
}

} // namespace duduv::parametros
