/*
 * Registers subgroups and links, and provides the group and subgroup search windows they open.
 * Both registers share one flow. aoInserir or aoAlterar records the original row and whether it is
 * new. validar checks the typed fields. gravar inserts or alters through the data module and
 * leaves the saved row in m_posicao. descartar reopens the list and selects that row, or else the
 * previous position. Rows whose TCE is "S" are the court's: they cannot be deleted, and a court
 * link keeps its code fields locked while being edited.
 */
#include "cadvinculo.h"

#include "app/aplicacao.h"
#include "app/mensagens.h"
#include "db/erros.h"
#include "localizapcasp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {
namespace {

// A read-only grid that selects a single item at a time, has no row numbers and stretches its last
// column to the window; the registers fill their fields from its current row.
QTableView* novaGrade(QWidget* pai, QAbstractItemModel* modelo) {
    auto* g = new QTableView(pai);
    g->setObjectName(u"DBGrid1"_s);
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A named line edit that stops typing at the width each caller passes, for example 4 for a group
// and 2 for a subgroup.
QLineEdit* novoCampo(QWidget* pai, const QString& nome, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(largura);
    return e;
}

// The small "..." button that opens a search for the field beside it, with the given hint as its
// tooltip.
QToolButton* botaoDeConsulta(QWidget* pai, const QString& nome, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(u"..."_s);
    b->setToolTip(dica);
    return b;
}

// The row is clamped into range first: with 5 rows, -1 goes to row 0 and 9 goes to row 4. An empty
// grid is left as it is, since it has no row to select.
void irPara(QTableView* grade, int linha) {
    QAbstractItemModel* m = grade->model();
    if (m->rowCount() == 0)
        return;
    linha = std::clamp(linha, 0, m->rowCount() - 1);
    grade->setCurrentIndex(m->index(linha, 0));
    grade->selectRow(linha);
}

// A field of only spaces counts as empty, and so does a null variant, whose string is empty.
bool vazio(const QVariant& v) {
    return v.toString().trimmed().isEmpty();
}

// A code the audit court's files read as a number of fixed width: only digits, all of them.
bool digitos(const QString& texto, int largura) {
    // The pattern is anchored at both ends, so with a width of 2, "07" passes while "7", "007" and
    // "7a" fail.
    return QRegularExpression(u"^\\d{%1}$"_s.arg(largura)).match(texto).hasMatch();
}

void avisar(QWidget* dono, const QString& titulo, const QString& texto) {
    mostrarMensagem(dono, {titulo, Icone::Aviso, texto});
}

// Why a typed text cannot be stored as it is; empty when it can.
QString naoCabe(const QString& rotulo, const QString& texto) {
    // foraDoBanco's result is quoted in the message; an empty result means the text can be stored.
    const QString c = foraDoBanco(texto);
    return c.isEmpty() ? QString()
                       : u"Campo \"%1\" contém um caractere que o banco de dados não aceita: \"%2\"!!!"_s.arg(rotulo, c);
}

} // namespace

// ---------------------------------------------------------------------------------------

TFrmLocGrupo::TFrmLocGrupo(Aplicacao& app, TdmSubGrupo& dm, QWidget* pai)
    : JanelaDeEscolha(app, u"   Localiza Grupo"_s, pai) {
    // Lists the data module's group model, which localizarGrupo reopens before it builds this
    // window.
    definirModelo(&dm.grupos);
    resize(620, 420);
}

TFrmLocSubGrupo::TFrmLocSubGrupo(Aplicacao& app, QWidget* pai)
    : JanelaDeEscolha(app, u"   Localiza SubGrupo"_s, pai), m_dm(app.dm()) {
    // The subgroup list is reopened each time the search is built, so it includes subgroups saved
    // since it was last opened.
    m_dm.abrir();
    definirModelo(&m_dm.lista);
    auto* novo = new QPushButton(u"&Novo"_s, this);
    novo->setObjectName(u"BtnNovo"_s);
    // Not auto-default, so pressing Enter in the search does not open the register.
    novo->setAutoDefault(false);
    rodape()->insertWidget(0, novo);
    connect(novo, &QPushButton::clicked, this, [this] {
        m_app.protegido([this] {
            TFrmCadSubGrupo cadastro(m_app, this);
            cadastro.exec();
            // Reopened after the register closes, so a subgroup added there can be chosen at once.
            m_dm.abrir();
        });
    });
    resize(700, 440);
}

// The current row's record; localizarSubGrupo reads GRUPO, SUBGRUPO and DESDOBRA from it.
QVariantMap TFrmLocSubGrupo::escolhido() const {
    return m_dm.registro(linhaAtual());
}

// ---------------------------------------------------------------------------------------

TFrmCadSubGrupo::TFrmCadSubGrupo(Aplicacao& app, QWidget* pai)
    : TFormBase(app, u"   Cadastro de SubGrupo"_s, pai), m_dm(app.dm()) {
    auto* layout = new QVBoxLayout(conteudo());
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid shows the data module's list, so reopening the module refreshes the grid.
    m_grade = novaGrade(conteudo(), &m_dm.lista);
    layout->addWidget(m_grade, 1);

    auto* campos = new QGridLayout;
    m_grupo = novoCampo(conteudo(), u"EdtGrupo"_s, 4);
    m_botaoGrupo = botaoDeConsulta(conteudo(), u"BtnGrupo"_s, u"Consulta tabela de Grupo"_s);
    m_subgrupo = novoCampo(conteudo(), u"EdtSubGrupo"_s, 2);
    m_descricao = novoCampo(conteudo(), u"EdtDescricao"_s, 255);
    m_desdobra = new QCheckBox(u"Desdobra"_s, conteudo());
    m_desdobra->setObjectName(u"ChkDesdobra"_s);
    campos->addWidget(new QLabel(u"Grupo"_s, conteudo()), 0, 0);
    auto* grupo = new QHBoxLayout;
    grupo->addWidget(m_grupo);
    grupo->addWidget(m_botaoGrupo);
    campos->addLayout(grupo, 1, 0);
    campos->addWidget(new QLabel(u"SubGrupo"_s, conteudo()), 0, 1);
    campos->addWidget(m_subgrupo, 1, 1);
    campos->addWidget(new QLabel(u"Descrição"_s, conteudo()), 0, 2);
    campos->addWidget(m_descricao, 1, 2);
    campos->addWidget(m_desdobra, 1, 3);
    campos->setColumnStretch(2, 1);
    layout->addLayout(campos);

    // Only these three fields are bound to columns; DESDOBRA is not bound and goes through the
    // checkbox in mostrarLinha and gravar.
    vincular(m_grupo, u"GRUPO"_s);
    vincular(m_subgrupo, u"SUBGRUPO"_s);
    vincular(m_descricao, u"DESCRICAO"_s);
    registrarGrade(m_grade);
    // A move in the grid shows the new row only outside editing, so a row being typed is not
    // overwritten by the selection.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!emEdicao())
            mostrarLinha();
    });
    connect(m_botaoGrupo, &QToolButton::clicked, this, [this] { m_app.protegido([this] { localizarGrupo(); }); });
    // Opens the list and selects its first row before the window is shown, since m_posicao is
    // still empty.
    descartar();
    resize(760, 480);
}

