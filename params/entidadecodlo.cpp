/*
 * Builds the window listing every entity with its default budget unit, and the smaller list from
 * which F2 picks a new one. The main window owns a TdmEntidadeCODLO, fills cdsEntidade through
 * iniciaFormEntidade before the grid is built, and shows it through a proxy whose only change is
 * the unit column's title font. F2 on the grid runs escolherUnidade, which loads the current
 * entity's units with iniciaFormOrgao and shows them in TFrmLocOrgaoUnidade over the same data
 * module. If that list is accepted, both rows go to gravaDados. Each cell's colour comes from the
 * row's CODLO_TCE text, so an entity without a unit shows in red.
 */
#include "entidadecodlo.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
#include "app/grade.h"
#include "app/versao.h"
#include "engine/interlocutor.h"
#include "grades.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {

// TitulosDestacados emphasises this column's title, and the painting rule tints this column when a
// row has no unit; both depend on CODLO_TCE staying the model's third column.
constexpr int kColunaUnidade = 2; // CODLO_TCE

// The unit column's title in bold and underlined: the column F2 acts on.
class TitulosDestacados : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the font of this one horizontal section is replaced; every other role, section and
    // orientation passes through to the source model.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        if (orientacao == Qt::Horizontal && secao == kColunaUnidade && papel == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            f.setUnderline(true);
            return f;
        }
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

// With autoDefault off, the button does not become the dialog's default when it takes focus, so
// Enter pressed elsewhere in the dialog does not press it.
QPushButton* novoBotao(const QString& texto, const QString& nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The grid shows dm.CdsLoc as it stands, so the caller fills it first (escolherUnidade calls
// iniciaFormOrgao). botoesDeEscolha gets no callback, so Confirmar and a double click simply
// accept.
TFrmLocOrgaoUnidade::TFrmLocOrgaoUnidade(TdmEntidadeCODLO& dm, QWidget* pai) : QDialog(pai) {
    setWindowTitle(u"Unidade"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estilo::painelTitulo(u"   Selecione o Orgão/Unidade Orçamentária"_s, this));
    m_grade = novaGrade(this);
    m_grade->setItemDelegate(new DelegadoGrade(m_grade));
    m_grade->setModel(&dm.CdsLoc);
    for (const auto& [coluna, largura] : {std::pair{0, 60}, {1, 76}, {2, 485}})
        m_grade->setColumnWidth(coluna, largura);
    layout->addWidget(m_grade, 1);
    botoesDeEscolha(this, layout, m_grade);
    irParaLinha(m_grade, 0);
    resize(680, 360);
}

// Read after exec returns. It is -1 when CdsLoc is empty, because irParaLinha sets no current
// index on a model without rows.
int TFrmLocOrgaoUnidade::linhaEscolhida() const {
    return linhaAtual(m_grade);
}

TFEntidadeCODLO::TFEntidadeCODLO(Aplicacao& app, QWidget* pai) : QDialog(pai), m_app(app), m_dm(app.dm()) {
    const QString titulo = u"Unidades Orçamentárias padrão por Entidade"_s;
    setWindowTitle(titulo);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, estilo::kFundo);
    setPalette(paleta);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estilo::painelTitulo(u"  "_s + titulo, this));
    auto* instrucao = new QLabel(u"Selecione a Unidade Orçamentária padrão \npara as Entidades listadas abaixo"_s, this);
    instrucao->setObjectName(u"LblInstrucao"_s);
    layout->addWidget(instrucao);
    {
        // The Aguarde object is destroyed at the end of this block, right after iniciaFormEntidade
        // returns.
        Aguarde aguarde(app.pessoa(), u"Carregando as entidades..."_s);
        m_dm.iniciaFormEntidade();
    }
    m_grade = novaGrade(this);
    auto* titulos = new TitulosDestacados(this);
    titulos->setSourceModel(&m_dm.cdsEntidade);
    m_grade->setModel(titulos);
    const TdmEntidadeCODLO* modulo = &m_dm;
    // The lambda captures a pointer to the member data module and reads the painted row's
    // CODLO_TCE on each paint. A selected or focused row is red when the unit is blank and orange
    // otherwise. An unselected row tints only column 2 light red when its unit is blank; other
    // cells alternate by parity. Example: row 3, unselected, blank unit: column 2 is
    // kVermelhoClaro, and columns 0, 1 and 3 are kLinhaParBege.
    m_grade->setItemDelegate(new DelegadoCores(
        [modulo](const QModelIndex& i, bool destaque) {
            const bool semUnidade = modulo->cdsEntidade.texto(i.row(), u"CODLO_TCE").trimmed().isEmpty();
            if (destaque)
                return Pintura{semUnidade ? cores::kVermelho : cores::kDestaqueLaranja};
            if (i.column() == kColunaUnidade && semUnidade)
                return Pintura{cores::kVermelhoClaro};
            return Pintura{i.row() % 2 == 0 ? cores::kLinhaImparBege : cores::kLinhaParBege};
        },
        m_grade));
    for (const auto& [coluna, largura] : {std::pair{0, 62}, {1, 318}, {2, 93}, {3, 353}})
        m_grade->setColumnWidth(coluna, largura);
    // The filter sees F2 before the table view handles the key.
    m_grade->installEventFilter(this);
    layout->addWidget(m_grade, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* voltar = novoBotao(u"&Voltar"_s, u"BtnVoltar"_s, this);
    botoes->addWidget(voltar);
    layout->addLayout(botoes);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    irParaLinha(m_grade, 0);
    resize(880, 440);
}

// F2 is consumed (true) after the choice runs inside protegido, so the grid never handles it;
// every other event goes to the default handling.
bool TFEntidadeCODLO::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grade && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        m_app.protegido([this] { escolherUnidade(); });
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFEntidadeCODLO::escolherUnidade() {
    const int linha = linhaAtual(m_grade);
    if (linha < 0)
        return;
    // The unit list is loaded for this entity row before the dialog is built, because
    // TFrmLocOrgaoUnidade binds to CdsLoc as it stands.
    m_dm.iniciaFormOrgao(linha);
    TFrmLocOrgaoUnidade lista(m_dm, this);
    if (lista.exec() != QDialog::Accepted)
        return;
    // Whether gravaDados succeeds or raises ErroBanco, the grid is put back on the entity's row.
    // On a refusal, that happens before tratarRecusa receives the message.
    try {
        m_dm.gravaDados(linha, lista.linhaEscolhida());
    } catch (const ErroBanco& e) {
        irParaLinha(m_grade, linha);
        m_app.tratarRecusa(e.mensagem());
        return;
    }
    irParaLinha(m_grade, linha);
}

} // namespace duduv::parametros
