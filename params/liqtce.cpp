/*
 * Builds the window where commitment sub-records are searched and their two liquidation columns
 * are edited in the grid. TdmLiqTCE is both the data and the grid's model. It is loaded once in
 * the constructor, filtered again on every change to the five search fields, and sorted when a
 * title is clicked. The grid's delegate limits typing in the editable columns to digits, and the
 * memo below shows the current row's PRODU text. The model reports refused writes and invalid
 * values through aoRecusar and aoInvalido, which this window turns into message boxes.
 */
#include "liqtce.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
#include "app/mensagens.h"
#include "app/versao.h"
#include "engine/interlocutor.h"
#include "grades.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {

// Colour of the number column on even-index rows (0, 2, …), which the rule treats as odd; on the
// other rows that column takes the palette's base colour.
const QColor kNumeroImpar{0xEA, 0xF4, 0xEA};
const QColor kOutrasImpar{0x6B, 0xB6, 0xB6};
const QColor kOutrasPar{0x98, 0xCB, 0xCB};

// The two editable columns take digits only, as many as the column holds.
class DelegadoLiquidacoes : public DelegadoCores {
public:
    using DelegadoCores::DelegadoCores;
    // Only line-edit editors are restricted. The liquidation-number column takes up to 7 digits
    // and any other edited column up to 9. The \d{0,N} pattern also accepts an empty entry and
    // refuses any non-digit keystroke.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        QWidget* editor = DelegadoCores::createEditor(pai, opcao, indice);
        if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
            const int digitos = indice.column() == TdmLiqTCE::kNumLiqTce ? 7 : 9;
            linha->setMaxLength(digitos);
            linha->setValidator(
                new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digitos)), linha));
            linha->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }
};

// The ";_" part of each mask makes an underscore the blank character, so displayText shows
// unfilled positions as underscores.
QLineEdit* campoComMascara(const QString& mascara, const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(mascara);
    return e;
}

} // namespace