int TFrmCadSubGrupo::linha() const {
    return m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : -1;
}

void TFrmCadSubGrupo::mostrarLinha() {
    const QVariantMap r = linha() >= 0 ? m_dm.registro(linha()) : QVariantMap{};
    carregarRegistro(r);
    // Unchecked only when DESDOBRA is exactly "N"; any other value, and an empty record, show the
    // box checked.
    m_desdobra->setChecked(r.value(u"DESDOBRA"_s).toString() != u"N"_s);
}

bool TFrmCadSubGrupo::tabelaVazia() const {
    return m_dm.lista.rowCount() == 0;
}

void TFrmCadSubGrupo::aoInserir() {
    m_novo = true;
    // A new subgroup starts as the user's own (TCE "N") and broken down; gravar takes TCE from
    // here, not from the fields.
    m_original = {{u"TCE"_s, u"N"_s}, {u"DESDOBRA"_s, u"S"_s}};
    carregarRegistro({});
    m_desdobra->setChecked(true);
}

bool TFrmCadSubGrupo::podeAlterar() {
    // Court subgroups cannot be altered at all, unlike court links, which allow a partial change.
    if (m_dm.registro(linha()).value(u"TCE"_s).toString() == u"S"_s) {
        avisar(this, u"Erro"_s, u"Desdobro não pode ser alterado, pois foi definido pelo DUD-UV!!!"_s);
        return false;
    }
    return true;
}

