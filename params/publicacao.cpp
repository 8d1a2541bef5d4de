/*
 * Edits the VELTA_PUBL publication declarations in a TFormBase window. A grid over a
 * ModeloConsulta lists every row, and the fields above it, bound with vincular, are filled from
 * the current row by mostrarLinha. The base form drives the edit cycle through aoInserir,
 * aoAlterar, validar, gravar, apagar and descartar. gravar inserts a row, or updates it by the
 * type, bimester and exercise kept in m_chave. descartar reloads the list, and each reload selects
 * the first row; the declaration's text sits in a panel laid over the window.
 */
#include "publicacao.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
#include "app/grade.h"
#include "app/mensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {

// The date field's empty value: shown blank, and refused at "Confirmar".
const QDate kSemData(1900, 1, 1);

// Rows come by exercise, then bimester, then type descending, so within one bimester "RREO" lists
// before "RGF".
const QString kComando = u"SELECT * FROM VELTA_PUBL ORDER BY EXERCICIO,BIMESTRE,TIPO DESC"_s;

} // namespace

TFrmPublicacao::TFrmPublicacao(Aplicacao& app, QWidget* pai)
    : TFormBase(app, u"   Declaração de Publicação RGF/RREO"_s, pai),
      m_modelo(app.dm(), {{u"TIPO"_s, u"Tipo"_s},
                          {u"BIMESTRE"_s, u"Bim."_s, Qt::AlignCenter},
                          {u"EXERCICIO"_s, u"Exerc."_s, Qt::AlignCenter},
                          {u"DATA"_s, u"Dt. Publ."_s},
                          {u"LOCAL"_s, u"Local"_s}}) {
    botao(u"BtnLocalizar"_s)->hide();
    botao(u"BtnImprimir"_s)->hide();
    botao(u"BtnSair"_s)->show();

    auto* layout = new QVBoxLayout(conteudo());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* campos = new QGridLayout;
    m_tipo = new QComboBox(conteudo());
    m_tipo->setObjectName(u"CbTipo"_s);
    m_tipo->addItems({u"RGF"_s, u"RREO"_s});
    m_bimestre = new QLineEdit(conteudo());
    m_bimestre->setObjectName(u"EdtBimestre"_s);
    // A bimester takes one character and an exercise four.
    m_bimestre->setMaxLength(1);
    m_exercicio = new QLineEdit(conteudo());
    m_exercicio->setObjectName(u"EdtExercicio"_s);
    m_exercicio->setMaxLength(4);
    m_data = new QDateEdit(conteudo());
    m_data->setObjectName(u"EdtData"_s);
    m_data->setCalendarPopup(true);
    m_data->setDisplayFormat(u"dd/MM/yyyy"_s);
    // With the minimum equal to kSemData, QDateEdit shows the special value text there, so the
    // empty date appears blank.
    m_data->setMinimumDate(kSemData);
    m_data->setSpecialValueText(u" "_s);
    m_local = new QLineEdit(conteudo());
    m_local->setObjectName(u"EdtLocal"_s);
    m_local->setMaxLength(255);
    m_botaoTexto = new QPushButton(u"&Texto"_s, conteudo());
    m_botaoTexto->setObjectName(u"BtnTexto"_s);
    m_botaoTexto->setAutoDefault(false);
    m_botaoTexto->setProperty("tag", 2); // only while editing
    const QList<QPair<QString, QWidget*>> rotulados = {{u"Tipo"_s, m_tipo},
                                                       {u"Bim."_s, m_bimestre},
                                                       {u"Exerc."_s, m_exercicio},
                                                       {u"Data Publicação"_s, m_data},
                                                       {u"Local de Publicação"_s, m_local}};
    for (int i = 0; i < rotulados.size(); ++i) {
        campos->addWidget(new QLabel(rotulados[i].first, conteudo()), 0, i);
        campos->addWidget(rotulados[i].second, 1, i);
    }
    // The text button takes the column after the last labelled field.
    campos->addWidget(m_botaoTexto, 1, static_cast<int>(rotulados.size()));
    // Column 4 holds the place field, which takes all the spare width.
    campos->setColumnStretch(4, 1);
    layout->addLayout(campos);
    setTabOrder(m_tipo, m_bimestre);
    setTabOrder(m_bimestre, m_exercicio);
    setTabOrder(m_exercicio, m_data);
    setTabOrder(m_data, m_local);
    setTabOrder(m_local, m_botaoTexto);

    m_grade = new QTableView(conteudo());
    m_grade->setObjectName(u"DBGrid1"_s);
    m_grade->setModel(&m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    registrarGrade(m_grade);
    layout->addWidget(m_grade, 1);

    // The declaration's text covers the window while it is open.
    m_painelTexto = new QWidget(this);
    m_painelTexto->setObjectName(u"PnTexto"_s);
    m_painelTexto->setAutoFillBackground(true);
    auto* painel = new QVBoxLayout(m_painelTexto);
    painel->addWidget(estilo::painelTitulo(u"   Texto da Publicação"_s, m_painelTexto));
    m_texto = new QPlainTextEdit(m_painelTexto);
    m_texto->setObjectName(u"MemoTexto"_s);
    painel->addWidget(m_texto, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    auto* fechar = new QPushButton(u"&Fechar"_s, m_painelTexto);
    fechar->setObjectName(u"BtnFecharTexto"_s);
    fechar->setAutoDefault(false);
    fechar->setProperty("tag", 2);
    rodape->addWidget(fechar);
    painel->addLayout(rodape);
    m_painelTexto->hide();
    connect(m_botaoTexto, &QPushButton::clicked, this, [this] {
        // The panel sits outside any layout, so its size is set here, 5 pixels in from each side;
        // resizeEvent repeats the same geometry while it is visible.
        m_painelTexto->setGeometry(5, 0, width() - 10, height());
        m_painelTexto->raise();
        m_painelTexto->show();
        m_texto->setFocus();
    });
    connect(fechar, &QPushButton::clicked, m_painelTexto, &QWidget::hide);

    vincular(m_tipo, u"TIPO"_s);
    vincular(m_bimestre, u"BIMESTRE"_s);
    vincular(m_exercicio, u"EXERCICIO"_s);
    vincular(m_data, u"DATA"_s);
    vincular(m_local, u"LOCAL"_s);
    vincular(m_texto, u"TEXTO"_s);

    // While editing, a move in the grid leaves alone the fields being typed in.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!emEdicao())
            mostrarLinha();
    });
    // After each reload the first row, if any, is selected and shown; with no rows mostrarLinha
    // clears the fields.
    connect(&m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        if (m_modelo.rowCount() > 0)
            m_grade->selectRow(0);
        mostrarLinha();
    });
    // The first load goes through descartar, after the modelReset handler above is connected, so
    // the first row is already shown when the window opens.
    descartar();
    // Column 3, the date, keeps its default width.
    for (const auto& [coluna, largura] : {std::pair{0, 43}, {1, 29}, {2, 40}, {4, 487}})
        m_grade->setColumnWidth(coluna, largura);
    resize(860, 460);
}

