/*
 * Dialog that shows and changes one column, ZENTA_NEMPG_ENVIO, of the client row held in
 * m_app.dm().CdsCliente. The column holds one of three codes. valores() maps each code to a combo
 * item by position, and recarregar reads the stored code into the combo. The dialog starts
 * read-only. Alterar enables editing; while editing, each combo change is written into the client
 * row, and Confirmar applies it to the database. Fechar either cancels the edit and reloads, or
 * closes the dialog. The destructor cancels anything left unapplied.
 */
#include "configtce.h"

#include "app/aplicacao.h"
#include "app/estilo.h"
#include "app/mensagens.h"
#include "app/versao.h"

#include <QComboBox>
#include <QLabel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv::parametros {

namespace {
const QString kCampo = u"ZENTA_NEMPG_ENVIO"_s;
}

const QStringList& TFrmConfigTCE::valores() {
    // Order must match the items added to m_lista: index 0 is "M" (year + month), 1 is "Z" (year +
    // 00), 2 is "N" (number only).
    static const QStringList v = {u"M"_s, u"Z"_s, u"N"_s};
    return v;
}

TFrmConfigTCE::TFrmConfigTCE(Aplicacao& app, QWidget* pai) : QDialog(pai), m_app(app) {
    setWindowTitle(u"DUD-UV (Vrs. "_s + VersaoArquivo() + u")"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estilo::painelTitulo(u" Configurações"_s, this));
    auto* topo = new QHBoxLayout;
    m_alterar = new QPushButton(u"&Alterar"_s, this);
    m_alterar->setObjectName(u"BtnAlterar"_s);
    m_alterar->setAutoDefault(false);
    topo->addWidget(m_alterar);
    topo->addStretch();
    layout->addLayout(topo);

    auto* abas = new QTabWidget(this);
    auto* empenhos = new QWidget(abas);
    auto* campos = new QFormLayout(empenhos);
    m_lista = new QComboBox(empenhos);
    m_lista->setObjectName(u"CbNempgEnvio"_s);
    m_lista->addItems({u"Ano + Mês + Número de Empenho"_s, u"Ano + 00 + Número de Empenho"_s,
                       u"Somente Número de Empenho"_s});
    campos->addRow(u"Enviar número do Empenho com formato:"_s, m_lista);
    abas->addTab(empenhos, u"Empenhos"_s);
    layout->addWidget(abas, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    m_confirmar = new QPushButton(u"&Confirmar"_s, this);
    m_confirmar->setObjectName(u"BtnOk"_s);
    m_confirmar->setAutoDefault(false);
    m_fechar = new QPushButton(u"Fechar"_s, this);
    m_fechar->setObjectName(u"BtnFechar"_s);
    m_fechar->setAutoDefault(false);
    rodape->addWidget(m_confirmar);
    rodape->addWidget(m_fechar);
    layout->addLayout(rodape);

    // Every button handler runs inside m_app.protegido rather than being called directly.
    connect(m_alterar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { alterar(); }); });
    connect(m_confirmar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { confirmar(); }); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { m_app.protegido([this] { fecharOuCancelar(); }); });
    // Writes only in edit mode and only for a real item. Index -1 means no item is shown and
    // writes nothing. The signal blocker in recarregar keeps reloading from reaching this handler.
    connect(m_lista, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_edicao && i >= 0)
            m_app.dm().CdsCliente.alterar(kCampo, valores()[i]);
    });

    // Starts in view mode: the list and Confirmar are disabled, and the last button reads Fechar.
    recarregar();
    aplicarEstado(false);
    resize(520, 240);
}

TFrmConfigTCE::~TFrmConfigTCE() {
    m_app.dm().CdsCliente.cancelar();
}

void TFrmConfigTCE::recarregar() {
    CadastroCliente& cliente = m_app.dm().CdsCliente;
    // Cancelling before reopening drops any change already written into the row, so the list shows
    // the stored value.
    cliente.cancelar();
    cliente.abrir();
    // An empty client table gives a null text, and indexOf then yields -1. A stored "Z " trims to
    // "Z" and selects index 1.
    const QString valor = cliente.dados().vazia() ? QString() : cliente.texto(kCampo).trimmed();
    // A value none of the items stands for shows no item (the files then use "Z").
    const QSignalBlocker bloqueio(m_lista);
    // The blocker keeps this programmatic change from being treated as a user edit.
    m_lista->setCurrentIndex(static_cast<int>(valores().indexOf(valor)));
}

void TFrmConfigTCE::aplicarEstado(bool edicao) {
    m_edicao = edicao;
    m_lista->setEnabled(edicao);
    m_alterar->setEnabled(!edicao);
    m_confirmar->setEnabled(edicao);
    m_fechar->setText(edicao ? u"Cancelar"_s : u"Fechar"_s);
}

void TFrmConfigTCE::alterar() {
    aplicarEstado(true);
}

void TFrmConfigTCE::confirmar() {
    // The slot is public, so it can be called while the button is disabled; outside edit mode it
    // does nothing.
    if (!m_edicao)
        return;
    // The single row is updated as it is, whatever its former value (a null one included).
    if (!m_app.dm().CdsCliente.aplicar()) {
        // On failure the dialog stays in edit mode with the choice kept, so the user can retry or
        // cancel.
        mostrarMensagem(this, {u"Erro"_s, Icone::Erro, u"Erro ao Gravar o Registro!"_s});
        return;
    }
    mostrarMensagem(this, {QString(), Icone::Informacao, u"Salvo com sucesso!"_s});
    aplicarEstado(false);
    // Re-reads after leaving edit mode so the list reflects what was actually stored.
    recarregar();
}

void TFrmConfigTCE::fecharOuCancelar() {
    // The mode is read first because it decides between closing the dialog and only leaving edit
    // mode.
    const bool cancelar = m_edicao;
    m_app.dm().CdsCliente.cancelar();
    if (!cancelar) {
        // Not editing: Fechar closes the dialog as rejected.
        reject();
        return;
    }
    aplicarEstado(false);
    recarregar();
}

} // namespace duduv::parametros