void TFrmCadSubGrupo::aoAlterar() {
    m_novo = false;
    // The row as read is kept so that alterar can find the row to change even when its key fields
    // are edited.
    m_original = m_dm.registro(linha());
    mostrarLinha();
}

bool TFrmCadSubGrupo::podeExcluir() {
    if (m_dm.registro(linha()).value(u"TCE"_s).toString() == u"S"_s) {
        avisar(this, u"Erro"_s, u"Exclusão não permitida!!!\rSubGrupo definido pelo TCE!!!"_s);
        return false;
    }
    return true;
}

void TFrmCadSubGrupo::aoEntrarEmEdicao() {
    m_grupo->setFocus();
}

bool TFrmCadSubGrupo::recusar(const QString& texto, QWidget* campo) {
    avisar(this, u"Atenção"_s, texto);
    campo->setFocus();
    return false;
}

bool TFrmCadSubGrupo::validar() {
    // Checks run in order: required fields, then characters the database refuses, then the group's
    // existence and breakdown, then the subgroup's digits. The first failure warns the user,
    // focuses the field and stops.
    const QVariantMap r = registro();
    if (vazio(r.value(u"GRUPO"_s)))
        return recusar(u"Campo \"Grupo\" não pode ser vazio!!!"_s, m_grupo);
    if (vazio(r.value(u"SUBGRUPO"_s)))
        return recusar(u"Campo \"SubGrupo\" não pode ser vazio!!!"_s, m_subgrupo);
    if (vazio(r.value(u"DESCRICAO"_s)))
        return recusar(u"Campo \"Descrição\" não pode ser vazio!!!"_s, m_descricao);
    if (const QString p = naoCabe(u"Descrição"_s, m_descricao->text()); !p.isEmpty())
        return recusar(p, m_descricao);
    // The group as its search would have given it, and a subgroup the files can read.
    const auto grupo = m_dm.grupo(m_grupo->text());
    if (!grupo)
        return recusar(u"Grupo não cadastrado!!!"_s, m_grupo);
    // The same rule localizarGrupo applies when a group is picked, here applied to a typed group.
    if (grupo->value(u"DESDOBRA"_s).toString() == u"N"_s)
        return recusar(u"Não é permitido criar Subgrupo para este Grupo!!!"_s, m_grupo);
    if (!digitos(m_subgrupo->text(), 2))
        return recusar(u"Campo \"SubGrupo\" deve ter 2 dígitos!!!"_s, m_subgrupo);
    return true;
}

void TFrmCadSubGrupo::gravar() {
    QVariantMap r = registro();
    // TCE comes from the original row, never from the screen, so editing cannot change who defined
    // the row. DESDOBRA is written as "S" or "N" from the checkbox.
    r.insert(u"TCE"_s, m_original.value(u"TCE"_s));
    r.insert(u"DESDOBRA"_s, m_desdobra->isChecked() ? u"S"_s : u"N"_s);
    if (m_novo)
        m_dm.inserir(r);
    else
        m_dm.alterar(m_original, r);
    // Kept so the next descartar can select the saved row after the list is read again.
    m_posicao = r;
}

void TFrmCadSubGrupo::apagar() {
    m_dm.excluir(m_dm.registro(linha()));
}

void TFrmCadSubGrupo::descartar() {
    // The current row is taken before the list is reopened, because reopening resets the grid.
    const int antes = linha();
    m_dm.abrir();
    int alvo = m_posicao.isEmpty() ? -1
                                   : m_dm.linhaDe(m_posicao.value(u"GRUPO"_s).toString(),
                                                  m_posicao.value(u"SUBGRUPO"_s).toString());
    // Cleared so a later discard does not jump back to this row.
    m_posicao.clear();
    irPara(m_grade, alvo >= 0 ? alvo : std::max(antes, 0));
    mostrarLinha();
}