TFrmLiqTCE::TFrmLiqTCE(Aplicacao& app, QWidget* pai) : QDialog(pai), m_app(app), m_modelo(app.dm()) {
    setWindowTitle(u"DUD-UV (Vrs. "_s + VersaoArquivo() + u")"_s);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, estilo::kFundo);
    setPalette(paleta);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estilo::painelTitulo(u"PREENCHIMENTO DE NÚMERO DE LIQUIDAÇÃO QUANDO JÁ ENVIADA AO TCE"_s, this));

    auto* busca = new QGridLayout;
    m_referencia = new QComboBox(this);
    m_referencia->setObjectName(u"CbReferencia"_s);
    m_referencia->addItems({u""_s, u"01 - Janeiro"_s, u"02 - Fevereiro"_s, u"03 - Março"_s, u"04 - Abril"_s,
                            u"05 - Maio"_s, u"06 - Junho"_s, u"07 - Julho"_s, u"08 - Agosto"_s, u"09 - Setembro"_s,
                            u"10 - Outubro"_s, u"11 - Novembro"_s, u"12 - Dezembro"_s});
    m_empenho = new QLineEdit(this);
    m_empenho->setObjectName(u"EdtEmpenho"_s);
    m_local = campoComMascara(u"999999;_"_s, u"EdtLocal"_s, this);
    m_funcional = campoComMascara(u"99.999.9999.9999.9999;_"_s, u"EdtFuncional"_s, this);
    m_categoria = campoComMascara(u"9.9.99.99.99;_"_s, u"EdtCategoria"_s, this);
    const QList<QPair<QString, QWidget*>> campos = {{u"Referência"_s, m_referencia},
                                                    {u"Empenho"_s, m_empenho},
                                                    {u"Local"_s, m_local},
                                                    {u"Funcional"_s, m_funcional},
                                                    {u"Categ.Econômica"_s, m_categoria}};
    for (int i = 0; i < campos.size(); ++i) {
        busca->addWidget(new QLabel(campos[i].first, this), 0, i);
        busca->addWidget(campos[i].second, 1, i);
    }
    layout->addLayout(busca);

    m_grade = novaGrade(this);
    // Editing starts on a double click, the edit key or any typed key, replacing the no-edit
    // setting novaGrade applies.
    m_grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_grade->setModel(&m_modelo);
    // The view's own sorting stays off; order comes from the model's sort, called from the header
    // click below.
    m_grade->setSortingEnabled(false);
    m_grade->horizontalHeader()->setSectionsClickable(true);
    m_grade->setItemDelegate(new DelegadoLiquidacoes(
        [](const QModelIndex& i, bool destaque) {
            if (destaque)
                return Pintura{cores::kDestaqueLaranja};
            const bool impar = i.row() % 2 == 0;
            if (i.column() == TdmLiqTCE::kNumLiqTce)
                return Pintura{impar ? kNumeroImpar : QApplication::palette().color(QPalette::Base)};
            return Pintura{impar ? kOutrasImpar : kOutrasPar};
        },
        m_grade));
    layout->addWidget(m_grade, 1);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"MemoProdu"_s);
    m_memo->setReadOnly(true);
    m_memo->setMaximumHeight(90);
    layout->addWidget(m_memo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"BtnFechar"_s);
    fechar->setAutoDefault(false);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // A click on a title orders the list by that column.
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { m_modelo.sort(coluna, Qt::AscendingOrder); });
    // Every change to the combo or to any of the four texts filters again at once, with no
    // separate search button.
    connect(m_referencia, &QComboBox::currentIndexChanged, this, &TFrmLiqTCE::filtrar);
    for (QLineEdit* e : {m_empenho, m_local, m_funcional, m_categoria})
        connect(e, &QLineEdit::textChanged, this, &TFrmLiqTCE::filtrar);
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmLiqTCE::mostrarHistorico);
    // A reset does not always change the current row number, so the memo is refreshed on resets as
    // well as on row changes.
    connect(&m_modelo, &QAbstractItemModel::modelReset, this, &TFrmLiqTCE::mostrarHistorico);

    // A refusal is shown first with the database's message, then handed to tratarRecusa.
    m_modelo.aoRecusar = [this](const ErroBanco& e) {
        mostrarMensagem(this, {u"Erro"_s, Icone::Erro, u"O seguinte erro ocorreu:\n"_s + e.mensagem()});
        m_app.tratarRecusa(e.mensagem());
    };
    m_modelo.aoInvalido = [this](const QString& problema) {
        mostrarMensagem(this, {u"Atenção"_s, Icone::Aviso, problema});
    };

    {
        Aguarde aguarde(app.pessoa(), u"Carregando as liquidações..."_s);
        m_modelo.carregar();
    }
    // Columns first fit the loaded contents; the number column is then fixed at 100 pixels,
    // whatever its contents measured.
    m_grade->resizeColumnsToContents();
    m_grade->setColumnWidth(TdmLiqTCE::kNumLiqTce, 100);
    irParaLinha(m_grade, 0);
    resize(1180, 620);
}

// The combo's text goes as shown ("03 - Março", or empty for the blank first item). The masked
// fields go as displayText, separators and underscores included: an empty Local is "______". After
// each filter the grid returns to row 0.
void TFrmLiqTCE::filtrar() {
    m_modelo.filtrar({m_referencia->currentText(), m_empenho->text(), m_local->displayText(),
                      m_funcional->displayText(), m_categoria->displayText()});
    irParaLinha(m_grade, 0);
}

// linhaAtual gives -1 when the filtered list is empty, and that -1 is what texto receives.
void TFrmLiqTCE::mostrarHistorico() {
    m_memo->setPlainText(m_modelo.texto(linhaAtual(m_grade), u"PRODU"));
}

} // namespace duduv::parametros