void TFrmPublicacao::resizeEvent(QResizeEvent* evento) {
    TFormBase::resizeEvent(evento);
    if (m_painelTexto->isVisible())
        m_painelTexto->setGeometry(5, 0, width() - 10, height());
}

bool TFrmPublicacao::dataVazia() const {
    // Both the empty-date value and an invalid date count as empty.
    return m_data->date() == kSemData || !m_data->date().isValid();
}

void TFrmPublicacao::mostrarLinha() {
    // -1 when the grid has no current row.
    const int linha = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : -1;
    if (linha < 0) {
        // With no row the fields are cleared and the date is set to kSemData so it shows blank;
        // index -1 leaves the type box with no choice.
        carregarRegistro({{u"TIPO"_s, QString()}, {u"DATA"_s, kSemData}});
        m_tipo->setCurrentIndex(-1);
        return;
    }
    // A null date becomes kSemData and is shown blank.
    const QDate data = m_modelo.valor(linha, u"DATA").toDate();
    carregarRegistro({{u"TIPO"_s, m_modelo.texto(linha, u"TIPO").trimmed()},
                      {u"BIMESTRE"_s, m_modelo.texto(linha, u"BIMESTRE").trimmed()},
                      {u"EXERCICIO"_s, m_modelo.texto(linha, u"EXERCICIO").trimmed()},
                      {u"DATA"_s, data.isValid() ? data : kSemData},
                      {u"LOCAL"_s, m_modelo.texto(linha, u"LOCAL")},
                      {u"TEXTO"_s, m_modelo.texto(linha, u"TEXTO")}});
    // The type is chosen by its trimmed text; text other than RGF or RREO gives -1 and no choice.
    m_tipo->setCurrentIndex(m_tipo->findText(m_modelo.texto(linha, u"TIPO").trimmed()));
}