void TFrmCadSubGrupo::localizarGrupo() {
    // Reopened before the search, which lists this model.
    m_dm.abrirGrupos();
    TFrmLocGrupo lista(m_app, m_dm, this);
    if (lista.exec() != QDialog::Accepted)
        return;
    const int escolhido = lista.linhaAtual();
    // Read from the search's current row; a group that is not broken down is refused and leaves
    // the field unchanged.
    if (m_dm.grupos.texto(escolhido, u"DESDOBRA") == u"N"_s) {
        avisar(this, u"Atenção"_s, u"Não é permitido criar Subgrupo para este Grupo!!!"_s);
        return;
    }
    m_grupo->setText(m_dm.grupos.texto(escolhido, u"GRUPO"));
}

// ---------------------------------------------------------------------------------------

TFrmCadVinculo::TFrmCadVinculo(Aplicacao& app, QWidget* pai)
    : TFormBase(app, u"   Cadastro de Vínculos do DUD-UV"_s, pai), m_dm(app.dm()) {
    auto* layout = new QVBoxLayout(conteudo());
    layout->setContentsMargins(0, 0, 0, 0);
    m_grade = novaGrade(conteudo(), &m_dm.lista);
    // Column widths follow the grid's column order: code, description, then five account columns.
    m_grade->setColumnWidth(0, 90);
    m_grade->setColumnWidth(1, 300);
    for (int c = 2; c < 7; ++c)
        m_grade->setColumnWidth(c, 170);
    layout->addWidget(m_grade, 1);

    QWidget* c = conteudo();
    auto* campos = new QGridLayout;
    auto rotulo = [c](const QString& t) { return new QLabel(t, c); };
    m_grupo = novoCampo(c, u"EdtGrupo"_s, 4);
    m_subgrupo = novoCampo(c, u"EdtSubGrupo"_s, 2);
    m_botaoSubGrupo = botaoDeConsulta(c, u"BtnSubGrupo"_s, u"Consulta tabela de SubGrupo"_s);
    m_desdobro = novoCampo(c, u"EdtDesdobro"_s, 3);
    m_descricao = novoCampo(c, u"EdtDescricao"_s, 150);
    m_tipo = new QComboBox(c);
    m_tipo->setObjectName(u"CbTipo"_s);
    // The empty first item lets a new link start with no sphere, which validar then refuses.
    m_tipo->addItems({QString(), u"1 - Federal"_s, u"2 - Estadual"_s, u"3 - Municipal"_s});
    m_finalidade = novoCampo(c, u"EdtFinalidade"_s, 255);

    campos->addWidget(rotulo(u"Grupo"_s), 0, 0);
    campos->addWidget(m_grupo, 1, 0);
    campos->addWidget(rotulo(u"SubGrupo"_s), 0, 1);
    auto* sub = new QHBoxLayout;
    sub->addWidget(m_subgrupo);
    sub->addWidget(m_botaoSubGrupo);
    campos->addLayout(sub, 1, 1);
    campos->addWidget(rotulo(u"Desdobro"_s), 0, 2);
    campos->addWidget(m_desdobro, 1, 2);
    campos->addWidget(rotulo(u"Descrição"_s), 0, 3);
    campos->addWidget(m_descricao, 1, 3, 1, 3);
    campos->addWidget(rotulo(u"Tipo"_s), 2, 0);
    campos->addWidget(m_tipo, 3, 0, 1, 2);
    campos->addWidget(rotulo(u"Finalidade"_s), 2, 2);
    campos->addWidget(m_finalidade, 3, 2, 1, 4);
    // Five account fields in rows of three. Entries 0 to 2 sit on grid rows 4 and 5 at columns 0,
    // 2 and 4; entries 3 and 4 sit on rows 6 and 7 at columns 0 and 2. Each has its label above
    // and its search button beside it.
    for (int i = 0; i < 5; ++i) {
        const ContaDoVinculo& conta = contasDoVinculo()[static_cast<size_t>(i)];
        auto* campo = novoCampo(c, u"Edt"_s + conta.campo, 21);
        auto* botao = botaoDeConsulta(c, u"Btn"_s + conta.campo, u"Consulta tabela de Codigos Patrimoniais"_s);
        m_contas[static_cast<size_t>(i)] = campo;
        m_botoesConta[static_cast<size_t>(i)] = botao;
        const int linhaCampo = 4 + (i / 3) * 2;
        const int coluna = (i % 3) * 2;
        campos->addWidget(rotulo(conta.rotulo), linhaCampo, coluna, 1, 2);
        auto* par = new QHBoxLayout;
        par->addWidget(campo);
        par->addWidget(botao);
        campos->addLayout(par, linhaCampo + 1, coluna, 1, 2);
        // The index is captured by value, so each button searches for its own account.
        connect(botao, &QToolButton::clicked, this, [this, i] { m_app.protegido([this, i] { localizarConta(i); }); });
    }
    campos->setColumnStretch(3, 1);
    campos->setColumnStretch(5, 1);
    layout->addLayout(campos);

    auto* classificacao = new QHBoxLayout;
    m_classificar = new QPushButton(u"Classificar Contas"_s, c);
    m_classificar->setObjectName(u"BtnClassificar"_s);
    m_classificar->setAutoDefault(false);
    m_sobrescrever = new QCheckBox(u"Sobrescrever classificação \nExistente"_s, c);
    m_sobrescrever->setObjectName(u"ChkSobrescrever"_s);
    // Belongs to the classification, a browse-state action.
    m_sobrescrever->setProperty("tag", 2);
    classificacao->addWidget(m_classificar);
    classificacao->addWidget(m_sobrescrever);
    classificacao->addStretch();
    layout->addLayout(classificacao);

    vincular(m_grupo, u"GRUPO"_s);
    vincular(m_subgrupo, u"SUBGRUPO"_s);
    vincular(m_desdobro, u"DESDOBRO"_s);
    vincular(m_descricao, u"DESCRICAO"_s);
    vincular(m_tipo, u"TIPO"_s);
    vincular(m_finalidade, u"FINALIDADE"_s);
    for (int i = 0; i < 5; ++i)
        vincular(m_contas[static_cast<size_t>(i)], contasDoVinculo()[static_cast<size_t>(i)].campo);
    registrarGrade(m_grade);
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!emEdicao())
            mostrarLinha();
    });
    connect(m_botaoSubGrupo, &QToolButton::clicked, this, [this] { m_app.protegido([this] { localizarSubGrupo(); }); });
    connect(m_classificar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { classificarContas(); }); });
    descartar();
    resize(1200, 660);
}

int TFrmCadVinculo::linha() const {
    return m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : -1;
}

void TFrmCadVinculo::mostrarLinha() {
    const QVariantMap r = linha() >= 0 ? m_dm.registro(linha()) : QVariantMap{};
    // A sphere stored outside the three is still shown as stored.
    const QString tipo = r.value(u"TIPO"_s).toString();
    // A stored text that is not among the items is appended, so that carregarRegistro can select
    // it. Such items stay in the list for later rows.
    if (m_tipo->findText(tipo) < 0)
        m_tipo->addItem(tipo);
    carregarRegistro(r);
}

bool TFrmCadVinculo::doTribunal() const {
    // True only while altering a row read with TCE "S"; a new row never counts.
    return !m_novo && m_original.value(u"TCE"_s).toString() == u"S"_s;
}

bool TFrmCadVinculo::tabelaVazia() const {
    return m_dm.lista.rowCount() == 0;
}

void TFrmCadVinculo::aoInserir() {
    m_novo = true;
    // A new link is the user's, and its year is the database's fiscal year; gravar copies both
    // from here.
    m_original = {{u"TCE"_s, u"N"_s}, {u"ANO"_s, exercicioDoBanco(m_app.dm())}};
    carregarRegistro({});
}

void TFrmCadVinculo::aoAlterar() {
    m_novo = false;
    m_original = m_dm.registro(linha());
    mostrarLinha();
    // A partial refusal: the caption of the window's refusals.
    if (doTribunal())
        avisar(this, u"Erro"_s,
               u"Vínculo definido pelo DUD-UV!!!\rSó poderá ser alterado o Tipo, Finalidade e Conta do Plano de "
               u"Contas!"_s);
}