void TFrmPublicacao::aoInserir() {
    m_novo = true;
    // An empty key marks that no stored row is being changed.
    m_chave.clear();
    carregarRegistro({{u"DATA"_s, kSemData}});
    m_tipo->setCurrentIndex(-1);
    m_tipo->setFocus();
}

void TFrmPublicacao::aoAlterar() {
    m_novo = false;
    // With no current row the first one is used: row -1 becomes 0.
    const int linha = std::max(0, m_grade->currentIndex().row());
    m_grade->selectRow(linha);
    mostrarLinha();
    // The key is read before any edit, so the UPDATE's WHERE still finds the stored row when the
    // type, bimester or exercise is changed.
    m_chave = {m_modelo.texto(linha, u"TIPO"), m_modelo.texto(linha, u"BIMESTRE"),
               m_modelo.texto(linha, u"EXERCICIO")};
    m_tipo->setFocus();
}

bool TFrmPublicacao::validar() {
    struct Verificacao {
        bool vazio;
        QWidget* campo;
        QString mensagem;
    };
    // The checks run in this order and stop at the first empty field, which takes the focus.
    const Verificacao verificacoes[] = {
        {m_tipo->currentText().trimmed().isEmpty(), m_tipo, u"Campo \"Tipo\" não pode ser vazio!!!"_s},
        {m_bimestre->text().trimmed().isEmpty(), m_bimestre, u"Campo \"Bimestre\" não pode ser vazio!!!"_s},
        {m_exercicio->text().trimmed().isEmpty(), m_exercicio, u"Campo \"Exercício\" não pode ser vazio!!!"_s},
        {dataVazia(), m_data, u"Campo \"Descrição\" não pode ser vazio!!!"_s},
        {m_local->text().trimmed().isEmpty(), m_local, u"Campo \"Local de Publicação\" não pode ser vazio!!!"_s},
    };
    for (const Verificacao& v : verificacoes)
        if (v.vazio) {
            mostrarMensagem(this, {u"Atenção"_s, Icone::Aviso, v.mensagem});
            v.campo->setFocus();
            return false;
        }
    return true;
}

void TFrmPublicacao::gravar() {
    // The order matches the INSERT's column list and the first six placeholders of the UPDATE.
    const QVariantList valores = {m_tipo->currentText().trimmed(), m_bimestre->text().trimmed(),
                                  m_exercicio->text().trimmed(),   m_local->text().trimmed(),
                                  m_data->date(),                  m_texto->toPlainText()};
    if (m_novo) {
        m_app.dm().executar(u"INSERT INTO VELTA_PUBL (TIPO, BIMESTRE, EXERCICIO, LOCAL, DATA, TEXTO) VALUES (?, ?, "
                            u"?, ?, ?, ?)"_s,
                            valores);
        return;
    }
    m_app.dm().executar(u"UPDATE VELTA_PUBL SET TIPO = ?, BIMESTRE = ?, EXERCICIO = ?, LOCAL = ?, DATA = ?, TEXTO = "
                        u"? WHERE TIPO = ? AND BIMESTRE = ? AND EXERCICIO = ?"_s,
                        valores + QVariantList{m_chave.value(0), m_chave.value(1), m_chave.value(2)});
}

void TFrmPublicacao::apagar() {
    // As in aoAlterar, having no current row falls back to row 0.
    const int linha = std::max(0, m_grade->currentIndex().row());
    m_app.dm().executar(u"DELETE FROM VELTA_PUBL WHERE TIPO = ? AND BIMESTRE = ? AND EXERCICIO = ?"_s,
                        {m_modelo.texto(linha, u"TIPO"), m_modelo.texto(linha, u"BIMESTRE"),
                         m_modelo.texto(linha, u"EXERCICIO")});
}

void TFrmPublicacao::descartar() {
    // Hiding the panel means a discarded edit does not leave the text open.
    m_painelTexto->hide();
    m_modelo.consultar(kComando);
}

} // namespace duduv::parametros