bool TFrmCadVinculo::podeExcluir() {
    if (m_dm.registro(linha()).value(u"TCE"_s).toString() == u"S"_s) {
        avisar(this, u"Erro"_s, u"Exclusão não permitida!!!\rVínculo definido pelo TCE!!!"_s);
        return false;
    }
    return true;
}

void TFrmCadVinculo::aoEntrarEmEdicao() {
    // The lock is set again each time editing starts, so a user's row re-enables the fields a
    // court row disabled.
    const bool tribunal = doTribunal();
    for (QWidget* w : {static_cast<QWidget*>(m_grupo), static_cast<QWidget*>(m_subgrupo),
                       static_cast<QWidget*>(m_desdobro), static_cast<QWidget*>(m_descricao),
                       static_cast<QWidget*>(m_botaoSubGrupo)})
        w->setEnabled(!tribunal);
    // Focus goes to the first field that can be typed in: the group for a new row, the sphere for
    // a court row, otherwise the description.
    if (m_novo)
        m_grupo->setFocus();
    else if (tribunal)
        m_tipo->setFocus();
    else
        m_descricao->setFocus();
}

bool TFrmCadVinculo::recusar(const QString& texto, QWidget* campo) {
    avisar(this, u"Atenção"_s, texto);
    campo->setFocus();
    return false;
}

bool TFrmCadVinculo::validar() {
    // Required fields come first, then characters the database refuses in every free text,
    // including the five accounts. The code checks run only for the user's own links.
    const QVariantMap r = registro();
    if (vazio(r.value(u"GRUPO"_s)))
        return recusar(u"Campo \"Grupo\" não pode ser vazio!!!"_s, m_grupo);
    if (vazio(r.value(u"SUBGRUPO"_s)))
        return recusar(u"Campo \"SubGrupo\" não pode ser vazio!!!"_s, m_subgrupo);
    if (vazio(r.value(u"DESDOBRO"_s)))
        return recusar(u"Campo \"Desdobro\" não pode ser vazio!!!"_s, m_desdobro);
    if (vazio(r.value(u"DESCRICAO"_s)))
        return recusar(u"Campo \"Descrição\" não pode ser vazio!!!"_s, m_descricao);
    if (vazio(r.value(u"TIPO"_s)))
        return recusar(u"Campo \"Tipo\" não pode ser vazio!!!"_s, m_tipo);
    // The texts typed freely, also those of an audit-court link.
    QList<std::pair<QString, QLineEdit*>> textos{{u"Descrição"_s, m_descricao}, {u"Finalidade"_s, m_finalidade}};
    for (int i = 0; i < 5; ++i)
        textos.append({contasDoVinculo()[static_cast<size_t>(i)].rotulo, m_contas[static_cast<size_t>(i)]});
    for (const auto& [rotulo, campo] : textos)
        if (const QString p = naoCabe(rotulo, campo->text()); !p.isEmpty())
            return recusar(p, campo);
    // A court link skips the code checks, since its code fields cannot be typed in.
    if (doTribunal())
        return true;
    // A user's link: a code every file reads alike (a number of 4 + 2 + 3 digits), under a
    // subgroup that may be broken down.
    if (!digitos(m_grupo->text(), 4))
        return recusar(u"Campo \"Grupo\" deve ter 4 dígitos!!!"_s, m_grupo);
    // The placeholder typed by hand gets the subgroup search's word, which says what to do.
    if (m_subgrupo->text().trimmed().toUpper() == u"XX"_s)
        return recusar(u"SubGrupo não Permitido!!!\rCrie um novo Subgrupo para o Grupo selecionado!!!"_s, m_subgrupo);
    if (!digitos(m_subgrupo->text(), 2))
        return recusar(u"Campo \"SubGrupo\" deve ter 2 dígitos!!!"_s, m_subgrupo);
    if (!digitos(m_desdobro->text(), 3))
        return recusar(u"Campo \"Desdobro\" deve ter 3 dígitos!!!"_s, m_desdobro);
    // Checked last, after the digits, so the lookup always receives a well-formed group and
    // subgroup.
    const auto sub = m_dm.subGrupo(m_grupo->text(), m_subgrupo->text());
    if (!sub)
        return recusar(u"SubGrupo não cadastrado!!!"_s, m_subgrupo);
    if (sub->value(u"DESDOBRA"_s).toString() == u"N"_s)
        return recusar(u"Não é Permitido Desdobrar este Grupo/Subgrupo!!!"_s, m_subgrupo);
    return true;
}

void TFrmCadVinculo::gravar() {
    QVariantMap r = registro();
    // TCE and ANO come from the original row, which the screen cannot change.
    r.insert(u"TCE"_s, m_original.value(u"TCE"_s));
    r.insert(u"ANO"_s, m_original.value(u"ANO"_s));
    if (m_novo)
        m_dm.inserir(r);
    else
        m_dm.alterar(m_original, r);
    m_posicao = r;
}

void TFrmCadVinculo::apagar() {
    m_dm.excluir(m_dm.registro(linha()));
}

void TFrmCadVinculo::descartar() {
    const int antes = linha();
    // The saved row read again: the code is the database's.
    m_dm.abrir();
    // The saved row is found by its whole record; otherwise the previous row index is used, as in
    // the subgroup register.
    const int alvo = m_posicao.isEmpty() ? -1 : m_dm.linhaDe(m_posicao);
    m_posicao.clear();
    irPara(m_grade, alvo >= 0 ? alvo : std::max(antes, 0));
    mostrarLinha();
}

// Applies the same two refusals as validar, to a picked row. Only the group and subgroup are
// filled in, and the breakdown field is left for the user.
void TFrmCadVinculo::localizarSubGrupo() {
    TFrmLocSubGrupo lista(m_app, this);
    if (lista.exec() != QDialog::Accepted)
        return;
    const QVariantMap r = lista.escolhido();
    if (r.value(u"DESDOBRA"_s).toString() == u"N"_s) {
        avisar(this, u"Atenção"_s, u"Não é Permitido Desdobrar este Grupo/Subgrupo!!!"_s);
        return;
    }
    if (r.value(u"SUBGRUPO"_s).toString() == u"XX"_s) {
        avisar(this, u"Atenção"_s, u"SubGrupo não Permitido!!!\rCrie um novo Subgrupo para o Grupo selecionado!!!"_s);
        return;
    }
    m_grupo->setText(r.value(u"GRUPO"_s).toString());
    m_subgrupo->setText(r.value(u"SUBGRUPO"_s).toString());
}

void TFrmCadVinculo::localizarConta(int i) {
    const ContaDoVinculo& conta = contasDoVinculo()[static_cast<size_t>(i)];
    TFrmLocalizaPCASP pesquisa(m_app, this);
    // The search is limited to the account's prefix and filled before it is shown.
    pesquisa.definirFaixa(conta.prefixo);
    pesquisa.setTag(2);
    pesquisa.procurar();
    if (pesquisa.exec() != QDialog::Accepted)
        return;
    QLineEdit* campo = m_contas[static_cast<size_t>(i)];
    // Only the chosen account's field is filled, and it takes the focus.
    campo->setText(pesquisa.balcoEscolhido());
    campo->setFocus();
}

void TFrmCadVinculo::classificarContas() {
    // The error is held until the wait indicator's scope closes, so the indicator is gone before
    // any message is shown.
    std::optional<ErroBanco> recusa;
    {
        Aguarde aguarde(m_app.pessoa(), u"Classificando as contas dos vínculos..."_s);
        try {
            m_dm.classificarContas(m_sobrescrever->isChecked());
        } catch (const ErroBanco& e) {
            recusa = e;
        }
    }
    if (recusa) {
        // The refusal is passed to the application before the user sees a generic saving error.
        m_app.tratarRecusa(recusa->mensagem());
        mostrarMensagem(this, {u"Erro"_s, Icone::Erro, u"Erro ao Gravar o Registro!!!"_s});
        return;
    }
    // After classification the window returns to browsing, and the list is read again to show the
    // classified accounts.
    ModoConsulta();
    descartar();
    mostrarMensagem(this, {u"Atenção"_s, Icone::Informacao, u"Classificação Efetuada com Sucesso!!!"_s});
}

} // namespace duduv::parametros
